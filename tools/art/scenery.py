"""Static props: crates, girders, trusses, struts, pipes, rods, poles, tracks,
sheets, supports, steps, the smokestack and the mouse's burrow."""

import math

import cairo
import numpy as np

import raster
from registry import picture
from style import (OUT, LW, BRASS, COPPER, IRON, STEEL, WOOD, RUST, STONE, mix, lit, flat,
                   cyl_h, cyl_v, ball, rrect, circle, ellipse, poly, paint, rivet, line, rng)


# --- crates ---------------------------------------------------------------------

def iron_box(ctx, w, h, opaque_bg=None):
    if opaque_bg:
        ctx.set_source_rgb(*opaque_bg)
        ctx.paint()
    rrect(ctx, 0.8, 0.8, w - 1.6, h - 1.6, 2)
    paint(ctx, lit(IRON, 0, 0, w, h))
    b = max(3.5, w * 0.14)
    rrect(ctx, b, b, w - 2 * b, h - 2 * b, 1)
    ctx.set_source(lit(IRON, w, h, 0, 0))
    ctx.fill_preserve()
    ctx.set_source_rgba(*OUT, 0.8)
    ctx.set_line_width(1)
    ctx.stroke()
    ctx.move_to(b + 1, h - b - 1)
    ctx.line_to(w - b - 1, b + 1)
    ctx.set_source_rgba(*OUT, 0.5)
    ctx.set_line_width(1.2)
    ctx.stroke()
    for x in (b / 2 + 0.5, w - b / 2 - 0.5):
        for y in (b / 2 + 0.5, h - b / 2 - 0.5):
            rivet(ctx, x, y, max(1.0, b * 0.28), STEEL)
    line(ctx, 2, 1.8, w - 3, 1.8, IRON[0], 0.8, 0.8)


@picture("boxL.png")
def box_l(ctx, w, h):
    iron_box(ctx, w, h)


@picture("boxS.png")
def box_s(ctx, w, h):
    # opaque: the corners get the box's own dark edge colour
    iron_box(ctx, w, h, opaque_bg=(0.09, 0.09, 0.12))


@picture("pushbox.png")
def pushbox(ctx, w, h):
    # the crate the mouse can push: wood, so it stands out from the iron blocks
    rrect(ctx, 1, 1, w - 2, h - 2, 2)
    paint(ctx, lit(WOOD, 0, 0, w, h))
    for y in range(8, h - 6, 8):  # planks
        line(ctx, 5, y + 0.5, w - 5, y + 0.5, WOOD[2], 1, 0.6)
    b = 5.5
    for (x, y, ww, hh) in ((1, 1, w - 2, b), (1, h - 1 - b, w - 2, b), (1, 1, b, h - 2), (w - 1 - b, 1, b, h - 2)):
        rrect(ctx, x, y, ww, hh, 1.5)
        paint(ctx, lit(WOOD, 0, 0, w * 0.7, h * 0.7), lw=1.1)
    for (p0, p1) in (((b + 1, b + 2), (w - b - 1, h - b - 2)),):
        for col, lw in ((OUT, 6.5), (WOOD[1], 4.2)):
            ctx.move_to(*p0)
            ctx.line_to(*p1)
            ctx.set_source_rgb(*col)
            ctx.set_line_width(lw)
            ctx.stroke()
        line(ctx, p0[0] + 0.5, p0[1] - 1, p1[0] - 1, p1[1] - 2.5, WOOD[0], 0.8, 0.7)
    for x in (3.8, w - 3.8):
        for y in (3.8, h - 3.8):
            rrect(ctx, x - 3, y - 3, 6, 6, 1)
            paint(ctx, lit(IRON, x - 3, y - 3, x + 3, y + 3), lw=0.9)
            rivet(ctx, x, y, 1, STEEL)


# --- beams, braces, trusses -----------------------------------------------------------

def bar(ctx, x0, y0, x1, y1, width, mat):
    for col, lw in ((OUT, width + 2 * LW), (None, width)):
        ctx.move_to(x0, y0)
        ctx.line_to(x1, y1)
        if col:
            ctx.set_source_rgb(*col)
        else:
            ctx.set_source(lit(mat, min(x0, x1) - width, min(y0, y1) - width,
                               max(x0, x1) + width, max(y0, y1) + width))
        ctx.set_line_width(lw)
        ctx.set_line_cap(cairo.LINE_CAP_BUTT)
        ctx.stroke()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)


@picture("girder.png")
def girder(ctx, w, h):
    # a riveted lattice girder: chords top and bottom, a zigzag web
    chord = 6
    n = 6
    for k in range(n):
        x0 = 4 + k * (w - 8) / n
        x1 = 4 + (k + 1) * (w - 8) / n
        if k % 2 == 0:
            bar(ctx, x0, chord, x1, h - chord, 3.6, RUST)
        else:
            bar(ctx, x0, h - chord, x1, chord, 3.6, RUST)
    for x in (4, w - 4):
        bar(ctx, x, 2, x, h - 2, 4.5, RUST)
    for (y0, y1) in ((0.8, chord + 0.8), (h - chord - 0.8, h - 0.8)):
        rrect(ctx, 0.8, y0, w - 1.6, y1 - y0, 1.2)
        paint(ctx, cyl_h(RUST, y0, y1))
    for k in range(n + 1):
        x = 4 + k * (w - 8) / n
        for y in (chord / 2 + 0.8, h - chord / 2 - 0.8):
            rivet(ctx, x, y, 1.3, IRON)
    line(ctx, 2, 2, w - 3, 2, RUST[0], 0.8, 0.8)


@picture("truss.png")
def truss(ctx, w, h):
    # a vertical lattice; its web repeats every 20 pixels so stacked trusses join
    for k in range(3):
        y0 = 1 + k * 20
        bar(ctx, 5, y0, w - 5, y0 + 10, 2.6, IRON)
        bar(ctx, w - 5, y0 + 10, 5, y0 + 20, 2.6, IRON)
    for x in (2.5, w - 2.5):
        ctx.rectangle(x - 2.2, 0.5, 4.4, h - 1)
        paint(ctx, cyl_v(IRON, x - 2.2, x + 2.2), lw=1.1)
    for y in range(1, h, 10):
        rivet(ctx, 2.5, y + 0.5, 1, STEEL)
        rivet(ctx, w - 2.5, y + 0.5, 1, STEEL)


@picture("brace.png")
def brace(ctx, w, h):
    # an upright iron bracket: a channel post with a knee plate
    poly(ctx, [(w - 6, 6), (w - 6, h - 6), (6, h - 6)])
    ctx.close_path()
    poly(ctx, [(w - 10, 24), (w - 10, h - 10), (14, h - 10)])
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    paint(ctx, lit(RUST, 0, 0, w, h))
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    rrect(ctx, w - 9, 0.8, 8, h - 1.6, 1.5)
    paint(ctx, cyl_v(IRON, w - 9, w - 1))
    rrect(ctx, 1, h - 8, w - 2, 7, 1.5)
    paint(ctx, cyl_h(IRON, h - 8, h - 1))
    for y in range(6, h - 8, 12):
        rivet(ctx, w - 5, y, 1.2, STEEL)
    for x in (5, 12):
        rivet(ctx, x, h - 4.5, 1.2, STEEL)


@picture("strut.png")
def strut(ctx, w, h):
    # a big knee brace: a frame in a right angle with a curved diagonal and a lattice
    bar(ctx, 5, 4, 5, h - 4, 5, IRON)
    bar(ctx, 5, 4, w - 4, 4, 5, IRON)
    ctx.move_to(5, h - 6)
    ctx.curve_to(10, 40, 40, 10, w - 6, 5)
    path = ctx.copy_path()
    ctx.set_source_rgb(*OUT)
    ctx.set_line_width(8)
    ctx.stroke()
    ctx.append_path(path)
    ctx.set_source(lit(IRON, 0, 0, w, h))
    ctx.set_line_width(5)
    ctx.stroke()
    # spokes from the corner out to the curve
    p0, p1, p2, p3 = (5, h - 6), (10, 40), (40, 10), (w - 6, 5)
    for t in (0.22, 0.5, 0.78):
        bx = ((1 - t) ** 3 * p0[0] + 3 * (1 - t) ** 2 * t * p1[0] + 3 * (1 - t) * t ** 2 * p2[0] + t ** 3 * p3[0])
        by = ((1 - t) ** 3 * p0[1] + 3 * (1 - t) ** 2 * t * p1[1] + 3 * (1 - t) * t ** 2 * p2[1] + t ** 3 * p3[1])
        bar(ctx, 7, 6, bx, by, 2.4, IRON)
        rivet(ctx, bx, by, 1.3, STEEL)
    circle(ctx, 5, 4, 3.2)
    paint(ctx, ball(BRASS, 5, 4, 3.2), lw=1)
    for (x, y) in ((5, h - 5), (w - 5, 4)):
        rivet(ctx, x, y, 1.6, STEEL)


@picture("joint.png")
def joint(ctx, w, h):
    # a bolted pipe junction: a round flange with a cap
    cx, cy = w / 2, h / 2
    R = min(w, h) / 2 - 1
    circle(ctx, cx, cy, R)
    paint(ctx, lit(IRON, cx - R, cy - R, cx + R, cy + R))
    for k in range(6):
        a = k * math.pi / 3 + math.pi / 6
        bx, by = cx + (R - 3.8) * math.cos(a), cy + (R - 3.8) * math.sin(a)
        circle(ctx, bx, by, 2.3)
        paint(ctx, ball(STEEL, bx, by, 2.3), lw=0.9)
    circle(ctx, cx, cy, R * 0.52)
    paint(ctx, ball(COPPER, cx, cy, R * 0.52))


@picture("sheet.png")
def sheet(ctx, w, h):
    # a riveted iron plate with a turned-down lip
    rrect(ctx, 0.8, 0.8, w - 1.6, h - 1.6, 3)
    paint(ctx, lit(IRON, 0, 0, w * 0.8, h * 1.8))
    rrect(ctx, 4, 5, w - 8, h - 10, 2)
    ctx.set_source_rgba(0, 0, 0, 0.18)
    ctx.fill()
    line(ctx, 2.5, 2, w - 3, 2, IRON[0], 0.8, 0.9)
    for x in np.linspace(5, w - 5, 6):
        rivet(ctx, x, 4, 1.2, STEEL)
        rivet(ctx, x, h - 4, 1.2, STEEL)
    # scratches and a weld seam for wear
    r = rng(101)
    for _ in range(5):
        x, y = r.uniform(8, w - 8), r.uniform(9, h - 9)
        line(ctx, x, y, x + r.uniform(-6, 6), y + r.uniform(-3, 3), IRON[0], 0.6, 0.35)


@picture("support.png")
def support(ctx, w, h):
    # a scaffold board on two iron brackets (crates fall through it; the mouse doesn't)
    rrect(ctx, 0.8, 0.8, w - 1.6, 6.5, 1.5)
    paint(ctx, lit(WOOD, 0, 0, w * 0.4, 16))
    for x in range(14, w - 6, 22):
        line(ctx, x, 2, x + 5, 2, WOOD[2], 0.8, 0.6)
    line(ctx, 2, 1.9, w - 3, 1.9, WOOD[0], 0.7, 0.7)
    for x in (14, w - 14):
        poly(ctx, [(x - 6, 7), (x + 6, 7), (x, h - 1)])
        paint(ctx, lit(IRON, x - 6, 7, x + 6, h), lw=1.2)
        rivet(ctx, x, 9.5, 1, STEEL)


@picture("step.png")
def step(ctx, w, h):
    rrect(ctx, 0.8, 0.8, w - 1.6, 5, 1.5)
    paint(ctx, cyl_h(IRON, 0, 6))
    poly(ctx, [(5, 5.5), (w - 5, 5.5), (w / 2 + 2, h - 0.8), (w / 2 - 2, h - 0.8)])
    paint(ctx, lit(IRON, 0, 5, w, h), lw=1.1)
    rivet(ctx, 4, 3.2, 0.9, STEEL)
    rivet(ctx, w - 4, 3.2, 0.9, STEEL)


# --- pipes, rods, poles, smokestack ------------------------------------------------------

@picture("pipeH.png")
def pipe_h(ctx, w, h):
    # the pipe is a little slimmer than its brass collars
    ctx.rectangle(-1, 1.8, w + 2, h - 3.6)
    paint(ctx, cyl_h(COPPER, 1.2, h - 1.2), lw=1.2)
    for x in (0, w - 4):
        rrect(ctx, x + 0.4, 0.3, 3.6, h - 0.6, 0.8)
        paint(ctx, cyl_h(BRASS, 0, h), lw=1)


@picture("pipeV.png")
def pipe_v(ctx, w, h):
    ctx.rectangle(1.8, -1, w - 3.6, h + 2)
    paint(ctx, cyl_v(COPPER, 1.2, w - 1.2), lw=1.2)
    for y in (0, h - 4):
        rrect(ctx, 0.3, y + 0.4, w - 0.6, 3.6, 0.8)
        paint(ctx, cyl_v(BRASS, 0, w), lw=1)


def elbow(ctx, w, h, start, corner, end):
    """An 8-pixel copper pipe from the edge point start round corner to end."""
    ctx.move_to(*start)
    ctx.curve_to(*corner, *corner, *end)
    path = ctx.copy_path()
    ctx.set_line_cap(cairo.LINE_CAP_BUTT)
    ctx.set_source_rgb(*OUT)
    ctx.set_line_width(6.8)
    ctx.stroke()
    for lw, col, off in ((4.4, COPPER[1], 0), (1.8, COPPER[0], -0.9)):
        ctx.save()
        ctx.translate(off, off)
        ctx.append_path(path)
        ctx.set_source_rgb(*col)
        ctx.set_line_width(lw)
        ctx.stroke()
        ctx.restore()
    ctx.append_path(path)
    ctx.set_source_rgba(*COPPER[2], 0.5)
    ctx.set_line_width(1.2)
    ctx.save()
    ctx.translate(1.6, 1.6)
    ctx.stroke()
    ctx.restore()
    ctx.new_path()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    # brass collars at both open ends
    for (p, q) in ((start, corner), (end, corner)):
        dx, dy = q[0] - p[0], q[1] - p[1]
        L = math.hypot(dx, dy) or 1
        ux, uy = dx / L, dy / L
        cx, cy = p[0] + ux * 2, p[1] + uy * 2
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(math.atan2(uy, ux))
        rrect(ctx, -2, -4.3, 4, 8.6, 0.8)
        ctx.restore()
        paint(ctx, lit(BRASS, cx - 4, cy - 4, cx + 4, cy + 4), lw=1)


@picture("pipeC1.png")
def pipe_c1(ctx, w, h):
    elbow(ctx, w, h, (4, 0), (4, h - 4), (w, h - 4))


@picture("pipeC2.png")
def pipe_c2(ctx, w, h):
    elbow(ctx, w, h, (w - 4, 0), (w - 4, h * 0.5), (4, h))


@picture("pipeC3.png")
def pipe_c3(ctx, w, h):
    elbow(ctx, w, h, (0, 4), (w - 4, 4), (w - 4, h))


@picture("pipeC4.png")
def pipe_c4(ctx, w, h):
    elbow(ctx, w, h, (w - 4, 0), (w - 4, h - 4), (0, h - 4))


@picture("pipeC5.png")
def pipe_c5(ctx, w, h):
    elbow(ctx, w, h, (0, 4), (4 + (w - 8) * 0.5, 4), (w - 4, h))


@picture("pipeC6.png")
def pipe_c6(ctx, w, h):
    elbow(ctx, w, h, (w, 4), (4 + (w - 8) * 0.5, 4), (4, h))


def rod(ctx, w, h):
    # a polished connecting rod with an eye at each end
    cy = h / 2
    r = h / 2 - 0.8
    ctx.rectangle(r, cy - 2.6, w - 2 * r, 5.2)
    paint(ctx, cyl_h(STEEL, cy - 2.6, cy + 2.6), lw=1.1)
    for x in (r + 0.5, w - r - 0.5):
        circle(ctx, x, cy, r)
        circle(ctx, x, cy, r * 0.4)
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        paint(ctx, ball(STEEL, x, cy, r), lw=1.1)
        ctx.set_fill_rule(cairo.FILL_RULE_WINDING)


@picture("rodL.png", "rodS.png")
def rods(ctx, w, h):
    rod(ctx, w, h)


@picture("pole.png")
def pole(ctx, w, h):
    cx = w / 2
    ctx.rectangle(cx - 4, 6, 8, h - 12)
    paint(ctx, cyl_v(IRON, cx - 4, cx + 4))
    for y in list(range(30, h - 20, 40)):
        rrect(ctx, cx - 5.5, y, 11, 4, 1.5)
        paint(ctx, cyl_v(BRASS, cx - 5.5, cx + 5.5), lw=1)
    for y0 in (0.8, h - 7.8):
        rrect(ctx, 0.8, y0, w - 1.6, 7, 1.5)
        paint(ctx, cyl_v(IRON, 0.8, w - 0.8))
        rivet(ctx, cx, y0 + 3.5, 1.2, STEEL)


@picture("smokestack.png")
def smokestack(ctx, w, h):
    cx = w / 2
    poly(ctx, [(cx - 8, 8), (cx + 8, 8), (cx + 10, h - 1), (cx - 10, h - 1)])
    paint(ctx, cyl_v(IRON, cx - 10, cx + 10))
    for y in (24, 44, 64):
        k = (y - 8) / (h - 9)
        hw = 8 + 2 * k + 1
        rrect(ctx, cx - hw, y - 2, 2 * hw, 4, 1.2)
        paint(ctx, cyl_v(RUST, cx - hw, cx + hw), lw=1)
    # flared cap, soot-dark inside
    poly(ctx, [(cx - 12.5, 1), (cx + 12.5, 1), (cx + 9, 9), (cx - 9, 9)])
    paint(ctx, cyl_v(IRON, cx - 12.5, cx + 12.5))
    ellipse(ctx, cx, 2.5, 10.5, 1.6)
    ctx.set_source_rgb(0.04, 0.03, 0.03)
    ctx.fill()


# --- the cart's track ---------------------------------------------------------------------

def rails(ctx, x0, x1, h):
    # sleepers every 19 pixels (trackM's 133 = 7 x 19, so it repeats), a rail on top
    for x in range(int(x0) + 4, int(x1), 19):
        rrect(ctx, x, 5, 11, h - 5.8, 1)
        paint(ctx, lit(WOOD, x, 5, x + 11, h), lw=1.1)
    ctx.rectangle(x0, 2, x1 - x0, 5)
    paint(ctx, cyl_h(STEEL, 2, 7), lw=1.2)


@picture("trackM.png")
def track_m(ctx, w, h):
    rails(ctx, -2, w + 2, h)


@picture("trackL.png")
def track_l(ctx, w, h):
    rails(ctx, 10, w + 2, h)
    # buffer stop at the left end
    rrect(ctx, 2, 0.8, 9, h - 1.6, 1.5)
    paint(ctx, lit(RUST, 2, 0, 11, h))
    circle(ctx, 11.5, 5, 3)
    paint(ctx, ball(RED_BUFFER, 11.5, 5, 3), lw=1)


@picture("trackR.png")
def track_r(ctx, w, h):
    rails(ctx, -2, w - 10, h)
    rrect(ctx, w - 11, 0.8, 9, h - 1.6, 1.5)
    paint(ctx, lit(RUST, w - 11, 0, w - 2, h))
    circle(ctx, w - 11.5, 5, 3)
    paint(ctx, ball(RED_BUFFER, w - 11.5, 5, 3), lw=1)


RED_BUFFER = ((1.0, 0.55, 0.45), (0.8, 0.2, 0.12), (0.38, 0.06, 0.04))


# --- cylinder and dish -----------------------------------------------------------------------

@picture("cylinder.png")
def cylinder(ctx, w, h):
    # a steam cylinder lying down on two saddles
    for x in (18, w - 18):
        poly(ctx, [(x - 8, h - 10), (x + 8, h - 10), (x + 10, h - 1), (x - 10, h - 1)])
        paint(ctx, lit(IRON, x - 10, h - 10, x + 10, h), lw=1.2)
    rrect(ctx, 6, 1, w - 12, h - 8, 8)
    paint(ctx, cyl_h(COPPER, 1, h - 7))
    for x in (6, w - 10):
        rrect(ctx, x, 0.8, 4, h - 7.6, 1.5)
        paint(ctx, cyl_h(BRASS, 0.8, h - 6.8), lw=1.1)
    for x in (1, w - 6):
        rrect(ctx, x, 6, 5, h - 18, 1.5)
        paint(ctx, cyl_h(IRON, 6, h - 12), lw=1.1)
    for x in range(16, w - 12, 10):
        rivet(ctx, x, 4.5, 0.9, BRASS)


@picture("dish.png")
def dish(ctx, w, h):
    # a shallow brass pan hung level: a balance-scale dish
    ctx.move_to(1.5, 4)
    ctx.curve_to(8, h - 2, w - 8, h - 2, w - 1.5, 4)
    ctx.close_path()
    paint(ctx, lit(BRASS, 0, 0, w * 0.7, h * 2))
    ctx.move_to(6, 7)
    ctx.curve_to(14, h - 7, w * 0.4, h - 6, w * 0.55, h - 6)
    ctx.set_source_rgba(1, 0.95, 0.7, 0.5)
    ctx.set_line_width(1.2)
    ctx.stroke()
    rrect(ctx, 0.8, 1, w - 1.6, 5, 2.5)
    paint(ctx, cyl_h(BRASS, 1, 6))
    for x in (6, w / 2, w - 6):
        rivet(ctx, x, 3.5, 1.1, BRASS)


# --- the burrow ---------------------------------------------------------------------------------

@picture("borrowDoor.png")
def burrow_door(ctx, w, h):
    # the arched doorway into the mouse's home: a wooden frame, the door ajar
    ctx.move_to(2, h - 1)
    ctx.line_to(2, 18)
    ctx.curve_to(2, 2, w - 2, 2, w - 2, 18)
    ctx.line_to(w - 2, h - 1)
    ctx.close_path()
    paint(ctx, lit(WOOD, 0, 0, w, h * 0.5))
    ctx.move_to(7, h - 1)
    ctx.line_to(7, 20)
    ctx.curve_to(7, 8, w - 7, 8, w - 7, 20)
    ctx.line_to(w - 7, h - 1)
    ctx.close_path()
    g = cairo.LinearGradient(w - 7, 0, 7, 0)
    g.add_color_stop_rgb(0, 0.35, 0.2, 0.08)
    g.add_color_stop_rgb(1, 0.05, 0.03, 0.02)
    ctx.set_source(g)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUT)
    ctx.set_line_width(LW)
    ctx.stroke()
    # lamplight spilling from inside
    g = cairo.RadialGradient(w * 0.6, h - 25, 2, w * 0.6, h - 25, 40)
    g.add_color_stop_rgba(0, 1, 0.7, 0.3, 0.55)
    g.add_color_stop_rgba(1, 1, 0.5, 0.1, 0)
    ctx.move_to(7.8, h - 1)
    ctx.line_to(7.8, 20)
    ctx.curve_to(7.8, 9, w - 7.8, 9, w - 7.8, 20)
    ctx.line_to(w - 7.8, h - 1)
    ctx.close_path()
    ctx.set_source(g)
    ctx.fill()
    # the round door swung open against the left post, seen edge-on
    rrect(ctx, 5, 24, 6, h - 28, 2)
    paint(ctx, lit(((0.5, 0.65, 0.35), (0.28, 0.42, 0.2), (0.1, 0.18, 0.08)), 5, 24, 11, h), lw=1.2)
    circle(ctx, 9.5, h / 2 + 12, 1.4)
    ctx.set_source_rgb(*BRASS[0])
    ctx.fill()
    for y in range(24, h - 4, 14):  # frame joints
        line(ctx, 2.5, y, 6.5, y, WOOD[2], 1, 0.7)
        line(ctx, w - 6.5, y, w - 2.5, y, WOOD[2], 1, 0.7)
    circle(ctx, w / 2, 9, 2)
    paint(ctx, ball(BRASS, w / 2, 9, 2), lw=0.9)


@picture("burrow.png")
def burrow(ctx, w, h):
    # a grassy mound of earth, the mouse's home. The doorway stands at its
    # lower right (x 292..329, y 231..335); the picture leaves that opening
    # clear, and the tunnel inside covers the mouse as he goes in.
    ground_y = 310
    mound = [(0, ground_y + 27), (0, 120), ]
    ctx.move_to(-2, h)
    ctx.line_to(-2, 95)
    ctx.curve_to(30, 68, 90, 62, 160, 64)
    ctx.curve_to(235, 66, 300, 110, 318, 190)
    ctx.curve_to(328, 235, 331, 280, 331, h)
    ctx.close_path()
    outline = ctx.copy_path()
    # earth fill with the same noise as the dirt
    soil = raster.noise(w, h, 6, 6, 111, octaves=5)
    pix = raster.colourise(soil, [(0, (0.13, 0.08, 0.05)), (0.5, (0.26, 0.17, 0.1)), (1, (0.42, 0.3, 0.2))])
    ctx.save()
    ctx.append_path(outline)
    ctx.clip()
    ctx.set_source_surface(raster.rgba_to_surface(pix), 0, 0)
    ctx.paint()
    # light from the upper left across the dome
    g = cairo.RadialGradient(110, 60, 20, 170, 200, 260)
    g.add_color_stop_rgba(0, 1, 0.9, 0.7, 0.18)
    g.add_color_stop_rgba(0.5, 0, 0, 0, 0)
    g.add_color_stop_rgba(1, 0, 0, 0, 0.5)
    ctx.set_source(g)
    ctx.paint()
    r = rng(112)
    for _ in range(60):
        x, y = r.uniform(0, w), r.uniform(80, h)
        rx = r.uniform(2, 7)
        ellipse(ctx, x + 1, y + 1, rx, rx * 0.7, r.uniform(0, 3))
        ctx.set_source_rgba(0, 0, 0, 0.3)
        ctx.fill()
        ellipse(ctx, x, y, rx, rx * 0.7, r.uniform(0, 3))
        ctx.set_source(ball(((0.62, 0.56, 0.5), (0.38, 0.33, 0.3), (0.12, 0.1, 0.1)), x, y, rx))
        ctx.fill()
    # roots hanging into the earth
    for _ in range(10):
        x = r.uniform(20, 290)
        y = (crown_y(x) or 80) + 6
        ctx.move_to(x, y)
        for k in range(4):
            nx, ny = x + r.uniform(-10, 10), y + r.uniform(8, 16)
            ctx.curve_to(x, y + 5, nx, ny - 5, nx, ny)
            x, y = nx, ny
        path = ctx.copy_path()
        ctx.set_source_rgba(0.07, 0.04, 0.02, 0.7)
        ctx.set_line_width(2.0)
        ctx.stroke()
        ctx.append_path(path)
        ctx.set_source_rgba(0.55, 0.4, 0.26, 0.6)
        ctx.set_line_width(0.8)
        ctx.stroke()
    # a round window glowing with lamplight, and a little chimney pipe
    wx, wy = 150, 170
    circle(ctx, wx, wy, 24)
    paint(ctx, lit(WOOD, wx - 24, wy - 24, wx + 24, wy + 24), lw=2)
    circle(ctx, wx, wy, 18)
    g = cairo.RadialGradient(wx - 4, wy - 4, 2, wx, wy, 19)
    g.add_color_stop_rgb(0, 1, 0.9, 0.55)
    g.add_color_stop_rgb(0.7, 0.95, 0.6, 0.2)
    g.add_color_stop_rgb(1, 0.55, 0.25, 0.08)
    paint(ctx, g)
    for (x0, y0, x1, y1) in ((wx - 18, wy, wx + 18, wy), (wx, wy - 18, wx, wy + 18)):
        line(ctx, x0, y0, x1, y1, OUT, 3.2)
        line(ctx, x0, y0, x1, y1, WOOD[1], 1.6)
    ctx.restore()
    # the tunnel behind the doorway: dark, darker further in
    ctx.save()
    ctx.append_path(outline)
    ctx.clip()
    ctx.move_to(330, ground_y)
    ctx.line_to(250, ground_y)
    ctx.curve_to(250, 250, 275, 232, 312, 232)
    ctx.line_to(332, 232)
    ctx.line_to(332, ground_y)
    ctx.close_path()
    g = cairo.LinearGradient(330, 0, 250, 0)
    g.add_color_stop_rgb(0, 0.2, 0.12, 0.07)
    g.add_color_stop_rgb(1, 0.04, 0.025, 0.02)
    ctx.set_source(g)
    ctx.fill()
    ctx.restore()
    # the doorway itself is open: the door picture and the mouse show there
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    ctx.rectangle(293, 236, w - 293, ground_y - 236)
    ctx.move_to(293, 246)
    ctx.curve_to(293, 228, w, 228, w, 246)
    ctx.fill()
    ctx.restore()
    # outline and grassy crown
    ctx.append_path(outline)
    ctx.set_source_rgb(*OUT)
    ctx.set_line_width(2)
    ctx.stroke()
    for _ in range(700):
        t = r.random()
        # walk the crown curve by sampling its y at x
        x = r.uniform(-2, 326)
        y = crown_y(x)
        if y is None:
            continue
        hgt = r.uniform(4, 11)
        lean = r.uniform(-3, 3)
        col = mix((0.14, 0.28, 0.18), (0.36, 0.58, 0.34), r.random() ** 2 * (1.2 - x / 400))
        ctx.move_to(x - 1.2, y + 3)
        ctx.curve_to(x - 0.5, y - hgt * 0.5, x + lean * 0.6, y - hgt * 0.8, x + lean, y - hgt)
        ctx.curve_to(x + lean * 0.5, y - hgt * 0.7, x + 0.6, y - hgt * 0.4, x + 1.2, y + 3)
        ctx.close_path()
        ctx.set_source_rgb(*col)
        ctx.fill()
    # flowers: little pale dots in the grass
    for _ in range(16):
        x = r.uniform(20, 300)
        y = crown_y(x)
        if y is None:
            continue
        circle(ctx, x, y - r.uniform(3, 7), 1.5)
        ctx.set_source_rgb(*r.choice([(0.95, 0.9, 0.7), (0.85, 0.75, 0.95), (1, 0.85, 0.5)]))
        ctx.fill()


def crown_y(x):
    """Height of the mound's top edge at x (the same curve the burrow draws)."""
    if x < 160:
        # (-2, 95) .. (160, 64), control points (30, 68), (90, 62)
        p = [(-2, 95), (30, 68), (90, 62), (160, 64)]
    elif x < 318:
        p = [(160, 64), (235, 66), (300, 110), (318, 190)]
    else:
        return None
    lo, hi = 0.0, 1.0
    for _ in range(30):
        t = (lo + hi) / 2
        bx = ((1 - t) ** 3 * p[0][0] + 3 * (1 - t) ** 2 * t * p[1][0]
              + 3 * (1 - t) * t ** 2 * p[2][0] + t ** 3 * p[3][0])
        if bx < x:
            lo = t
        else:
            hi = t
    t = lo
    return ((1 - t) ** 3 * p[0][1] + 3 * (1 - t) ** 2 * t * p[1][1]
            + 3 * (1 - t) * t ** 2 * p[2][1] + t ** 3 * p[3][1])
