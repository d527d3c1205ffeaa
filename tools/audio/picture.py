#!/usr/bin/python3
"""Draw docs/music.png: the level of each music track over one pass, decoded from the shipped
files, with the bar and beat grid, and at the bottom a full pass with every layer and the tick.

    python3 tools/audio/picture.py

Every row has the same scale in dBFS, from -48 at its middle line to full scale at its edges: the
pale band is the peak of each column (5.5 ms), the bright one its RMS, and the two faint lines
mark -24 and -12 dBFS.  Each row is labelled with its RMS and peak.  The PNG is written by hand
(zlib), so nothing beyond numpy is needed.
"""

import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
import system_python  # noqa: E402,F401  (numpy from the system Python)
import numpy as np  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import levels  # noqa: E402
from catalogue import BEATS, MUSIC_WITH_TICK  # noqa: E402
from check import SOUNDS_DIR  # noqa: E402
from levels import decode  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "docs", "music.png"))

# a 3x5 pixel font, rows top to bottom, for the few labels of the picture
FONT = """
A .#. #.# ### #.# #.#   B ##. #.# ##. #.# ##.   C .## #.. #.. #.. .##   D ##. #.# #.# #.# ##.
E ### #.. ##. #.. ###   G .## #.. #.# #.# .##   I ### .#. .#. .#. ###   K #.# #.# ##. #.# #.#
L #.. #.. #.. #.. ###   M #.# ### ### #.# #.#   N ##. #.# #.# #.# #.#   O .#. #.# #.# #.# .#.
R ##. #.# ##. #.# #.#   S .## #.. .#. ..# ##.   T ### .#. .#. .#. .#.   U #.# #.# #.# #.# ###
V #.# #.# #.# #.# .#.   1 .#. ##. .#. .#. ###   2 ##. ..# .#. #.. ###   3 ##. ..# .#. ..# ##.
4 #.# #.# ### ..# ..#   5 ### #.. ##. ..# ##.   6 .## #.. ### #.# ###   7 ### ..# .#. .#. .#.
8 ### #.# ### #.# ###   9 ### #.# ### ..# ##.   0 .#. #.# #.# #.# .#.   - ... ... ### ... ...
. ... ... ... ... .#.   F ### #.. ##. #.. #..   P ##. #.# ##. #.. #..   H #.# #.# ### #.# #.#
W #.# #.# ### ### #.#
"""
GLYPHS = {" ": "." * 15}
for line in FONT.strip().splitlines():
    words = line.split()
    for k in range(0, len(words), 6):
        GLYPHS[words[k]] = "".join(words[k + 1:k + 6])


def text(img, x, y, s, colour, scale=2):
    for ch in s.upper():
        g = GLYPHS.get(ch, GLYPHS[" "])
        for i, c in enumerate(g):
            if c == "#":
                gx, gy = x + (i % 3) * scale, y + (i // 3) * scale
                img[gy:gy + scale, gx:gx + scale] = colour
        x += 4 * scale


def write_png(path, img):
    h, w, _ = img.shape
    raw = b"".join(b"\x00" + img[row].astype(np.uint8).tobytes() for row in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


COLOURS = [(120, 170, 255), (230, 170, 90), (240, 110, 100), (250, 210, 110), (140, 220, 140),
           (200, 150, 250), (180, 200, 210), (255, 255, 255)]
FLOOR = -48.0  # dBFS at a row's middle line


def main():
    tracks = [decode(os.path.join(SOUNDS_DIR, n))[4] for n in MUSIC_WITH_TICK]
    labels = [n[:-4] for n in MUSIC_WITH_TICK] + ["full pass"]
    rows = tracks + [sum(tracks)]
    left, width, gap = 300, 1400, 6
    heights = [64] * len(tracks) + [120]
    top = 30
    H = top + sum(heights) + gap * len(rows) + 10
    W = left + width + 10
    img = np.zeros((H, W, 3), dtype=np.uint8)
    img[:] = (16, 18, 30)
    n = len(rows[0])
    for b in range(BEATS + 1):
        x = left + int(round(b * (width - 1) / BEATS))
        bar = b % 4 == 0
        img[top - 4:H - 10, x] = (70, 76, 110) if bar else (34, 38, 58)
        if bar and b < BEATS:
            text(img, x + 6, 8, f"BAR {b // 4 + 1}", (150, 160, 200))
    y = top
    cols = np.linspace(0, n, width + 1).astype(int)

    def height(v, half):  # a level in dBFS as a distance from the middle line
        return np.clip((levels.dbfs(v) - FLOOR) / -FLOOR, 0, 1) * half

    for i, (sig, h) in enumerate(zip(rows, heights)):
        mid, half = y + h // 2, h / 2 - 2
        for level in (-24, -12):
            off = int(round(height(levels.db(level), half)))
            img[mid - off, left:left + width] = img[mid + off, left:left + width] = (40, 44, 64)
        dim = tuple(int(c * 0.45) for c in COLOURS[i])
        for x in range(width):
            part = sig[cols[x]:cols[x + 1]]
            for value, colour in ((levels.peak(part), dim), (levels.rms(part), COLOURS[i])):
                d = int(round(height(value, half))) if value > 0 else -1
                if d >= 0:
                    img[mid - d:mid + d + 1, left + x] = colour
        text(img, 8, mid - 12, labels[i], COLOURS[i])
        text(img, 8, mid + 4, f"RMS {levels.dbfs(levels.rms(sig)):.1f} PEAK {levels.dbfs(levels.peak(sig)):.1f}",
             COLOURS[i])
        y += h + gap
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    write_png(OUT, img)
    print("wrote", OUT)


if __name__ == "__main__":
    main()
