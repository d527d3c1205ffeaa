"""Machines the player works or watches: gears, clock, lever, valve, crank,
button, plate, spring, pistons, weights, cart, shovel, furnace, boiler,
meter, tank, fan, lift, door, chain, wheel, glass pipes, coal, token."""

import math

import cairo

from registry import picture
from style import (OUT, LW, BRASS, COPPER, IRON, STEEL, WOOD, RUST, RED, STONE, WATER, FIRE,
                   mix, lit, flat, cyl_h, cyl_v, ball, solid, rrect, circle, ellipse, poly,
                   paint, rivet, line, gloss, gear_path, rng, rim_light)


# --- gears ---------------------------------------------------------------------

def gear(ctx, cx, cy, r, teeth, mat, spokes=5, rot=0.0):
    r_tip, r_root = r, r - max(3.5, r * 0.13)
    rim_in = r_root - max(3.0, r * 0.12)
    hub = max(3.5, r * 0.22)
    gear_path(ctx, cx, cy, r_tip, r_root, teeth, rot)
    # cut-outs between the spokes show through
    if spokes:
        for k in range(spokes):
            a0 = rot + 2 * math.pi * k / spokes
            a1 = a0 + 2 * math.pi / spokes
            web = 0.5 * (hub + rim_in)
            gap = max(1.6, r * 0.07) / web
            ctx.new_sub_path()
            ctx.arc(cx, cy, rim_in, a0 + gap * web / rim_in - math.pi / 2, a1 - gap * web / rim_in - math.pi / 2)
            ctx.arc_negative(cx, cy, hub + 2, a1 - gap * 1.6 * web / (hub + 2) - math.pi / 2,
                             a0 + gap * 1.6 * web / (hub + 2) - math.pi / 2)
            ctx.close_path()
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    paint(ctx, lit(mat, cx - r, cy - r, cx + r, cy + r))
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    # bevel of the rim
    circle(ctx, cx, cy, r_root - 1)
    ctx.set_source_rgba(*OUT, 0.35)
    ctx.set_line_width(1)
    ctx.stroke()
    ctx.new_sub_path()
    ctx.arc(cx, cy, r_root - 2.2, math.pi * 0.95, math.pi * 1.55)
    ctx.set_source_rgba(1, 1, 0.9, 0.5)
    ctx.set_line_width(1)
    ctx.stroke()
    circle(ctx, cx, cy, hub)
    paint(ctx, ball(mat, cx, cy, hub))
    circle(ctx, cx, cy, hub * 0.38)
    ctx.set_source_rgb(*OUT)
    ctx.fill()


# file: (teeth, material, spokes); each gear fills its picture and turns about its centre
GEARS = {
    "gearXL.png": (24, IRON, 6),
    "gearL.png": (18, BRASS, 5),
    "gearM.png": (14, COPPER, 4),
    "gearS.png": (11, BRASS, 3),
}


def _gear_picture(teeth, mat, spokes):
    def draw(ctx, w, h):
        gear(ctx, w / 2, h / 2, min(w, h) / 2 - 1.2, teeth, mat, spokes)
    return draw


for _file, _spec in GEARS.items():
    picture(_file)(_gear_picture(*_spec))


def handwheel(ctx, cx, cy, R, rim, spokes, rot, mat, rim_src):
    """A wheel of `spokes` outlined spokes inside a ring `rim` pixels wide."""
    circle(ctx, cx, cy, R)
    circle(ctx, cx, cy, R - rim)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    paint(ctx, rim_src)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    for col, lw in ((OUT, rim + 0.8), (mat[1], rim - 1.4)):
        for k in range(spokes):
            a = rot + k * 2 * math.pi / spokes
            ctx.move_to(cx, cy)
            ctx.line_to(cx + (R - rim * 0.7) * math.sin(a), cy - (R - rim * 0.7) * math.cos(a))
        ctx.set_source_rgb(*col)
        ctx.set_line_width(lw)
        ctx.stroke()


def bezel(ctx, cx, cy, R, width, mat):
    """A round rim lit from the upper left, its inner bevel catching the
    light on the opposite side."""
    circle(ctx, cx, cy, R)
    paint(ctx, lit(mat, cx - R, cy - R, cx + R, cy + R))
    circle(ctx, cx, cy, R - width)
    ctx.set_source(lit((mat[2], mat[1], mat[0]), cx - R, cy - R, cx + R, cy + R))
    ctx.fill()


# --- clock -----------------------------------------------------------------------

ROMAN = ["XII", "I", "II", "III", "IIII", "V", "VI", "VII", "VIII", "IX", "X", "XI"]


@picture("clock.png")
def clock(ctx, w, h):
    cx, cy = w / 2, h / 2
    R = min(w, h) / 2 - 1.5
    bezel(ctx, cx, cy, R, 5, BRASS)
    # beads around the bezel
    for k in range(60):
        a = 2 * math.pi * k / 60
        circle(ctx, cx + (R - 2.6) * math.sin(a), cy - (R - 2.6) * math.cos(a), 1.3)
        ctx.set_source_rgba(1, 0.95, 0.7, 0.45 if math.sin(a) < 0 else 0.2)
        ctx.fill()
    Rd = R - 13
    circle(ctx, cx, cy, Rd)
    g = cairo.RadialGradient(cx - Rd * 0.3, cy - Rd * 0.35, Rd * 0.1, cx, cy, Rd)
    g.add_color_stop_rgb(0, 0.98, 0.95, 0.84)
    g.add_color_stop_rgb(0.7, 0.9, 0.84, 0.68)
    g.add_color_stop_rgb(1, 0.68, 0.6, 0.45)
    paint(ctx, g, lw=2)
    # a window onto the movement in the lower half
    circle(ctx, cx, cy + Rd * 0.45, Rd * 0.28)
    ctx.set_source_rgb(0.12, 0.09, 0.07)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUT)
    ctx.set_line_width(LW)
    ctx.stroke()
    ctx.save()
    circle(ctx, cx, cy + Rd * 0.45, Rd * 0.28)
    ctx.clip()
    gear(ctx, cx - 10, cy + Rd * 0.45 + 4, 22, 14, BRASS, 4, 0.2)
    gear(ctx, cx + 22, cy + Rd * 0.45 - 10, 14, 10, COPPER, 3, 0.5)
    ctx.restore()
    circle(ctx, cx, cy + Rd * 0.45, Rd * 0.28)
    ctx.set_source_rgb(*BRASS[1])
    ctx.set_line_width(3)
    ctx.stroke()
    # minute ticks and hour marks
    for k in range(60):
        a = 2 * math.pi * k / 60
        big = k % 5 == 0
        r0, r1 = Rd - (11 if big else 6), Rd - 3
        ctx.move_to(cx + r0 * math.sin(a), cy - r0 * math.cos(a))
        ctx.line_to(cx + r1 * math.sin(a), cy - r1 * math.cos(a))
        ctx.set_source_rgb(0.15, 0.1, 0.08)
        ctx.set_line_width(2.6 if big else 1.1)
        ctx.stroke()
    circle(ctx, cx, cy, Rd - 14)
    ctx.set_source_rgba(0.15, 0.1, 0.08, 0.5)
    ctx.set_line_width(1)
    ctx.stroke()
    ctx.select_font_face("Old Standard TT", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(19)
    for k, numeral in enumerate(ROMAN):
        a = 2 * math.pi * k / 12
        rr = Rd - 30
        ext = ctx.text_extents(numeral)
        ctx.save()
        ctx.translate(cx + rr * math.sin(a), cy - rr * math.cos(a))
        ctx.rotate(a)
        ctx.move_to(-ext.width / 2 - ext.x_bearing, -ext.height / 2 - ext.y_bearing)
        ctx.text_path(numeral)
        ctx.set_source_rgb(0.14, 0.09, 0.07)
        ctx.fill()
        ctx.restore()
    # the glass: a soft sheen from the upper left
    circle(ctx, cx, cy, Rd - 1)
    g = cairo.LinearGradient(cx - Rd, cy - Rd, cx + Rd * 0.2, cy + Rd * 0.2)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.28)
    g.add_color_stop_rgba(0.45, 1, 1, 1, 0.05)
    g.add_color_stop_rgba(0.5, 1, 1, 1, 0.0)
    ctx.set_source(g)
    ctx.fill()
    # the arbor the hand turns on
    circle(ctx, cx, cy, 7)
    paint(ctx, ball(BRASS, cx, cy, 7))


@picture("clockhand.png")
def clock_hand(ctx, w, h):
    cx, cy = w / 2, h / 2
    blued = ((0.45, 0.5, 0.75), (0.15, 0.17, 0.32), (0.04, 0.04, 0.1))
    tip_y = 10
    # shaft with a spade near the tip and a counterweight tail
    ctx.move_to(cx, tip_y)
    ctx.curve_to(cx + 4, tip_y + 8, cx + 8, tip_y + 14, cx + 5.5, tip_y + 21)
    ctx.curve_to(cx + 4, tip_y + 24, cx + 2, tip_y + 25, cx + 1.8, tip_y + 27)
    ctx.line_to(cx + 2.6, cy - 8)
    ctx.line_to(cx + 2.6, cy + 14)
    ctx.curve_to(cx + 7, cy + 16, cx + 7, cy + 24, cx, cy + 26)
    ctx.curve_to(cx - 7, cy + 24, cx - 7, cy + 16, cx - 2.6, cy + 14)
    ctx.line_to(cx - 2.6, cy - 8)
    ctx.line_to(cx - 1.8, tip_y + 27)
    ctx.curve_to(cx - 2, tip_y + 25, cx - 4, tip_y + 24, cx - 5.5, tip_y + 21)
    ctx.curve_to(cx - 8, tip_y + 14, cx - 4, tip_y + 8, cx, tip_y)
    ctx.close_path()
    circle(ctx, cx, tip_y + 17, 2.4)
    circle(ctx, cx, cy + 20, 2.2)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    paint(ctx, lit(blued, cx - 8, tip_y, cx + 8, cy + 26))
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    line(ctx, cx - 1.2, tip_y + 30, cx - 1.2, cy - 9, (0.7, 0.75, 1.0), 0.9, 0.6)
    circle(ctx, cx, cy, 9)
    paint(ctx, ball(BRASS, cx, cy, 9))
    circle(ctx, cx, cy, 3)
    paint(ctx, ball(STEEL, cx, cy, 3), lw=1)


# --- meter -------------------------------------------------------------------------

@picture("meter.png")
def meter(ctx, w, h):
    cx, cy, R = w / 2, h / 2, min(w, h) / 2 - 1.2
    bezel(ctx, cx, cy, R, 4, BRASS)
    Rd = R - 5.5
    circle(ctx, cx, cy, Rd)
    g = cairo.RadialGradient(cx - Rd * 0.3, cy - Rd * 0.35, 1, cx, cy, Rd)
    g.add_color_stop_rgb(0, 0.98, 0.96, 0.88)
    g.add_color_stop_rgb(1, 0.74, 0.68, 0.55)
    paint(ctx, g, lw=1.2)
    # the scale sweeps 300 degrees clockwise from lower left (state 0) over
    # the top to lower right (state 100), as the hand turns
    def at(deg, r):
        a = math.radians(deg)
        return cx + r * math.sin(a), cy - r * math.cos(a)
    ctx.new_sub_path()
    ctx.arc(cx, cy, Rd - 4, math.radians(210 - 90 + 240), math.radians(150 - 90 + 360))
    ctx.set_source_rgba(0.85, 0.1, 0.05, 0.85)
    ctx.set_line_width(3)
    ctx.stroke()
    for k in range(21):
        deg = 210 + k * 15
        big = k % 5 == 0
        ctx.move_to(*at(deg, Rd - (7 if big else 4.5)))
        ctx.line_to(*at(deg, Rd - 1.5))
        ctx.set_source_rgb(0.12, 0.08, 0.06)
        ctx.set_line_width(1.4 if big else 0.7)
        ctx.stroke()
    circle(ctx, cx, cy + Rd * 0.5, 2.2)
    ctx.set_source_rgba(0.3, 0.2, 0.1, 0.6)
    ctx.fill()
    circle(ctx, cx, cy, Rd - 0.5)
    g = cairo.LinearGradient(cx - Rd, cy - Rd, cx, cy)
    g.add_color_stop_rgba(0, 1, 1, 1, 0.3)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(g)
    ctx.fill()


@picture("meterhand.png")
def meter_hand(ctx, w, h):
    cx, cy = w / 2, h / 2
    ctx.move_to(cx, 0.8)
    ctx.line_to(cx + 1.6, cy)
    ctx.line_to(cx + 1.2, cy + 6)
    ctx.line_to(cx - 1.2, cy + 6)
    ctx.line_to(cx - 1.6, cy)
    ctx.close_path()
    paint(ctx, lit(RED, cx - 2, 0, cx + 2, h), lw=0.9)
    circle(ctx, cx, cy, 2.6)
    paint(ctx, ball(BRASS, cx, cy, 2.6), lw=0.9)


# --- lever, valve, crank ----------------------------------------------------------

@picture("lever.png")
def lever(ctx, i, cw, ch):
    # frame 0 thrown on (handle to the right), frame 3 off (to the left).
    # The housing fills the lever's 20x20 box, so the mouse lands on its top.
    ang = math.radians([42, 15, -15, -42][i])
    px, py = cw / 2, ch / 2 - 6
    L = 36
    tip = (px + L * math.sin(ang), py - L * math.cos(ang))
    # quadrant plate behind the handle, with on (red) and off (dark) studs
    ctx.new_sub_path()
    ctx.arc(px, py, 19, math.radians(-155), math.radians(-25))
    ctx.line_to(px, py)
    ctx.close_path()
    paint(ctx, lit(IRON, px - 19, py - 19, px + 19, py))
    for d in (-42, 42):
        a = math.radians(d)
        circle(ctx, px + 14.5 * math.sin(a), py - 14.5 * math.cos(a), 2.4)
        paint(ctx, ball(RED if d > 0 else IRON, px + 14.5 * math.sin(a), py - 14.5 * math.cos(a), 2.4), lw=0.9)
    for col, lw in ((OUT, 6.5), (None, 3.6)):
        ctx.move_to(px, py)
        ctx.line_to(*tip)
        if col:
            ctx.set_source_rgb(*col)
        else:
            ctx.set_source(cyl_v(STEEL, px - 4, px + 4))
        ctx.set_line_width(lw)
        ctx.stroke()
    ctx.move_to(px - 0.8 + 3 * math.sin(ang), py - 3 * math.cos(ang))
    ctx.line_to(tip[0] - 0.8 - 3 * math.sin(ang), tip[1] + 3 * math.cos(ang))
    ctx.set_source_rgba(1, 1, 1, 0.55)
    ctx.set_line_width(0.8)
    ctx.stroke()
    circle(ctx, *tip, 6)
    paint(ctx, ball(RED, *tip, 6))
    # housing: brass block on an iron foot, from y 40 to the box's bottom at 60
    rrect(ctx, px - 15, 40, 30, 15, 3)
    paint(ctx, lit(BRASS, px - 15, 40, px + 15, 56))
    rrect(ctx, px - 19, 54, 38, 6, 2)
    paint(ctx, lit(IRON, px - 19, 54, px + 19, 60))
    circle(ctx, px, py, 3.4)
    paint(ctx, ball(STEEL, px, py, 3.4), lw=1)
    ctx.rectangle(px - 4, 40.5, 8, 3)
    ctx.set_source_rgb(*OUT)
    ctx.fill()
    for x in (px - 10, px + 10):
        rivet(ctx, x, 47.5, 1.3, BRASS)
    line(ctx, px - 12, 41.8, px + 12, 41.8, BRASS[0], 0.8, 0.8)


@picture("valve.png")
def valve(ctx, i, cw, ch):
    # the handwheel turns 15 degrees a frame; with four spokes frame 5 leads
    # back round to frame 0 (the game plays 5 down to 0)
    cx = cw / 2
    # pipe through the valve body
    ctx.rectangle(0, 36, cw, 10)
    paint(ctx, cyl_h(IRON, 36, 46))
    for x in (3, cw - 3):
        rrect(ctx, x - 2.5, 33.5, 5, 15, 1)
        paint(ctx, cyl_v(IRON, x - 2.5, x + 2.5), lw=1)
    # body and bonnet
    ellipse(ctx, cx, 40, 10, 8)
    paint(ctx, ball(BRASS, cx, 40, 10))
    rrect(ctx, cx - 3, 22, 6, 12, 1)
    paint(ctx, cyl_v(BRASS, cx - 3, cx + 3))
    # handwheel, face on
    wy, R = 19, 15
    rot = math.radians(15 * i)
    handwheel(ctx, cx, wy, R, 3.6, 4, rot, RED, ball(RED, cx, wy, R))
    # knurls on the rim, turning with it
    for k in range(12):
        a = rot + k * math.pi / 6
        circle(ctx, cx + (R - 1.8) * math.sin(a), wy - (R - 1.8) * math.cos(a), 0.7)
        ctx.set_source_rgba(0.3, 0, 0, 0.6)
        ctx.fill()
    circle(ctx, cx, wy, 3.4)
    paint(ctx, ball(BRASS, cx, wy, 3.4), lw=1)
    ctx.new_sub_path()
    ctx.arc(cx, wy, R - 1.8, math.pi * 1.0, math.pi * 1.45)
    ctx.set_source_rgba(1, 0.9, 0.85, 0.6)
    ctx.set_line_width(1)
    ctx.stroke()


@picture("crankwheel.png")
def crank_wheel(ctx, w, h):
    cx, cy, R = w / 2, h / 2, min(w, h) / 2 - 1.2
    handwheel(ctx, cx, cy, R, 4.5, 6, 0.0, IRON, lit(IRON, cx - R, cy - R, cx + R, cy + R))
    circle(ctx, cx, cy, 5)
    paint(ctx, ball(BRASS, cx, cy, 5))
    # the handle knob near the rim: it shows the wheel turning
    hx, hy = cx + (R - 2.5) * math.sin(0.8), cy - (R - 2.5) * math.cos(0.8)
    circle(ctx, hx, hy, 3.6)
    paint(ctx, ball(WOOD, hx, hy, 3.6))


@picture("crankbase.png")
def crank_base(ctx, w, h):
    cx = w / 2
    # a cast-iron stand; the wheel's axle sits 20 pixels above the centre
    ax = h / 2 - 20
    poly(ctx, [(cx - 4, ax), (cx + 4, ax), (cx + 8, h - 8), (cx - 8, h - 8)])
    paint(ctx, cyl_v(IRON, cx - 8, cx + 8))
    rrect(ctx, 1, h - 9, w - 2, 8, 2)
    paint(ctx, lit(IRON, 0, h - 9, w, h))
    for x in (4.5, w - 4.5):
        rivet(ctx, x, h - 5, 1.3, STEEL)
    circle(ctx, cx, ax, 6)
    paint(ctx, ball(IRON, cx, ax, 6))
    circle(ctx, cx, ax, 2.5)
    paint(ctx, ball(STEEL, cx, ax, 2.5), lw=1)


# --- button, plate, spring ------------------------------------------------------------

def floor_button(ctx, w, h, press):
    # bottoms of both pictures line up; the red cap sinks by `press`
    base_top = h - 22
    cx = w / 2
    cap_y = h - 44 + press
    rrect(ctx, cx - 5, cap_y + 8, 10, base_top - cap_y - 6, 1)
    paint(ctx, cyl_v(STEEL, cx - 5, cx + 5))
    ctx.move_to(cx - 14, cap_y + 10)
    ctx.curve_to(cx - 14, cap_y - 1, cx + 14, cap_y - 1, cx + 14, cap_y + 10)
    ctx.close_path()
    paint(ctx, ball(RED, cx - 2, cap_y + 5, 14))
    rrect(ctx, cx - 15, cap_y + 9, 30, 4, 1.5)
    paint(ctx, lit(RED, cx - 15, cap_y + 9, cx + 15, cap_y + 13), lw=1.2)
    # housing
    poly(ctx, [(cx - 12, base_top), (cx + 12, base_top), (cx + 17, h - 6), (cx - 17, h - 6)])
    paint(ctx, lit(BRASS, cx - 17, base_top, cx + 17, h))
    rrect(ctx, 1, h - 7, w - 2, 6, 2)
    paint(ctx, lit(IRON, 0, h - 7, w, h))
    for x in (cx - 9, cx + 9):
        rivet(ctx, x, base_top + 7, 1.3, BRASS)
    rrect(ctx, cx - 13, base_top - 2, 26, 4, 1.5)
    paint(ctx, lit(IRON, cx - 13, base_top - 2, cx + 13, base_top + 2), lw=1.2)


@picture("buttonOFF.png")
def button_off(ctx, w, h):
    floor_button(ctx, w, h, 0)


@picture("buttonON.png")
def button_on(ctx, w, h):
    floor_button(ctx, w, h, 1)


def pressure_plate(ctx, w, h, raised):
    # both pictures end on the same line; the plate rides `raised` pixels up
    bottom = h
    frame_top = bottom - 14
    top = frame_top - 4 - raised
    # bellows between frame and plate
    if raised > 0:
        n = 4
        for k in range(n):
            y0 = top + 5 + k * (frame_top - top - 5) / n
            y1 = top + 5 + (k + 1) * (frame_top - top - 5) / n
            inset = 8 if k % 2 == 0 else 11
            poly(ctx, [(inset, y0), (w - inset, y0), (w - (19 - inset), y1), (19 - inset, y1)])
            paint(ctx, flat(((0.4, 0.33, 0.3), (0.25, 0.2, 0.18), (0.1, 0.08, 0.07)), 0, y0, w, y1), lw=1)
    rrect(ctx, 2, frame_top, w - 4, 14, 2.5)
    paint(ctx, lit(IRON, 2, frame_top, w - 2, bottom + 10))
    for x in (8, w - 8):
        rivet(ctx, x, frame_top + 7, 1.5, STEEL)
    poly(ctx, [(20, frame_top + 4), (w - 20, frame_top + 4), (w - 22, frame_top + 10), (22, frame_top + 10)])
    ctx.set_source_rgb(0.08, 0.08, 0.1)
    ctx.fill()
    rrect(ctx, 3, top, w - 6, 7, 2)
    paint(ctx, lit(BRASS, 3, top, w - 3, top + 14))
    for x in range(10, w - 6, 10):
        line(ctx, x, top + 2, x + 3, top + 5, BRASS[2], 1, 0.6)
    line(ctx, 5, top + 1.6, w - 6, top + 1.6, BRASS[0], 0.9, 0.8)


@picture("plateOFF.png")
def plate_off(ctx, w, h):
    pressure_plate(ctx, w, h, h - 22)


@picture("plateON.png")
def plate_on(ctx, w, h):
    pressure_plate(ctx, w, h, h - 22)


@picture("spring.png")
def spring(ctx, w, h):
    # it stands on its foot: the game squashes it toward the bottom edge
    cx = w / 2
    foot_top = h - 6
    top = 6
    turns = 6
    coil_w = w / 2 - 4
    pitch = (foot_top - top - 6) / turns
    def coil(front):
        for k in range(turns):
            y0 = top + 6 + k * pitch
            if front:
                ctx.move_to(cx - coil_w, y0 + pitch * 0.5)
                ctx.curve_to(cx - coil_w * 0.5, y0 + pitch * 1.1, cx + coil_w * 0.5, y0 + pitch * 1.1,
                             cx + coil_w, y0 + pitch)
            else:
                ctx.move_to(cx + coil_w, y0)
                ctx.curve_to(cx + coil_w * 0.5, y0 - pitch * 0.35, cx - coil_w * 0.5, y0 - pitch * 0.05,
                             cx - coil_w, y0 + pitch * 0.5)
    coil(False)
    ctx.set_source_rgb(*OUT)
    ctx.set_line_width(4.2)
    ctx.stroke()
    coil(False)
    ctx.set_source_rgb(*STEEL[2])
    ctx.set_line_width(2.2)
    ctx.stroke()
    coil(True)
    ctx.set_source_rgb(*OUT)
    ctx.set_line_width(4.6)
    ctx.stroke()
    coil(True)
    ctx.set_source(cyl_v(STEEL, cx - coil_w, cx + coil_w))
    ctx.set_line_width(2.8)
    ctx.stroke()
    rrect(ctx, 1, foot_top, w - 2, 5.5, 2)
    paint(ctx, lit(IRON, 0, foot_top, w, h))
    rrect(ctx, 2, top, w - 4, 6, 2)
    paint(ctx, lit(RED, 2, top, w - 2, top + 8))
    line(ctx, 4, top + 1.5, w - 5, top + 1.5, RED[0], 0.9, 0.8)


# --- pistons, weights, chain, wheel, door ------------------------------------------------

@picture("pistonB.png")
def piston_base(ctx, w, h):
    cx = w / 2
    rrect(ctx, 2, 8, w - 4, h - 16, 2)
    paint(ctx, cyl_v(IRON, 2, w - 2))
    for y in range(20, h - 14, 24):
        rrect(ctx, 1, y, w - 2, 4, 1.5)
        paint(ctx, cyl_v(BRASS, 1, w - 1), lw=1)
    rrect(ctx, 0.8, 1, w - 1.6, 9, 2)
    paint(ctx, cyl_v(BRASS, 1, w - 1))
    rrect(ctx, 0.8, h - 10, w - 1.6, 9, 2)
    paint(ctx, cyl_v(IRON, 1, w - 1))
    for y in (5.5, h - 5.5):
        rivet(ctx, 4, y, 1.1, STEEL)
        rivet(ctx, w - 4, y, 1.1, STEEL)


@picture("pistonT.png")
def piston_top(ctx, w, h):
    cx = w / 2
    rrect(ctx, cx - 3.5, 6, 7, h - 7, 1)
    paint(ctx, cyl_v(STEEL, cx - 3.5, cx + 3.5))
    rrect(ctx, 0.8, 0.8, w - 1.6, 7, 2)
    paint(ctx, lit(IRON, 0, 0, w, 10))
    line(ctx, 2.5, 2, w - 3, 2, IRON[0], 0.8, 0.8)
    rrect(ctx, cx - 5, 7, 10, 4, 1)
    paint(ctx, cyl_v(BRASS, cx - 5, cx + 5), lw=1)


def clock_weight(ctx, w, h):
    # a tall brass clock weight on a hook; the mouse stands 10 pixels down
    cx = w / 2
    circle(ctx, cx, 4.5, 3.3)
    ctx.set_source_rgb(*OUT)
    ctx.set_line_width(3)
    ctx.stroke()
    circle(ctx, cx, 4.5, 3.3)
    ctx.set_source_rgb(*STEEL[1])
    ctx.set_line_width(1.4)
    ctx.stroke()
    body_top, body_bot = 10, h - 10
    rrect(ctx, 2, body_top, w - 4, body_bot - body_top, 3)
    paint(ctx, cyl_v(BRASS, 2, w - 2))
    for y in (body_top + 5, body_bot - 6):
        rrect(ctx, 1, y - 2.5, w - 2, 5, 2)
        paint(ctx, cyl_v(BRASS, 1, w - 1), lw=1.1)
    line(ctx, cx, body_top + 12, cx, body_bot - 12, BRASS[2], 1, 0.35)
    poly(ctx, [(5, body_bot), (w - 5, body_bot), (cx, h - 1)])
    paint(ctx, cyl_v(BRASS, 5, w - 5))
    rrect(ctx, 3, body_top - 1, w - 6, 4, 1.5)
    paint(ctx, cyl_v(IRON, 3, w - 3), lw=1.1)


@picture("weightL.png", "weightM.png", "weightS.png")
def weights(ctx, w, h):
    clock_weight(ctx, w, h)


@picture("chain.png")
def chain(ctx, w, h):
    # one link face on, half links edge on above and below: the links drawn
    # 30 pixels apart overlap into a continuous chain
    cx = w / 2
    for y0, y1 in ((-6, 6), (h - 6, h + 6)):
        rrect(ctx, cx - 1.6, y0, 3.2, y1 - y0, 1.6)
        paint(ctx, cyl_v(IRON, cx - 2, cx + 2), lw=1.1)
    rrect(ctx, 1.5, 3.5, w - 3, h - 7, (w - 3) / 2)
    rrect(ctx, 4.5, 7.5, w - 9, h - 15, (w - 9) / 2)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    paint(ctx, lit(STEEL, 0, 0, w, h * 0.6), lw=1.2)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)


@picture("wheel.png")
def wheel(ctx, w, h):
    cx, cy, R = w / 2, h / 2, min(w, h) / 2 - 1
    bezel(ctx, cx, cy, R, 3, IRON)
    for k in range(4):
        a = k * math.pi / 4
        ctx.move_to(cx - (R - 3) * math.cos(a), cy - (R - 3) * math.sin(a))
        ctx.line_to(cx + (R - 3) * math.cos(a), cy + (R - 3) * math.sin(a))
    ctx.set_source_rgb(*OUT)
    ctx.set_line_width(1.6)
    ctx.stroke()
    circle(ctx, cx, cy, 3)
    paint(ctx, ball(BRASS, cx, cy, 3), lw=1)


@picture("door.png")
def door(ctx, w, h):
    rrect(ctx, 1, 1, w - 2, h - 2, 2)
    paint(ctx, lit(IRON, 0, 0, w * 1.5, h * 0.6))
    for y in (10, h / 2, h - 10):
        rrect(ctx, 0.8, y - 3.5, w - 1.6, 7, 1)
        paint(ctx, cyl_h(RUST, y - 3.5, y + 3.5), lw=1.1)
        for x in (4.5, w / 2, w - 4.5):
            rivet(ctx, x, y, 1.2, STEEL)
    for x in (w / 3, 2 * w / 3):
        line(ctx, x, 16, x, h - 16, OUT, 1, 0.5)
        line(ctx, x + 1, 16, x + 1, h - 16, IRON[0], 0.7, 0.35)


# --- cart, shovel, coal, furnace, boiler, tank, fan ---------------------------------------

@picture("cart.png")
def cart(ctx, w, h):
    # an open tub: coal drawn behind shows over its rim
    rim, floor_y = 3, h - 16
    for wx in (24, w - 24):
        circle(ctx, wx, h - 9, 8)
        paint(ctx, lit(IRON, wx - 8, h - 17, wx + 8, h - 1))
        circle(ctx, wx, h - 9, 3)
        paint(ctx, ball(STEEL, wx, h - 9, 3), lw=1)
    poly(ctx, [(2, rim), (w - 2, rim), (w - 10, floor_y), (10, floor_y)])
    paint(ctx, lit(RUST, 0, rim, w * 0.6, floor_y * 2.5))
    for x in range(16, w - 10, 20):
        line(ctx, x, rim + 5, x + (0 if x < w / 2 else 0), floor_y - 3, OUT, 1, 0.35)
    rrect(ctx, 0.8, rim - 2, w - 1.6, 6, 2)
    paint(ctx, cyl_h(IRON, rim - 2, rim + 4))
    rrect(ctx, 9, floor_y - 5, w - 18, 5, 1.5)
    paint(ctx, cyl_h(IRON, floor_y - 5, floor_y), lw=1.1)
    for x in range(8, w - 4, 14):
        rivet(ctx, x, rim + 1, 1.2, STEEL)
    # tally plate
    rrect(ctx, w / 2 - 10, 13, 20, 10, 1.5)
    paint(ctx, lit(BRASS, w / 2 - 10, 13, w / 2 + 10, 23), lw=1.1)
    for x in (w / 2 - 6, w / 2, w / 2 + 6):
        line(ctx, x, 16, x, 20, BRASS[2], 1, 0.8)


@picture("coal.png")
def coal(ctx, w, h):
    r = rng(91)
    lumps = []
    for k in range(26):
        t = r.random()
        x = 5 + t * (w - 10)
        top = h - 3 - (h - 8) * math.sin(math.pi * t) ** 0.8
        y = r.uniform(top + 4, h - 4)
        lumps.append((y, x, r.uniform(3.5, 6.5), r.uniform(0, math.pi)))
    coalm = ((0.45, 0.48, 0.58), (0.16, 0.16, 0.2), (0.04, 0.04, 0.06))
    for (y, x, s, a) in sorted(lumps, key=lambda l: l[0]):
        pts = []
        for k in range(6):
            ang = a + k * math.pi / 3 + r.uniform(-0.3, 0.3)
            rr = s * r.uniform(0.7, 1.05)
            pts.append((x + rr * math.cos(ang), y + rr * math.sin(ang) * 0.85))
        poly(ctx, pts)
        paint(ctx, lit(coalm, x - s, y - s, x + s, y + s), lw=1.1)
        circle(ctx, x - s * 0.35, y - s * 0.35, 0.8)
        ctx.set_source_rgba(0.85, 0.9, 1, 0.7)
        ctx.fill()


@picture("shovel.png")
def shovel(ctx, i, cw, ch):
    # frame 0 full and upright, frame 3 tipped out and empty
    tilt = math.radians([0, 30, 65, 100][i])
    cx, pivot_y = cw / 2, 30
    # the bail it hangs from (the chain's last link ends just above)
    ctx.move_to(cx, 12)
    ctx.line_to(cx - 22, pivot_y)
    ctx.move_to(cx, 12)
    ctx.line_to(cx + 22, pivot_y)
    ctx.set_source_rgb(*OUT)
    ctx.set_line_width(3.6)
    ctx.stroke()
    ctx.move_to(cx, 12)
    ctx.line_to(cx - 22, pivot_y)
    ctx.move_to(cx, 12)
    ctx.line_to(cx + 22, pivot_y)
    ctx.set_source_rgb(*STEEL[1])
    ctx.set_line_width(1.8)
    ctx.stroke()
    circle(ctx, cx, 12, 3)
    paint(ctx, ball(IRON, cx, 12, 3), lw=1)
    ctx.save()
    ctx.translate(cx, pivot_y)
    ctx.rotate(tilt)
    # bucket below the pivot, open side up (and toward the right when tipped)
    if i < 3:
        r = rng(95 + i)
        coalm = ((0.45, 0.48, 0.58), (0.16, 0.16, 0.2), (0.04, 0.04, 0.06))
        n = [12, 8, 3][i]
        for k in range(n):
            x, y = r.uniform(-17, 17), r.uniform(-3, 4) - (4 if i == 0 else 0) + (k % 3)
            if i == 0:
                y -= 4 * math.cos(x / 17 * 1.4)
            s = r.uniform(3, 5)
            pts = [(x + s * math.cos(a), y + 0.8 * s * math.sin(a))
                   for a in [j * math.pi / 3 + r.uniform(-0.3, 0.3) for j in range(6)]]
            poly(ctx, pts)
            paint(ctx, lit(coalm, x - s, y - s, x + s, y + s), lw=1)
    ctx.move_to(-23, 0)
    ctx.line_to(23, 0)
    ctx.line_to(18, 30)
    ctx.curve_to(12, 38, -12, 38, -18, 30)
    ctx.close_path()
    ctx.restore()
    # lit from the upper left whatever the tilt
    paint(ctx, lit(RUST, cx - 30, pivot_y - 20, cx + 30, pivot_y + 50))
    ctx.save()
    ctx.translate(cx, pivot_y)
    ctx.rotate(tilt)
    rrect(ctx, -25, -3, 50, 6, 2)
    ctx.restore()
    paint(ctx, cyl_h(IRON, pivot_y - 12, pivot_y + 12))
    ctx.save()
    ctx.translate(cx, pivot_y)
    ctx.rotate(tilt)
    for x in (-14, 0, 14):
        ctx.move_to(x * 0.9, 6)
        ctx.line_to(x * 0.75, 30)
    ctx.restore()
    ctx.set_source_rgba(*OUT, 0.35)
    ctx.set_line_width(1)
    ctx.stroke()
    for s in (-1, 1):
        circle(ctx, cx + s * 22, pivot_y, 2.6)
        paint(ctx, ball(BRASS, cx + s * 22, pivot_y, 2.6), lw=1)


@picture("furnace.png")
def furnace(ctx, w, h):
    cx, cy = w / 2, h / 2
    # chimney collar
    rrect(ctx, cx - 9, 1, 18, 16, 2)
    paint(ctx, cyl_v(IRON, cx - 9, cx + 9))
    rrect(ctx, cx - 11, 1, 22, 5, 2)
    paint(ctx, cyl_v(IRON, cx - 11, cx + 11), lw=1.2)
    # body: a rounded cast-iron stove
    rrect(ctx, 4, 15, w - 8, h - 24, 10)
    paint(ctx, cyl_v(IRON, 4, w - 4))
    rrect(ctx, 2, 13, w - 4, 7, 3)
    paint(ctx, cyl_v(BRASS, 2, w - 2), lw=1.2)
    # firebox door frame where the flames rise (8 to 22 pixels below centre)
    fx0, fy0, fx1, fy1 = cx - 14, cy + 2, cx + 14, cy + 26
    rrect(ctx, fx0 - 3, fy0 - 3, fx1 - fx0 + 6, fy1 - fy0 + 6, 5)
    paint(ctx, lit(BRASS, fx0, fy0, fx1, fy1))
    rrect(ctx, fx0, fy0, fx1 - fx0, fy1 - fy0, 4)
    g = cairo.RadialGradient(cx, fy1 - 4, 1, cx, fy1 - 4, 20)
    g.add_color_stop_rgb(0, 0.9, 0.35, 0.05)
    g.add_color_stop_rgb(0.5, 0.35, 0.08, 0.02)
    g.add_color_stop_rgb(1, 0.06, 0.03, 0.03)
    paint(ctx, g)
    for x in range(int(fx0) + 5, int(fx1) - 2, 5):  # grate bars
        line(ctx, x, fy0 + 1, x, fy1 - 1, OUT, 1.8)
        line(ctx, x - 0.6, fy0 + 1, x - 0.6, fy1 - 1, IRON[0], 0.6, 0.5)
    # vents above the door
    for x in range(int(cx) - 12, int(cx) + 13, 6):
        rrect(ctx, x - 1.5, 24, 3, 12, 1.5)
        ctx.set_source_rgb(0.06, 0.05, 0.06)
        ctx.fill()
    rrect(ctx, 3, h - 10, w - 6, 9, 2)
    paint(ctx, lit(IRON, 3, h - 10, w - 3, h))
    for x in (9, w - 9):
        rivet(ctx, x, h - 5.5, 1.4, STEEL)
        rivet(ctx, x, 28, 1.4, STEEL)


@picture("boiler.png")
def boiler(ctx, w, h):
    cx, cy = w / 2, h / 2
    # feet
    for x in (7, w - 7):
        rrect(ctx, x - 4, h - 10, 8, 9, 1.5)
        paint(ctx, lit(IRON, x - 4, h - 10, x + 4, h))
    # copper shell with a domed top
    ctx.move_to(3, 16)
    ctx.curve_to(3, 3, w - 3, 3, w - 3, 16)
    ctx.line_to(w - 3, h - 8)
    ctx.line_to(3, h - 8)
    ctx.close_path()
    paint(ctx, cyl_v(COPPER, 3, w - 3))
    for y in (16, 46, h - 14):
        rrect(ctx, 2, y - 2.5, w - 4, 5, 1.5)
        paint(ctx, cyl_v(BRASS, 2, w - 2), lw=1.1)
        for x in range(7, w - 4, 7):
            circle(ctx, x, y, 0.8)
            ctx.set_source_rgba(*OUT, 0.6)
            ctx.fill()
    # safety valve on the dome
    rrect(ctx, cx + 3, 0.8, 6, 6, 1)
    paint(ctx, cyl_v(BRASS, cx + 3, cx + 9), lw=1)
    # the gauge glass (the game lays its level bar over x 12..16, y 21.5..41.5)
    rrect(ctx, 11.5, 20, 6, 23, 1.5)
    paint(ctx, cyl_v(BRASS, 11.5, 17.5), lw=1.1)
    ctx.rectangle(13, 23, 3, 17)
    g = cairo.LinearGradient(13, 0, 16, 0)
    g.add_color_stop_rgb(0, *WATER[0])
    g.add_color_stop_rgb(1, *WATER[2])
    ctx.set_source(g)
    ctx.fill()
    # pressure dial
    circle(ctx, cx + 7, 32, 6)
    paint(ctx, lit(BRASS, cx + 1, 26, cx + 13, 38), lw=1.2)
    circle(ctx, cx + 7, 32, 4)
    ctx.set_source_rgb(0.95, 0.92, 0.82)
    ctx.fill()
    line(ctx, cx + 7, 32, cx + 9.5, 29.5, RED[1], 0.9)
    # fire door
    rrect(ctx, cx - 8, 54, 16, 12, 2)
    paint(ctx, lit(IRON, cx - 8, 54, cx + 8, 66), lw=1.2)
    circle(ctx, cx + 4, 60, 1.2)
    ctx.set_source_rgb(*BRASS[0])
    ctx.fill()


@picture("tank.png")
def tank(ctx, w, h):
    cx = w / 2
    x0, x1, top, bot = cx - 30, cx + 30, 5, h - 7
    # pipes out of either side
    for s in (-1, 1):
        y = 60 if s < 0 else 30
        ctx.rectangle(cx + s * 30 - (15 if s < 0 else 0), y - 4, 15, 8)
        paint(ctx, cyl_h(COPPER, y - 4, y + 4), lw=1.2)
        rrect(ctx, cx + s * 43 - 2.5, y - 6, 5, 12, 1)
        paint(ctx, cyl_h(COPPER, y - 6, y + 6), lw=1.1)
    # legs
    for x in (x0 + 6, x1 - 6):
        rrect(ctx, x - 3.5, bot - 4, 7, h - bot + 3, 1)
        paint(ctx, cyl_v(IRON, x - 3.5, x + 3.5), lw=1.2)
    ctx.move_to(x0, top + 12)
    ctx.curve_to(x0, top - 3, x1, top - 3, x1, top + 12)
    ctx.line_to(x1, bot - 6)
    ctx.curve_to(x1, bot + 2, x0, bot + 2, x0, bot - 6)
    ctx.close_path()
    paint(ctx, cyl_v(IRON, x0, x1))
    for y in (top + 13, cx + 2, bot - 10):
        rrect(ctx, x0 - 1, y - 2.5, 62, 5, 1.5)
        paint(ctx, cyl_v(BRASS, x0 - 1, x1 + 1), lw=1.1)
        for x in range(int(x0) + 5, int(x1) - 2, 8):
            rivet(ctx, x, y, 0.9, BRASS)
    # a pressure plate with a dial
    circle(ctx, cx, 30, 7)
    paint(ctx, lit(BRASS, cx - 7, 23, cx + 7, 37), lw=1.2)
    circle(ctx, cx, 30, 5)
    ctx.set_source_rgb(0.95, 0.92, 0.82)
    ctx.fill()
    line(ctx, cx, 30, cx - 2.5, 27, RED[1], 1)
    # valve wheel on top
    rrect(ctx, cx - 2, 0, 4, 6, 1)
    paint(ctx, cyl_v(BRASS, cx - 2, cx + 2), lw=1)
    ellipse(ctx, cx, 1.8, 7, 1.6)
    paint(ctx, lit(RED, cx - 7, 0, cx + 7, 4), lw=1)


@picture("turbine.png")
def turbine(ctx, w, h):
    cx = w / 2
    # a fan housing set in the floor, blowing upward through its top grille
    rrect(ctx, 2, 8, w - 4, h - 10, 4)
    paint(ctx, cyl_v(IRON, 2, w - 2))
    rrect(ctx, 0.8, 3, w - 1.6, 8, 2.5)
    paint(ctx, cyl_v(BRASS, 1, w - 1))
    for x in range(6, w - 4, 5):
        line(ctx, x, 4.5, x, 9.5, OUT, 1.4)
    # the fan face on the front
    fy, R = 32, 13
    circle(ctx, cx, fy, R)
    paint(ctx, lit(BRASS, cx - R, fy - R, cx + R, fy + R))
    circle(ctx, cx, fy, R - 2.5)
    ctx.set_source_rgb(0.06, 0.06, 0.08)
    ctx.fill()
    for k in range(5):
        a = k * 2 * math.pi / 5
        ctx.save()
        ctx.translate(cx, fy)
        ctx.rotate(a)
        ctx.move_to(0, 0)
        ctx.curve_to(4, -3, 5, -8, 1.5, -10)
        ctx.curve_to(-1, -8, -1.5, -4, 0, 0)
        ctx.close_path()
        ctx.restore()
    paint(ctx, lit(STEEL, cx - R, fy - R, cx + R, fy + R), lw=0.9)
    circle(ctx, cx, fy, 2.5)
    paint(ctx, ball(BRASS, cx, fy, 2.5), lw=1)
    for k in range(3):
        y = fy - 6 + k * 6
        ctx.move_to(cx - R + 2, y)
        ctx.line_to(cx + R - 2, y)
    ctx.set_source_rgba(0.7, 0.7, 0.75, 0.35)
    ctx.set_line_width(0.8)
    ctx.stroke()
    for x in (6, w - 6):
        rivet(ctx, x, 16, 1.2, STEEL)
        rivet(ctx, x, h - 6, 1.2, STEEL)


@picture("lift.png")
def lift(ctx, w, h):
    deck = 10
    # truss under the deck
    ctx.rectangle(6, h - 7, w - 12, 5)
    paint(ctx, cyl_h(RUST, h - 7, h - 2), lw=1.2)
    n = 14
    for k in range(n):
        x0 = 8 + k * (w - 16) / n
        x1 = 8 + (k + 1) * (w - 16) / n
        pts = [(x0, deck), (x1, h - 5)] if k % 2 == 0 else [(x0, h - 5), (x1, deck)]
        for col, lw in ((OUT, 4.2), (RUST[1], 2.2)):
            ctx.move_to(*pts[0])
            ctx.line_to(*pts[1])
            ctx.set_source_rgb(*col)
            ctx.set_line_width(lw)
            ctx.stroke()
    for x in (6, w - 6):
        rrect(ctx, x - 4, deck, 8, h - deck - 1, 1)
        paint(ctx, cyl_v(RUST, x - 4, x + 4), lw=1.2)
    rrect(ctx, 0.8, 0.8, w - 1.6, deck, 2)
    paint(ctx, cyl_h(IRON, 0, deck + 1))
    for x in range(0, w, 16):
        line(ctx, x + 8, 2.5, x + 8, deck - 1.5, OUT, 0.8, 0.5)
    line(ctx, 2.5, 2, w - 3, 2, (0.85, 0.9, 1), 0.8, 0.5)
    for x in range(12, w - 6, 24):
        rivet(ctx, x, deck - 3, 1.1, STEEL)
    # hazard stripes on the ends
    for x0 in (1.5, w - 21.5):
        ctx.save()
        ctx.rectangle(x0, 1.5, 20, deck - 2)
        ctx.clip()
        for k in range(-2, 6):
            ctx.move_to(x0 + k * 6, deck)
            ctx.line_to(x0 + k * 6 + 8, 0)
        ctx.set_source_rgba(0.95, 0.75, 0.15, 0.8)
        ctx.set_line_width(2.5)
        ctx.stroke()
        ctx.restore()


# --- glass and water pipes ------------------------------------------------------------------

def glass_pipe(ctx, w, h, water):
    horiz = w > h
    L = w if horiz else h
    t = h if horiz else w
    ctx.save()
    if not horiz:
        # draw it lying down, then stand it up; the light stays upper left
        ctx.translate(w, 0)
        ctx.rotate(math.pi / 2)
    ctx.rectangle(0, 1.8, L, t - 3.6)
    if water:
        g = cairo.LinearGradient(0, 0, 0, t)
        g.add_color_stop_rgba(0, *WATER[0], 0.85)
        g.add_color_stop_rgba(0.5, *WATER[1], 0.8)
        g.add_color_stop_rgba(1, *WATER[2], 0.9)
    else:
        g = cairo.LinearGradient(0, 0, 0, t)
        g.add_color_stop_rgba(0, 0.85, 0.95, 1, 0.35)
        g.add_color_stop_rgba(0.5, 0.6, 0.75, 0.85, 0.12)
        g.add_color_stop_rgba(1, 0.3, 0.4, 0.5, 0.35)
    if not horiz:
        # the rotated pipe's "top" faces right: flip its shading to the left
        g = cairo.LinearGradient(0, t, 0, 0)
        if water:
            g.add_color_stop_rgba(0, *WATER[0], 0.85)
            g.add_color_stop_rgba(0.5, *WATER[1], 0.8)
            g.add_color_stop_rgba(1, *WATER[2], 0.9)
        else:
            g.add_color_stop_rgba(0, 0.85, 0.95, 1, 0.35)
            g.add_color_stop_rgba(0.5, 0.6, 0.75, 0.85, 0.12)
            g.add_color_stop_rgba(1, 0.3, 0.4, 0.5, 0.35)
    ctx.set_source(g)
    ctx.fill()
    hl = 3.0 if horiz else t - 3.0
    line(ctx, 5, hl, L - 5, hl, (1, 1, 1), 1, 0.75)
    if water:
        r = rng(int(L))
        for k in range(int(L / 14)):
            circle(ctx, r.uniform(5, L - 5), r.uniform(2.5, t - 2.5), r.uniform(0.5, 1.1))
            ctx.set_source_rgba(1, 1, 1, 0.6)
            ctx.fill()
    for y in (1.6, t - 1.6):
        line(ctx, 0, y, L, y, OUT, 1.2, 0.8)
    for x in (0, L - 4):
        ctx.rectangle(x, 0, 4, t)
        paint(ctx, cyl_h(BRASS, 0, t) if horiz else cyl_h(BRASS, t, 0), lw=1)
    ctx.restore()


@picture("clearpipeH.png", "clearpipeV.png")
def clear_pipe(ctx, w, h):
    glass_pipe(ctx, w, h, False)


@picture("waterpipeH.png", "waterpipeV.png")
def water_pipe(ctx, w, h):
    glass_pipe(ctx, w, h, True)


# --- the collectable token -------------------------------------------------------------------

@picture("collector.png")
def collector(ctx, w, h):
    # a golden cog-coin; the game spins it by squeezing it sideways
    cx, cy = w / 2, h / 2
    R = min(w, h) / 2 - 1
    gear_path(ctx, cx, cy, R, R - 2.5, 12)
    gold = ((1.0, 0.96, 0.65), (0.98, 0.75, 0.18), (0.55, 0.32, 0.04))
    paint(ctx, lit(gold, cx - R, cy - R, cx + R, cy + R), lw=1.2)
    circle(ctx, cx, cy, R - 5)
    ctx.set_source(lit(gold, cx + R, cy + R, cx - R, cy - R))
    ctx.fill()
    # a mouse's head stamped in the middle
    circle(ctx, cx, cy + 1, 3.3)
    for s in (-1, 1):
        circle(ctx, cx + s * 3, cy - 2.3, 2.2)
    ctx.set_source_rgb(*gold[2])
    ctx.fill()
    gloss(ctx, cx - 4, cy - 4.5, 3, 1.5, 0.6)
