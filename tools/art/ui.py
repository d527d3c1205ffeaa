"""Menu pictures (buttons, title, logo) and the glow particle."""

import math

import cairo

from registry import picture
from style import (OUT, LW, BRASS, IRON, COPPER, lit, flat, cyl_h, ball, rrect, circle,
                   paint, rivet, gear_path, mix, ellipse, line)

TITLE_FACE = "Old Standard TT"  # from Debian's fonts-oldstandard, the game's display face too


def menu_button(ctx, w, h, pressed):
    # the panel behind the menu is dark grey; the corners take that colour
    ctx.set_source_rgb(0.13, 0.13, 0.15)
    ctx.paint()
    rrect(ctx, 0.75, 0.75, w - 1.5, h - 1.5, 3.5)
    ctx.set_source(lit(BRASS, 0, 0, w * 0.25, h * 3) if not pressed
                   else lit((BRASS[1], BRASS[2], BRASS[2]), 0, 0, w * 0.25, h * 3))
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUT)
    ctx.set_line_width(1.2)
    ctx.stroke()
    inset = (mix(IRON[1], (0.1, 0.1, 0.13), 0.4), mix(IRON[2], (0.1, 0.1, 0.13), 0.2), (0.05, 0.05, 0.07))
    rrect(ctx, 2.5, 2.5, w - 5, h - 5, 2)
    if pressed:
        g = cairo.LinearGradient(0, 2, 0, h - 2)
        g.add_color_stop_rgb(0, 0.03, 0.03, 0.05)
        g.add_color_stop_rgb(0.4, *inset[2])
        g.add_color_stop_rgb(1, *inset[1])
    else:
        g = cairo.LinearGradient(0, 2, 0, h - 2)
        g.add_color_stop_rgb(0, *mix(inset[0], (0.4, 0.42, 0.5), 0.3))
        g.add_color_stop_rgb(0.5, *inset[1])
        g.add_color_stop_rgb(1, *inset[2])
    ctx.set_source(g)
    ctx.fill()
    for x in (5.5, w - 5.5):
        rivet(ctx, x, h / 2, 1.2, BRASS)


@picture("button1.png")
def button1(ctx, w, h):
    menu_button(ctx, w, h, False)


@picture("button2.png")
def button2(ctx, w, h):
    menu_button(ctx, w, h, True)


@picture("particle.png")
def particle(ctx, w, h):
    # white, so the game's tint colours it; the falloff is smooth to the rim
    cx, cy, r = w / 2, h / 2, w / 2
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    for k in range(0, 11):
        t = k / 10
        g.add_color_stop_rgba(t, 1, 1, 1, math.exp(-4.2 * t * t) * (1 - t) ** 0.6)
    ctx.set_source(g)
    ctx.rectangle(0, 0, w, h)
    ctx.fill()


def text_path(ctx, text, size, face, weight=cairo.FONT_WEIGHT_BOLD):
    ctx.select_font_face(face, cairo.FONT_SLANT_NORMAL, weight)
    ctx.set_font_size(size)
    return ctx.text_extents(text)


@picture("title.png")
def title(ctx, w, h):
    # a cog behind the word, the word in brass with the dark outline
    cx, cy = w / 2, h / 2 + 1
    gear_path(ctx, cx, cy, 25, 21.5, 16)
    circle(ctx, cx, cy, 12)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.set_source(lit(((0.45, 0.32, 0.22), (0.28, 0.18, 0.12), (0.12, 0.07, 0.05)), cx - 25, cy - 25, cx + 25, cy + 25))
    ctx.fill_preserve()
    ctx.set_source_rgba(*OUT, 1)
    ctx.set_line_width(LW)
    ctx.stroke()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    # steam curls on either side of the cog
    for s in (-1, 1):
        for k, (dx, dy, r) in enumerate(((34, -12, 5), (43, -16, 4), (50, -13, 3))):
            circle(ctx, cx + s * dx, cy + dy, r)
            ctx.set_source_rgba(0.85, 0.88, 0.95, 0.35 - 0.08 * k)
            ctx.fill()
    text = "Tamsket"
    ext = text_path(ctx, text, 29, TITLE_FACE)
    tx = (w - ext.width) / 2 - ext.x_bearing
    ty = cy - ext.height / 2 - ext.y_bearing
    ctx.move_to(tx + 1.5, ty + 1.5)
    ctx.text_path(text)
    ctx.set_source_rgba(0, 0, 0, 0.6)
    ctx.fill()
    ctx.move_to(tx, ty)
    ctx.text_path(text)
    path = ctx.copy_path()
    ctx.set_source_rgb(*OUT)
    ctx.set_line_width(3)
    ctx.stroke()
    ctx.append_path(path)
    g = cairo.LinearGradient(0, ty + ext.y_bearing, 0, ty)
    g.add_color_stop_rgb(0, 1.0, 0.95, 0.7)
    g.add_color_stop_rgb(0.45, 0.95, 0.72, 0.3)
    g.add_color_stop_rgb(0.55, 0.72, 0.48, 0.16)
    g.add_color_stop_rgb(1, 0.9, 0.66, 0.28)
    ctx.set_source(g)
    ctx.fill()


@picture("logo.png")
def logo(ctx, w, h):
    # a brass-framed name plate over a dark band; the game writes the maker's address on the band,
    # from 19 pixels down to below the picture's edge and nearly its whole width, so the band has
    # no brass edge for the letters to cross
    rrect(ctx, 0.5, 0.5, w - 1, h - 0.5, 4)
    ctx.set_source_rgba(0.1, 0.09, 0.1, 0.78)
    ctx.fill()
    rrect(ctx, 0.75, 0.75, w - 1.5, 17.5, 4)
    ctx.set_source(lit(BRASS, 0, 0, w * 0.3, h * 2))
    ctx.set_line_width(1.5)
    ctx.stroke()
    # a little cog with a mouse's head in it
    cx, cy = 9.5, 9.5
    gear_path(ctx, cx, cy, 7, 5.6, 9)
    paint(ctx, ball(BRASS, cx, cy, 7), lw=1)
    circle(ctx, cx, cy + 0.5, 3.2)
    ctx.set_source_rgb(0.35, 0.3, 0.3)
    ctx.fill()
    for ex in (-2.6, 2.6):
        circle(ctx, cx + ex, cy - 2.3, 1.7)
        ctx.set_source_rgb(0.9, 0.55, 0.6)
        ctx.fill()
    ctx.select_font_face(TITLE_FACE, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(12)
    ctx.move_to(22, 13.5)
    ctx.text_path("Tamsket")
    ctx.set_source_rgb(*BRASS[0])
    ctx.fill()
