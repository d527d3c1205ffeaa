#!/usr/bin/python3
"""Draw every picture of the game and the contact sheet.

    python3 tools/art/make_art.py            # all 92 pictures + docs/sprites.png
    python3 tools/art/make_art.py mouse owl  # only files whose name contains a word

Pictures go to tamsket/img/, the sheet to docs/sprites.png, and the two
fonts are copied from their Debian packages to tamsket/fonts/. Drawing is
deterministic: every random choice comes from a seeded generator.
"""

import os
import sys

import cairo
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from catalogue import CATALOGUE  # noqa: E402
from pngio import write_png  # noqa: E402
from raster import surface_to_rgba, rgba_to_surface  # noqa: E402
import fonts  # noqa: E402
import registry  # noqa: E402
import style  # noqa: E402
import ui, tiles, creatures, machines, scenery  # noqa: E402,F401  (they register their pictures)

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
IMG_DIR = os.path.join(ROOT, "tamsket", "img")
SHEET = os.path.join(ROOT, "docs", "sprites.png")
FONT_DIR = os.path.join(ROOT, "tamsket", "fonts")

MASK = np.array([255, 0, 255], dtype=np.uint8)


def render(pic):
    draw = registry.DRAWERS.get(pic.file)
    if draw is None:
        raise SystemExit(f"no drawing for {pic.file}")
    surf, ctx = style.new_surface(pic.width, pic.height)
    if pic.cell_w != pic.width or pic.cell_h != pic.height:
        cols = pic.width // pic.cell_w
        rows = pic.height // pic.cell_h
        for i in range(cols * rows):
            ctx.save()
            ctx.translate((i % cols) * pic.cell_w, (i // cols) * pic.cell_h)
            ctx.rectangle(0, 0, pic.cell_w, pic.cell_h)
            ctx.clip()
            draw(ctx, i, pic.cell_w, pic.cell_h)
            ctx.restore()
        pix = surface_to_rgba(surf)
    else:
        out = draw(ctx, pic.width, pic.height)
        pix = out if isinstance(out, np.ndarray) else surface_to_rgba(surf)
    if pic.colour == "RGB":
        rgb = pix[..., :3].copy()
        # An opaque picture must not hold the mask colour, or those pixels
        # would load as holes.
        rgb[np.all(rgb == MASK, axis=-1)] = (254, 0, 255)
        return rgb
    return pix


def contact_sheet(pictures, path):
    """All pictures on a checkerboard, each labelled, its cells outlined."""
    pad, label, width = 12, 14, 1500
    placed, x, y, row_h = [], pad, pad, 0
    for pic, pix in pictures:
        w, h = pix.shape[1], pix.shape[0]
        if x + w + pad > width and x > pad:
            x, y = pad, y + row_h + label + pad
            row_h = 0
        placed.append((pic, pix, x, y + label))
        x += max(w, 90) + pad
        row_h = max(row_h, h)
    height = y + row_h + label + pad
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(surf)
    ctx.set_source_rgb(0.16, 0.16, 0.18)
    ctx.paint()
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(10)
    for pic, pix, px, py in placed:
        h, w = pix.shape[:2]
        # checkerboard shows what is transparent
        for cy in range(0, h, 8):
            for cx in range(0, w, 8):
                shade = 0.42 if (cx // 8 + cy // 8) % 2 else 0.55
                ctx.set_source_rgb(shade, shade, shade)
                ctx.rectangle(px + cx, py + cy, min(8, w - cx), min(8, h - cy))
                ctx.fill()
        if pix.shape[2] == 3:
            pix = np.dstack([pix, np.full(pix.shape[:2], 255, np.uint8)])
        ctx.set_source_surface(rgba_to_surface(pix), px, py)
        ctx.paint()
        ctx.set_line_width(1)
        ctx.set_source_rgba(1, 0.25, 0.25, 0.9)
        for gx in range(0, w + 1, pic.cell_w):
            for gy in range(0, h + 1, pic.cell_h):
                if gx < w and gy < h:
                    ctx.rectangle(px + gx + 0.5, py + gy + 0.5, pic.cell_w - 1, pic.cell_h - 1)
        ctx.stroke()
        ctx.set_source_rgb(0.9, 0.9, 0.85)
        ctx.move_to(px, py - 4)
        ctx.show_text(f"{pic.file} {pic.width}x{pic.height}"
                      + (f" /{pic.cell_w}x{pic.cell_h}" if pic.cell_w != pic.width or pic.cell_h != pic.height else ""))
    surf.write_to_png(path)


def main(words):
    os.makedirs(IMG_DIR, exist_ok=True)
    done = []
    for pic in CATALOGUE:
        if words and not any(wd.lower() in pic.file.lower() for wd in words):
            continue
        pix = render(pic)
        write_png(os.path.join(IMG_DIR, pic.file), pix)
        done.append((pic, pix))
    if not words:
        os.makedirs(os.path.dirname(SHEET), exist_ok=True)
        contact_sheet(done, SHEET)
        missing = fonts.copy_fonts(FONT_DIR)
        if missing:
            print("fonts kept as committed; to refresh them install: apt-get install " + " ".join(missing))
    print(f"wrote {len(done)} pictures to {os.path.relpath(IMG_DIR, ROOT)}"
          + ("" if words else f" and {os.path.relpath(SHEET, ROOT)}"))


if __name__ == "__main__":
    main(sys.argv[1:])
