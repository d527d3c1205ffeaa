#!/usr/bin/python3
"""Check every picture in tamsket/img against the catalogue.

    python3 tools/art/check.py [IMG_DIR]

For each catalogue row: the file exists and is a PNG of the catalogue's
size, 8 bits per channel, not interlaced, colour type 2 (RGB) or 6 (RGBA);
an RGB picture holds no pixel of the mask colour 255,0,255; an RGBA picture
has some fully transparent pixels unless it is one that tiles or fills its
frame; multi-cell pictures hold whole cells, none of them empty; tiles meet
their own opposite edge without a seam. Also: no file in the folder is
missing from the catalogue, and both fonts are TrueType files with their
licence texts beside them. Exits 1 on any fault.
"""

import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from catalogue import CATALOGUE, TILES  # noqa: E402
from pngio import read_png  # noqa: E402
from fonts import FONTS, licence_name  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

# RGBA pictures that may cover their whole frame.
FULL_FRAME = {"floor2.png", "sheet.png", "boxL.png", "door.png", "pushbox.png"}


def seam_jump(pix, axis):
    """How much worse the step across the wrap is than an ordinary step
    between neighbouring rows (axis 0) or columns (axis 1)."""
    p = pix[..., :3].astype(float)
    if axis == 1:
        p = p.transpose(1, 0, 2)
    inner = np.abs(np.diff(p, axis=0)).mean()
    wrap = np.abs(p[0] - p[-1]).mean()
    return wrap / max(inner, 1e-6)


def check(pic, path):
    faults = []
    if not os.path.exists(path):
        return ["missing"]
    hdr, pix = read_png(path)
    want_type = 2 if pic.colour == "RGB" else 6
    if (hdr["width"], hdr["height"]) != (pic.width, pic.height):
        faults.append(f"size {hdr['width']}x{hdr['height']}, want {pic.width}x{pic.height}")
    if hdr["depth"] != 8:
        faults.append(f"bit depth {hdr['depth']}")
    if hdr["interlace"] != 0:
        faults.append("interlaced")
    if hdr["colour_type"] != want_type:
        faults.append(f"colour type {hdr['colour_type']}, want {want_type}")
    if pix is None or faults:
        return faults
    if pic.width % pic.cell_w or pic.height % pic.cell_h:
        faults.append("picture is not a whole number of cells")
    if pic.colour == "RGB":
        if np.all(pix == (255, 0, 255), axis=-1).any():
            faults.append("holds the mask colour 255,0,255")
    else:
        alpha = pix[..., 3]
        if pic.file not in FULL_FRAME and pic.file not in TILES and not (alpha == 0).any():
            faults.append("no transparent pixel")
        if (alpha == 0).all():
            faults.append("fully transparent")
        for cy in range(0, pic.height, pic.cell_h):
            for cx in range(0, pic.width, pic.cell_w):
                if (alpha[cy:cy + pic.cell_h, cx:cx + pic.cell_w] == 0).all():
                    faults.append(f"empty cell at {cx},{cy}")
    for axis in TILES.get(pic.file, ""):
        jump = seam_jump(pix, 1 if axis == "x" else 0)
        if jump > 3.0:
            faults.append(f"seam across the {axis} wrap ({jump:.1f}x an ordinary step)")
    return faults


def main(argv):
    img_dir = argv[1] if len(argv) > 1 else os.path.join(ROOT, "tamsket", "img")
    bad = 0
    for pic in CATALOGUE:
        faults = check(pic, os.path.join(img_dir, pic.file))
        if faults:
            bad += 1
            print(f"FAIL {pic.file}: " + "; ".join(faults))
    known = {p.file for p in CATALOGUE}
    for extra in sorted(set(os.listdir(img_dir)) - known):
        bad += 1
        print(f"FAIL {extra}: not in the catalogue")
    font_dir = os.path.join(os.path.dirname(os.path.normpath(img_dir)), "fonts")
    for name in FONTS:
        path = os.path.join(font_dir, name)
        if not os.path.exists(path) or open(path, "rb").read(4) != b"\x00\x01\x00\x00":
            bad += 1
            print(f"FAIL fonts/{name}: missing or not a TrueType font")
        elif not os.path.exists(os.path.join(font_dir, licence_name(name))):
            bad += 1
            print(f"FAIL fonts/{name}: no licence text beside it")
    total = len(CATALOGUE) + len(FONTS)
    print(f"{total - bad} passed, {bad} failed")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
