"""Pictures the game lays edge to edge: sky, back wall, earth, bricks,
floors, ground and roof. Everything that crosses an edge is drawn again one
tile over on the other side, and the noise wraps, so the tiles meet without
seams."""

import math

import cairo
import numpy as np

import raster
from registry import picture
from style import (OUT, LW, IRON, STEEL, BRASS, STONE, RUST, lit, flat, cyl_h, mix,
                   rrect, circle, ellipse, poly, paint, rivet, rng, line, ball, bevel)


def wrapped(w, h, x_only=False):
    """Offsets at which to repeat a shape so it wraps around the tile."""
    ys = (0,) if x_only else (-h, 0, h)
    return [(dx, dy) for dx in (-w, 0, w) for dy in ys]


# --- night sky ---------------------------------------------------------------

@picture("stars.png")
def stars(ctx, w, h):
    haze = raster.noise(w, h, 4, 5, 11, octaves=4)
    tint = raster.noise(w, h, 3, 4, 12, octaves=2)
    base = raster.colourise(haze, [(0, (0.015, 0.02, 0.06)), (0.55, (0.03, 0.045, 0.11)),
                                   (0.8, (0.07, 0.07, 0.17)), (1, (0.12, 0.1, 0.24))])
    # a violet drift in some of the haze
    f = base.astype(float)
    f[..., 0] += (tint * 22 * np.clip(haze - 0.5, 0, 1))
    base = np.clip(f, 0, 255).astype(np.uint8)
    raster.background(ctx, base)
    r = rng(7)
    for _ in range(900):
        x, y = r.uniform(0, w), r.uniform(0, h)
        size = r.random() ** 4
        rad = 0.45 + size * 1.3
        col = r.choice([(1, 1, 1), (0.85, 0.9, 1), (1, 0.92, 0.75), (0.75, 0.85, 1)])
        a = 0.35 + 0.65 * r.random()
        for dx, dy in wrapped(w, h):
            g = cairo.RadialGradient(x + dx, y + dy, 0, x + dx, y + dy, rad * 2.2)
            g.add_color_stop_rgba(0, *col, a)
            g.add_color_stop_rgba(0.35, *col, a * 0.6)
            g.add_color_stop_rgba(1, *col, 0)
            ctx.set_source(g)
            circle(ctx, x + dx, y + dy, rad * 2.2)
            ctx.fill()
    # a few bright stars with a soft cross
    for _ in range(14):
        x, y = r.uniform(0, w), r.uniform(0, h)
        L = r.uniform(5, 10)
        for dx, dy in wrapped(w, h):
            cx, cy = x + dx, y + dy
            for (ax, ay) in ((1, 0), (0, 1)):
                g = cairo.LinearGradient(cx - ax * L, cy - ay * L, cx + ax * L, cy + ay * L)
                g.add_color_stop_rgba(0, 0.8, 0.9, 1, 0)
                g.add_color_stop_rgba(0.5, 0.9, 0.95, 1, 0.8)
                g.add_color_stop_rgba(1, 0.8, 0.9, 1, 0)
                ctx.set_source(g)
                ctx.set_line_width(0.9)
                ctx.move_to(cx - ax * L, cy - ay * L)
                ctx.line_to(cx + ax * L, cy + ay * L)
                ctx.stroke()
            g = cairo.RadialGradient(cx, cy, 0, cx, cy, 3.5)
            g.add_color_stop_rgba(0, 1, 1, 1, 1)
            g.add_color_stop_rgba(1, 0.7, 0.8, 1, 0)
            ctx.set_source(g)
            circle(ctx, cx, cy, 3.5)
            ctx.fill()


# --- the machine hall's back wall --------------------------------------------

@picture("background.png")
def back_wall(ctx, w, h):
    grime = raster.noise(w, h, 5, 5, 21, octaves=4)
    base = raster.colourise(grime, [(0, (0.07, 0.08, 0.12)), (0.5, (0.11, 0.12, 0.17)),
                                    (1, (0.15, 0.16, 0.21))])
    raster.background(ctx, base)
    panel = 100
    for px in range(0, w, panel):
        for py in range(0, h, panel):
            # seams between plates: dark groove below/right, light lip above/left
            ctx.rectangle(px + 0.5, py + 0.5, panel - 1, panel - 1)
            ctx.set_source_rgba(0, 0, 0, 0.55)
            ctx.set_line_width(1.6)
            ctx.stroke()
            ctx.move_to(px + 1.8, py + panel - 2)
            ctx.line_to(px + 1.8, py + 1.8)
            ctx.line_to(px + panel - 2, py + 1.8)
            ctx.set_source_rgba(0.5, 0.55, 0.7, 0.16)
            ctx.set_line_width(1.2)
            ctx.stroke()
            g = cairo.LinearGradient(px, py, px + panel, py + panel)
            g.add_color_stop_rgba(0, 0.6, 0.65, 0.8, 0.05)
            g.add_color_stop_rgba(1, 0, 0, 0, 0.12)
            ctx.set_source(g)
            ctx.rectangle(px + 2, py + 2, panel - 4, panel - 4)
            ctx.fill()
            for k in range(5):
                t = 8 + k * (panel - 16) / 4
                for (rx, ry) in ((px + t, py + 6), (px + t, py + panel - 6),
                                 (px + 6, py + t), (px + panel - 6, py + t)):
                    circle(ctx, rx, ry, 1.6)
                    ctx.set_source(ball(((0.32, 0.34, 0.42), (0.17, 0.18, 0.24), (0.06, 0.06, 0.09)),
                                        rx, ry, 1.6))
                    ctx.fill()
    # a faint vertical pipe behind everything, so the wall is not just plates
    for dx, dy in wrapped(w, h, x_only=True):
        x = 150 + dx
        ctx.rectangle(x - 5, 0, 10, h)
        g = cyl_h(((0.2, 0.2, 0.26), (0.11, 0.11, 0.16), (0.05, 0.05, 0.08)), 0, 1)
        g = cairo.LinearGradient(x - 5, 0, x + 5, 0)
        g.add_color_stop_rgb(0, 0.12, 0.12, 0.17)
        g.add_color_stop_rgb(0.3, 0.22, 0.22, 0.28)
        g.add_color_stop_rgb(1, 0.05, 0.05, 0.08)
        ctx.set_source(g)
        ctx.fill()
        for yy in (50, 150):
            ctx.rectangle(x - 7, yy - 3, 14, 6)
            ctx.set_source_rgb(0.14, 0.14, 0.19)
            ctx.fill_preserve()
            ctx.set_source_rgba(0, 0, 0, 0.6)
            ctx.set_line_width(1)
            ctx.stroke()


# --- earth -------------------------------------------------------------------

def earth_layer(w, h, seed, dark=0.0):
    n1 = raster.noise(w, h, 6, 6, seed, octaves=5)
    n2 = raster.noise(w, h, 24, 24, seed + 1, octaves=2)
    f = 0.7 * n1 + 0.3 * n2
    stops = [(0, (0.13, 0.08, 0.05)), (0.45, (0.25, 0.16, 0.1)),
             (0.7, (0.33, 0.22, 0.14)), (1, (0.42, 0.3, 0.2))]
    pix = raster.colourise(f, stops).astype(float)
    pix[..., :3] *= (1 - dark)
    # speckle of grit
    r = np.random.default_rng(seed + 2)
    sp = r.random((h, w))
    pix[..., :3] += ((sp > 0.985) * 30 - (sp < 0.015) * 25)[..., None]
    return np.clip(pix, 0, 255).astype(np.uint8)


def pebble(ctx, x, y, rx, ry, ang, shade):
    ellipse(ctx, x + 1, y + 1.2, rx, ry, ang)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.fill()
    ellipse(ctx, x, y, rx, ry, ang)
    mat = (mix((0.62, 0.56, 0.5), (0.4, 0.42, 0.48), shade),
           mix((0.38, 0.33, 0.3), (0.25, 0.27, 0.32), shade),
           (0.12, 0.1, 0.1))
    ctx.set_source(ball(mat, x, y, max(rx, ry)))
    ctx.fill_preserve()
    ctx.set_source_rgba(*OUT, 0.7)
    ctx.set_line_width(1)
    ctx.stroke()


def scatter_stones(ctx, w, h, seed, count, y0=0, y1=None, x_only=False, big=1.0):
    r = rng(seed)
    y1 = h if y1 is None else y1
    for _ in range(count):
        x, y = r.uniform(0, w), r.uniform(y0, y1)
        rx = r.uniform(1.5, 5.5) * big
        ry = rx * r.uniform(0.55, 0.9)
        ang, shade = r.uniform(0, math.pi), r.random()
        for dx, dy in wrapped(w, h, x_only):
            pebble(ctx, x + dx, y + dy, rx, ry, ang, shade)


def roots(ctx, w, h, seed, count, y0, y1, x_only=False):
    r = rng(seed)
    for _ in range(count):
        x, y = r.uniform(0, w), r.uniform(y0, y1)
        pts = [(x, y)]
        ang = r.uniform(0, 2 * math.pi)
        for k in range(6):
            ang += r.uniform(-0.7, 0.7)
            L = r.uniform(5, 12)
            pts.append((pts[-1][0] + L * math.cos(ang), pts[-1][1] + L * math.sin(ang)))
        for dx, dy in wrapped(w, h, x_only):
            ctx.move_to(pts[0][0] + dx, pts[0][1] + dy)
            for p in pts[1:]:
                ctx.line_to(p[0] + dx, p[1] + dy)
            ctx.set_source_rgba(0.08, 0.05, 0.03, 0.8)
            ctx.set_line_width(2.2)
            ctx.stroke_preserve()
            ctx.set_source_rgba(0.5, 0.36, 0.24, 0.7)
            ctx.set_line_width(1.0)
            ctx.stroke()


@picture("dirt.png")
def dirt(ctx, w, h):
    raster.background(ctx, earth_layer(w, h, 31))
    roots(ctx, w, h, 33, 10, 0, h)
    scatter_stones(ctx, w, h, 32, 90)


@picture("ground.png")
def ground(ctx, w, h):
    top = 9  # soil line; the mouse's feet sink 5 pixels into the picture
    soil = earth_layer(w, h, 41)
    # deeper is darker
    depth = np.clip((np.arange(h) - top) / (h - top), 0, 1)[:, None]
    soil = soil.astype(float)
    soil[..., :3] *= (1 - 0.35 * depth)[..., None]
    soil = soil.astype(np.uint8)
    raster.background(ctx, soil)
    # nothing above the wavy soil line
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.move_to(0, 0)
    for x in range(0, w + 1, 4):
        ctx.line_to(x, top + 1.2 * math.sin(2 * math.pi * x / w * 8) + 0.8 * math.sin(2 * math.pi * x / w * 19))
    ctx.line_to(w, 0)
    ctx.close_path()
    ctx.fill()
    ctx.restore()
    # a strata band of stones and roots
    roots(ctx, w, h, 43, 12, 30, h - 20, x_only=True)
    scatter_stones(ctx, w, h, 42, 70, 30, h - 8, x_only=True)
    scatter_stones(ctx, w, h, 44, 12, 40, h - 30, x_only=True, big=2.2)
    # turf: dark night green band, then blades
    g = cairo.LinearGradient(0, top - 2, 0, top + 10)
    g.add_color_stop_rgba(0, 0.16, 0.3, 0.18, 1)
    g.add_color_stop_rgba(1, 0.1, 0.16, 0.1, 0)
    ctx.set_source(g)
    ctx.rectangle(0, top - 2, w, 12)
    ctx.fill()
    r = rng(45)
    for _ in range(520):
        x = r.uniform(0, w)
        hgt = r.uniform(3, 9)
        lean = r.uniform(-2.5, 2.5)
        base_y = top + r.uniform(0, 3)
        col = mix((0.16, 0.3, 0.2), (0.35, 0.55, 0.32), r.random() ** 2)
        for dx, dy in wrapped(w, h, x_only=True):
            ctx.move_to(x + dx - 1.1, base_y)
            ctx.curve_to(x + dx - 0.5, base_y - hgt * 0.5, x + dx + lean * 0.6, base_y - hgt * 0.8,
                         x + dx + lean, base_y - hgt)
            ctx.curve_to(x + dx + lean * 0.5, base_y - hgt * 0.7, x + dx + 0.6, base_y - hgt * 0.4,
                         x + dx + 1.1, base_y)
            ctx.close_path()
            ctx.set_source_rgb(*col)
            ctx.fill()
    # moonlit rim along the turf top
    ctx.move_to(0, top)
    ctx.line_to(w, top)
    ctx.set_source_rgba(0.5, 0.75, 0.55, 0.25)
    ctx.set_line_width(1)
    ctx.stroke()


# --- bricks, floors, roof ------------------------------------------------------

@picture("wall1.png")
def wall1(ctx, w, h):
    mortar = raster.noise(w, h, 8, 4, 51, octaves=3)
    raster.background(ctx, raster.colourise(mortar, [(0, (0.08, 0.06, 0.06)), (1, (0.16, 0.13, 0.12))]))
    bw, bh = 40, 19
    r = rng(52)
    grain = raster.noise(w, h, 16, 8, 53, octaves=3)
    bricks = []
    for row in range(h // bh):
        off = (bw // 2) if row % 2 else 0
        for col in range(w // bw + 1):
            x = col * bw + off
            if x >= w:
                continue
            c = mix((0.43, 0.2, 0.15), (0.3, 0.15, 0.13), r.random())
            c = mix(c, (0.42, 0.3, 0.26), r.random() * 0.35)
            bricks.append((x, row * bh, c))
    for (x, y, c) in bricks:
        for dx, dy in wrapped(w, h):
            X, Y = x + dx + 1, y + dy + 1
            rrect(ctx, X, Y, bw - 2, bh - 2, 1.5)
            ctx.set_source(lit((mix(c, (1, 0.85, 0.7), 0.25), c, mix(c, (0, 0, 0), 0.45)),
                               X, Y, X + bw, Y + bh * 2))
            ctx.fill()
            bevel(ctx, X, Y, bw - 2, bh - 2, (1, 0.8, 0.65, 0.22), (0, 0, 0, 0.35))
    # pits and grain over the bricks
    surf = ctx.get_target()
    surf.flush()
    pix = raster.surface_to_rgba(surf).astype(float)
    pix[..., :3] *= (0.85 + 0.3 * grain)[..., None]
    raster.background(ctx, np.clip(pix, 0, 255).astype(np.uint8))


@picture("floor1.png")
def floor1(ctx, w, h):
    # stone slab under an iron walking edge
    n = raster.noise(w, h, 12, 2, 61, octaves=4)
    raster.background(ctx, raster.colourise(n, [(0, (0.22, 0.21, 0.24)), (1, (0.4, 0.39, 0.42))]))
    blocks = 75
    for bx in range(0, w, blocks):
        X, Y, W, H = bx + 1, 9, blocks - 2, h - 11
        rrect(ctx, X, Y, W, H, 2)
        g = lit(((0.62, 0.6, 0.62), (0.38, 0.37, 0.4), (0.15, 0.14, 0.17)), X, Y, X + W, Y + H * 3)
        ctx.set_source(g)
        ctx.set_operator(cairo.OPERATOR_OVERLAY)
        ctx.fill_preserve()
        ctx.set_operator(cairo.OPERATOR_OVER)
        ctx.set_source_rgba(*OUT, 0.9)
        ctx.set_line_width(LW)
        ctx.stroke()
        bevel(ctx, X, Y, W, H, (1, 1, 1, 0.18), inset=1.5)
    r = rng(62)
    for _ in range(10):  # hairline cracks
        x, y = r.uniform(0, w), r.uniform(14, h - 6)
        ctx.move_to(x, y)
        for k in range(3):
            x += r.uniform(-6, 6)
            y += r.uniform(-4, 4)
            ctx.line_to(x, min(max(y, 11), h - 4))
        ctx.set_source_rgba(0.05, 0.05, 0.07, 0.6)
        ctx.set_line_width(0.8)
        ctx.stroke()
    # iron edge on top
    ctx.rectangle(0, 0, w, 9)
    ctx.set_source(cyl_h(IRON, 0, 9))
    ctx.fill()
    line(ctx, 0, 9, w, 9, OUT, LW)
    for x in range(12, w, 25):
        rivet(ctx, x + 0.5, 4.5, 1.5, STEEL)
    # the underside in shadow
    g = cairo.LinearGradient(0, h - 8, 0, h)
    g.add_color_stop_rgba(0, 0, 0, 0, 0)
    g.add_color_stop_rgba(1, 0, 0, 0, 0.55)
    ctx.set_source(g)
    ctx.rectangle(0, h - 8, w, 8)
    ctx.fill()


@picture("floor2.png")
def floor2(ctx, w, h):
    # a riveted iron beam: deck plate, web with lightening holes, bottom flange
    ctx.rectangle(0, 5, w, h - 10)
    for x in range(25, w, 50):
        circle(ctx, x, h / 2, 4.2)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.set_source(flat(IRON, 0, 0, 0, h))
    ctx.fill_preserve()
    ctx.set_source_rgba(*OUT, 1)
    ctx.set_line_width(LW)
    ctx.stroke()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    for x in range(25, w, 50):
        circle(ctx, x + 0.6, h / 2 + 0.6, 4.2)
        ctx.set_source_rgba(1, 1, 1, 0.12)
        ctx.set_line_width(1)
        ctx.stroke()
    for (y0, y1) in ((0, 6), (h - 6, h)):
        ctx.rectangle(-1, y0 + 0.5, w + 2, y1 - y0 - 1)
        ctx.set_source(cyl_h(IRON, y0, y1))
        ctx.fill_preserve()
        ctx.set_source_rgb(*OUT)
        ctx.set_line_width(1.2)
        ctx.stroke()
    line(ctx, 0, 1.2, w, 1.2, (0.8, 0.85, 0.95), 0.8, 0.5)
    for x in range(0, w, 50):  # butt joints between beam lengths
        line(ctx, x + 0.5, 6, x + 0.5, h - 6, OUT, 1.0, 0.8)
    for x in range(10, w, 20):
        rivet(ctx, x, 3, 1.2, STEEL)
        rivet(ctx, x, h - 3, 1.2, STEEL)


@picture("floorShard.png")
def floor_shard(ctx, w, h):
    # a broken strip of the stone slab, with its iron edge
    r = rng(71)
    top = [(0, 1.5)] + [(x, r.uniform(0.5, 2.5)) for x in range(10, w - 5, 12)] + [(w - 1, 2)]
    bot = [(w - 1.5, h - 1.5)] + [(x, h - r.uniform(0.5, 3)) for x in range(w - 12, 4, -13)] + [(1, h - 1)]
    poly(ctx, top + bot)
    paint(ctx, lit(STONE, 0, 0, w * 0.3, h * 4), lw=1.2)
    line(ctx, 1, 2.5, w - 2, 2.5, (0.55, 0.58, 0.66), 1.5, 0.9)


@picture("roof.png")
def roof(ctx, w, h):
    n = raster.noise(w, h, 10, 5, 81, octaves=3)
    raster.background(ctx, raster.colourise(n, [(0, (0.06, 0.06, 0.09)), (1, (0.1, 0.1, 0.14))]))
    r = rng(82)
    slate_w, row_h = 25, 16
    rows = range(h // row_h + 2)
    for row in reversed(list(rows)):  # lower rows first; upper ones overlap them
        y = 8 + row * row_h - 4
        off = (slate_w / 2) if row % 2 else 0
        for col in range(-1, w // slate_w + 1):
            x = col * slate_w + off
            c = mix((0.2, 0.22, 0.3), (0.28, 0.3, 0.38), r.random())
            for dx, dy in wrapped(w, h, x_only=True):
                X = x + dx
                ctx.move_to(X + 0.5, y)
                ctx.line_to(X + slate_w - 0.5, y)
                ctx.line_to(X + slate_w - 0.5, y + row_h + 2)
                ctx.curve_to(X + slate_w - 2, y + row_h + 6, X + 2, y + row_h + 6, X + 0.5, y + row_h + 2)
                ctx.close_path()
                ctx.set_source(lit((mix(c, (0.7, 0.75, 0.9), 0.35), c, mix(c, (0, 0, 0), 0.6)),
                                   X, y, X + slate_w * 0.6, y + row_h * 2))
                ctx.fill_preserve()
                ctx.set_source_rgba(*OUT, 0.9)
                ctx.set_line_width(1)
                ctx.stroke()
                line(ctx, X + 2, y + row_h + 2.5, X + slate_w - 3, y + row_h + 2.5, (0.7, 0.75, 0.9), 0.7, 0.15)
    # copper ridge on top, gone green at the edges
    ctx.rectangle(0, 0, w, 9)
    ctx.set_source(cyl_h(((0.6, 0.8, 0.7), (0.3, 0.52, 0.45), (0.12, 0.24, 0.2)), 0, 9))
    ctx.fill()
    line(ctx, 0, 9, w, 9, OUT, LW)
    for x in range(20, w, 40):
        rivet(ctx, x, 4.5, 1.4, ((0.7, 0.9, 0.8), (0.35, 0.55, 0.48), (0.12, 0.24, 0.2)))
