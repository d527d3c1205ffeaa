#!/usr/bin/python3
"""Draw docs/music.png: the waveform of each music layer over one loop, decoded from the shipped
files, with the bar and beat grid, and at the bottom all seven layers together.

    python3 tools/audio/picture.py

The layer rows share one amplitude scale, so their loudness compares; the last row is scaled
to its own peak.  The PNG is written by hand (zlib), so nothing beyond numpy is needed.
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
from catalogue import BEATS, MUSIC_WITH_TICK  # noqa: E402
from check import SOUNDS_DIR, decode  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "docs", "music.png"))

# a 3x5 pixel font, rows top to bottom, for the few labels of the picture
FONT = """
A .#. #.# ### #.# #.#   B ##. #.# ##. #.# ##.   C .## #.. #.. #.. .##   D ##. #.# #.# #.# ##.
E ### #.. ##. #.. ###   G .## #.. #.# #.# .##   I ### .#. .#. .#. ###   K #.# #.# ##. #.# #.#
L #.. #.. #.. #.. ###   M #.# ### ### #.# #.#   N ##. #.# #.# #.# #.#   O .#. #.# #.# #.# .#.
R ##. #.# ##. #.# #.#   S .## #.. .#. ..# ##.   T ### .#. .#. .#. .#.   U #.# #.# #.# #.# ###
V #.# #.# #.# #.# .#.   1 .#. ##. .#. .#. ###   2 ##. ..# .#. #.. ###   3 ##. ..# .#. ..# ##.
4 #.# #.# ### ..# ..#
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


def main():
    tracks = [decode(os.path.join(SOUNDS_DIR, n))[4].mean(axis=1) for n in MUSIC_WITH_TICK]
    labels = [n[:-4] for n in MUSIC_WITH_TICK] + ["ALL SEVEN"]
    rows = tracks + [sum(tracks)]
    left, width, gap = 110, 1400, 6
    heights = [64] * len(tracks) + [140]
    top = 30
    H = top + sum(heights) + gap * len(rows) + 10
    W = left + width + 10
    img = np.zeros((H, W, 3), dtype=np.uint8)
    img[:] = (16, 18, 30)
    n = len(rows[0])
    layer_scale = max(np.max(np.abs(t)) for t in tracks)
    for b in range(BEATS + 1):
        x = left + int(round(b * (width - 1) / BEATS))
        bar = b % 4 == 0
        img[top - 4:H - 10, x] = (70, 76, 110) if bar else (34, 38, 58)
        if bar and b < BEATS:
            text(img, x + 6, 8, f"BAR {b // 4 + 1}", (150, 160, 200))
    y = top
    cols = np.linspace(0, n, width + 1).astype(int)
    for i, (sig, h) in enumerate(zip(rows, heights)):
        scale = layer_scale if i < len(tracks) else np.max(np.abs(sig))
        mid = y + h // 2
        img[mid, left:left + width] = (44, 48, 70)
        lo = np.minimum.reduceat(sig, cols[:-1]) / scale
        hi = np.maximum.reduceat(sig, cols[:-1]) / scale
        for x in range(width):
            a = int(round(mid - hi[x] * (h / 2 - 2)))
            b = int(round(mid - lo[x] * (h / 2 - 2)))
            img[a:b + 1, left + x] = COLOURS[i]
        text(img, 8, mid - 5, labels[i], COLOURS[i])
        y += h + gap
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    write_png(OUT, img)
    print("wrote", OUT)


if __name__ == "__main__":
    main()
