"""A small PNG writer and reader: 8 bits per channel, no interlace.

Cairo hands us premultiplied BGRA; the game reads straight RGB(A) bytes as
they are, so we write them ourselves with zlib instead of depending on an
imaging library.
"""

import struct
import zlib

import numpy as np

SIGNATURE = b"\x89PNG\r\n\x1a\n"
COLOUR_TYPES = {3: 2, 4: 6}  # channels -> PNG colour type


def _chunk(kind, data):
    crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


def _filtered_rows(pix):
    """Pick None, Sub or Up per row, whichever gives the smallest sum of
    absolute residuals (the usual heuristic); all three vectorise."""
    h, w, c = pix.shape
    raw = pix.reshape(h, w * c).astype(np.int16)
    sub = raw.copy()
    sub[:, c:] -= raw[:, :-c]
    up = raw.copy()
    up[1:] -= raw[:-1]
    cands = [raw, sub, up]
    cost = np.stack([np.abs(((x + 128) % 256) - 128).sum(axis=1) for x in cands])
    best = cost.argmin(axis=0)
    out = bytearray()
    for y in range(h):
        out.append(int(best[y]))
        out += (cands[best[y]][y] % 256).astype(np.uint8).tobytes()
    return bytes(out)


def write_png(path, pix):
    """Write an HxWx3 (RGB) or HxWx4 (RGBA) uint8 array."""
    pix = np.ascontiguousarray(pix, dtype=np.uint8)
    h, w, c = pix.shape
    ihdr = struct.pack(">IIBBBBB", w, h, 8, COLOUR_TYPES[c], 0, 0, 0)
    data = zlib.compress(_filtered_rows(pix), 9)
    with open(path, "wb") as f:
        f.write(SIGNATURE + _chunk(b"IHDR", ihdr) + _chunk(b"IDAT", data) + _chunk(b"IEND", b""))


def read_png(path):
    """Return (header dict, pixel array) for an 8-bit, non-interlaced RGB or
    RGBA PNG. Other kinds are reported in the header and give no pixels."""
    blob = open(path, "rb").read()
    if blob[:8] != SIGNATURE:
        raise ValueError("not a PNG file")
    pos, idat, hdr = 8, b"", None
    while pos < len(blob):
        n, = struct.unpack(">I", blob[pos:pos + 4])
        kind = blob[pos + 4:pos + 8]
        data = blob[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            w, h, depth, ctype, comp, filt, inter = struct.unpack(">IIBBBBB", data)
            hdr = dict(width=w, height=h, depth=depth, colour_type=ctype, interlace=inter)
        elif kind == b"IDAT":
            idat += data
        elif kind == b"IEND":
            break
    if hdr is None:
        raise ValueError("no IHDR chunk")
    c = {2: 3, 6: 4}.get(hdr["colour_type"])
    if c is None or hdr["depth"] != 8 or hdr["interlace"] != 0:
        return hdr, None
    w, h = hdr["width"], hdr["height"]
    raw = zlib.decompress(idat)
    stride = w * c
    out = np.zeros((h, stride), dtype=np.int32)
    prev = np.zeros(stride, dtype=np.int32)
    for y in range(h):
        ft = raw[y * (stride + 1)]
        row = np.frombuffer(raw, np.uint8, stride, y * (stride + 1) + 1).astype(np.int32)
        if ft == 0:
            cur = row
        elif ft == 1:
            cur = row.copy()
            for ch in range(c):
                cur[ch::c] = np.cumsum(row[ch::c]) % 256
        elif ft == 2:
            cur = (row + prev) % 256
        else:  # Average and Paeth depend on the pixel just decoded
            cur = row.copy()
            for i in range(stride):
                a = cur[i - c] if i >= c else 0
                b = prev[i]
                if ft == 3:
                    cur[i] = (row[i] + (a + b) // 2) % 256
                else:
                    cc = prev[i - c] if i >= c else 0
                    p = a + b - cc
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - cc)
                    pred = a if pa <= pb and pa <= pc else (b if pb <= pc else cc)
                    cur[i] = (row[i] + pred) % 256
        out[y] = cur
        prev = cur
    return hdr, out.astype(np.uint8).reshape(h, w, c)
