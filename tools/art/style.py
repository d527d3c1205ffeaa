"""The shared look: palette, outline, light from the upper left.

Every picture is drawn with these helpers so the whole world reads as one
place: the same dark outline weight, the same materials, and shading that
always puts the highlight on the upper-left side of a form.
"""

import math
import random

import cairo

# Outline: one colour and one weight for everything in the world.
OUT = (0.07, 0.05, 0.06)
LW = 1.5

# Materials as (light, mid, dark).
BRASS = ((1.0, 0.9, 0.55), (0.8, 0.6, 0.25), (0.38, 0.24, 0.08))
COPPER = ((1.0, 0.72, 0.52), (0.74, 0.4, 0.22), (0.34, 0.15, 0.08))
IRON = ((0.52, 0.56, 0.64), (0.3, 0.32, 0.39), (0.12, 0.13, 0.17))
STEEL = ((0.9, 0.93, 0.96), (0.6, 0.64, 0.7), (0.26, 0.28, 0.34))
WOOD = ((0.78, 0.58, 0.36), (0.55, 0.36, 0.2), (0.28, 0.16, 0.08))
RUST = ((0.72, 0.4, 0.28), (0.48, 0.24, 0.16), (0.22, 0.1, 0.07))
RED = ((1.0, 0.5, 0.42), (0.78, 0.14, 0.1), (0.36, 0.04, 0.04))
STONE = ((0.55, 0.53, 0.55), (0.36, 0.35, 0.38), (0.18, 0.17, 0.2))
GLASS = (0.7, 0.85, 0.95)
WATER = ((0.55, 0.8, 1.0), (0.2, 0.5, 0.85), (0.06, 0.18, 0.4))
FIRE = ((1.0, 0.95, 0.6), (1.0, 0.6, 0.15), (0.7, 0.18, 0.02))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def new_surface(w, h):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surf)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return surf, ctx


# --- shading -------------------------------------------------------------

def lit(mat, x0, y0, x1, y1):
    """A flat face lit from the upper left: light corner to dark corner."""
    g = cairo.LinearGradient(x0, y0, x1, y1)
    g.add_color_stop_rgb(0.0, *mat[0])
    g.add_color_stop_rgb(0.45, *mat[1])
    g.add_color_stop_rgb(1.0, *mat[2])
    return g


def flat(mat, x0, y0, x1, y1):
    """A face seen square on: mostly the mid tone, brighter toward the upper left."""
    g = cairo.LinearGradient(x0, y0, x1, y1)
    g.add_color_stop_rgb(0.0, *mix(mat[0], mat[1], 0.45))
    g.add_color_stop_rgb(0.6, *mat[1])
    g.add_color_stop_rgb(1.0, *mix(mat[1], mat[2], 0.55))
    return g


def cyl_h(mat, y0, y1):
    """A horizontal cylinder: a highlight near its upper third."""
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgb(0.0, *mat[1])
    g.add_color_stop_rgb(0.28, *mat[0])
    g.add_color_stop_rgb(0.55, *mat[1])
    g.add_color_stop_rgb(1.0, *mat[2])
    return g


def cyl_v(mat, x0, x1):
    """A vertical cylinder: the highlight toward its left side."""
    g = cairo.LinearGradient(x0, 0, x1, 0)
    g.add_color_stop_rgb(0.0, *mat[1])
    g.add_color_stop_rgb(0.28, *mat[0])
    g.add_color_stop_rgb(0.55, *mat[1])
    g.add_color_stop_rgb(1.0, *mat[2])
    return g


def ball(mat, cx, cy, r):
    """A sphere or dome: radial light offset to the upper left."""
    g = cairo.RadialGradient(cx - 0.38 * r, cy - 0.42 * r, 0.05 * r, cx, cy, r * 1.05)
    g.add_color_stop_rgb(0.0, *mix(mat[0], (1, 1, 1), 0.35))
    g.add_color_stop_rgb(0.3, *mat[0])
    g.add_color_stop_rgb(0.7, *mat[1])
    g.add_color_stop_rgb(1.0, *mat[2])
    return g


def solid(rgb, a=1.0):
    return cairo.SolidPattern(*rgb, a)


# --- paths ---------------------------------------------------------------

def rrect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def circle(ctx, x, y, r):
    ctx.new_sub_path()
    ctx.arc(x, y, r, 0, 2 * math.pi)


def ellipse(ctx, x, y, rx, ry, angle=0.0):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def poly(ctx, pts, close=True):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    if close:
        ctx.close_path()


# --- painting ------------------------------------------------------------

def paint(ctx, pattern, outline=True, lw=LW):
    """Fill the current path with pattern, then outline it."""
    ctx.set_source(pattern)
    if outline:
        ctx.fill_preserve()
        ctx.set_source_rgb(*OUT)
        ctx.set_line_width(lw)
        ctx.stroke()
    else:
        ctx.fill()


def stroke(ctx, rgb, lw, a=1.0):
    ctx.set_source_rgba(*rgb, a)
    ctx.set_line_width(lw)
    ctx.stroke()


def line(ctx, x0, y0, x1, y1, rgb, lw, a=1.0):
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    stroke(ctx, rgb, lw, a)


def rim_light(ctx, a=0.55, lw=1.0):
    """A thin highlight along the upper-left edge of the current path: stroke
    it offset toward the light and clip to its own inside."""
    path = ctx.copy_path()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    ctx.translate(0.9, 0.9)
    ctx.append_path(path)
    ctx.set_source_rgba(1, 1, 0.92, a)
    ctx.set_line_width(lw * 1.6)
    ctx.stroke()
    ctx.restore()
    ctx.new_path()


def bevel(ctx, x, y, w, h, light, dark=None, inset=0.7):
    """Lips on a raised block: a lit line along its top and left edges and,
    if dark is given, a shaded one along its bottom and right (RGBA each)."""
    ctx.move_to(x + inset, y + h - 3)
    ctx.line_to(x + inset, y + inset)
    ctx.line_to(x + w - 3, y + inset)
    ctx.set_source_rgba(*light)
    ctx.set_line_width(1)
    ctx.stroke()
    if dark:
        ctx.move_to(x + 1, y + h - 1.5 - inset)
        ctx.line_to(x + w - 1.5 - inset, y + h - 1.5 - inset)
        ctx.line_to(x + w - 1.5 - inset, y + 1)
        ctx.set_source_rgba(*dark)
        ctx.stroke()


def rivet(ctx, x, y, r=1.3, mat=None):
    mat = mat or IRON
    circle(ctx, x, y, r)
    ctx.set_source(ball(mat, x, y, r))
    ctx.fill()
    circle(ctx, x + 0.35 * r, y + 0.35 * r, r)
    ctx.set_source_rgba(*OUT, 0.35)
    ctx.set_line_width(0.6)
    ctx.stroke()


def gloss(ctx, x, y, rx, ry, a=0.45, angle=-0.6):
    ellipse(ctx, x, y, rx, ry, angle)
    ctx.set_source_rgba(1, 1, 1, a)
    ctx.fill()


def shadow_below(ctx, x, y, rx, ry, a=0.3):
    ellipse(ctx, x, y, rx, ry)
    g = cairo.RadialGradient(x, y, 0, x, y, rx)
    g.add_color_stop_rgba(0, 0, 0, 0, a)
    g.add_color_stop_rgba(1, 0, 0, 0, 0)
    ctx.save()
    ctx.scale(1, 1)
    ctx.set_source(g)
    ctx.fill()
    ctx.restore()


def rng(seed):
    return random.Random(seed)


def gear_path(ctx, cx, cy, r_tip, r_root, teeth, rot=0.0, tip_frac=0.42, root_frac=0.5):
    """Outline of a spur gear with trapezoid teeth."""
    step = 2 * math.pi / teeth
    pts = []
    for i in range(teeth):
        a = rot + i * step
        ra = root_frac * step / 2
        ta = tip_frac * step / 2
        pts += [
            (a - ra - 0.12 * step, r_root),
            (a - ta, r_tip),
            (a + ta, r_tip),
            (a + ra + 0.12 * step, r_root),
        ]
    ctx.new_sub_path()
    for k, (a, r) in enumerate(pts):
        p = (cx + r * math.sin(a), cy - r * math.cos(a))
        if k == 0:
            ctx.move_to(*p)
        else:
            ctx.line_to(*p)
    ctx.close_path()
