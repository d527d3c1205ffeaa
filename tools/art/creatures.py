"""The mouse, the owl and the cheese.

The mouse and the owl are drawn facing right in right-handed coordinates;
the left-facing pictures mirror the geometry but not the light, which
stays upper left: every gradient here takes the facing f (+1 right, -1 left)
and puts its highlight on the side that is upper left on screen."""

import math

import cairo

from registry import picture
from style import OUT, LW, mix, circle, ellipse, rng, poly, paint

FUR = ((0.78, 0.7, 0.63), (0.58, 0.5, 0.45), (0.3, 0.25, 0.23))
FUR_FAR = tuple(mix(c, (0.1, 0.08, 0.1), 0.35) for c in FUR)
BELLY = (0.9, 0.85, 0.78)
PINK = ((1.0, 0.78, 0.8), (0.95, 0.58, 0.65), (0.66, 0.32, 0.4))
TAIL = ((0.88, 0.7, 0.7), (0.72, 0.55, 0.56), (0.42, 0.3, 0.32))


def ball_f(mat, cx, cy, r, f):
    g = cairo.RadialGradient(cx - 0.38 * r * f, cy - 0.42 * r, 0.05 * r, cx, cy, r * 1.05)
    g.add_color_stop_rgb(0.0, *mix(mat[0], (1, 1, 1), 0.25))
    g.add_color_stop_rgb(0.35, *mat[0])
    g.add_color_stop_rgb(0.75, *mat[1])
    g.add_color_stop_rgb(1.0, *mat[2])
    return g


def fill_out(ctx, src, lw=LW):
    ctx.set_source(src)
    ctx.fill_preserve()
    ctx.set_source_rgb(*OUT)
    ctx.set_line_width(lw)
    ctx.stroke()


# --- the mouse ---------------------------------------------------------------

def mouse(ctx, f, bx, pose):
    """Draw the mouse with its body's centre line at cell x bx (as seen on
    screen), facing f. pose: see walk_pose / jump_pose."""
    ctx.save()
    if f < 0:
        ctx.translate(50, 0)
        ctx.scale(-1, 1)
        bx = 50 - bx
    by = 35 + pose.get("bob", 0)
    tilt = pose.get("tilt", 0.0)
    sq = pose.get("squash", 1.0)

    # tail: a long tapering curve from the rump
    tx0, ty0 = bx - 13, by + 2
    pts = pose["tail"]
    c1, c2, end = [(bx + px, by + py) for (px, py) in pts]
    ctx.move_to(tx0, ty0)
    ctx.curve_to(*c1, *c2, *end)
    path = ctx.copy_path()
    ctx.set_source_rgb(*OUT)
    ctx.set_line_width(3.2)
    ctx.stroke()
    ctx.append_path(path)
    ctx.set_source_rgb(*TAIL[1])
    ctx.set_line_width(1.6)
    ctx.stroke()
    ctx.append_path(path)
    ctx.set_source_rgba(*TAIL[0], 0.8)
    ctx.set_line_width(0.6)
    ctx.save()
    ctx.translate(-0.3, -0.5)
    ctx.stroke()
    ctx.restore()
    ctx.new_path()

    def leg(hip, foot, far):
        fur = FUR_FAR if far else FUR
        ctx.move_to(*hip)
        ctx.line_to(*foot)
        ctx.set_source_rgb(*OUT)
        ctx.set_line_width(3.8)
        ctx.stroke()
        ctx.move_to(*hip)
        ctx.line_to(*foot)
        ctx.set_source_rgb(*fur[0 if not far else 1])
        ctx.set_line_width(2.0)
        ctx.stroke()
        ellipse(ctx, foot[0] + 1.6, foot[1] - 0.2, 3.0, 1.5)
        fill_out(ctx, ball_f(PINK if not far else tuple(mix(c, (0.2, 0.1, 0.1), 0.3) for c in PINK),
                             foot[0] + 1.6, foot[1], 3, 1), 1.0)

    hind, front = pose["hind"], pose["front"]
    hip_h = (bx - 7, by + 3)
    hip_f = (bx + 3, by + 4)
    # far legs, a little behind and darker
    leg((hip_h[0] + 2, hip_h[1]), (bx + hind[2], by + hind[3]), True)
    leg((hip_f[0] + 2, hip_f[1]), (bx + front[2], by + front[3]), True)

    ctx.save()
    ctx.translate(bx, by)
    ctx.rotate(tilt)
    ctx.translate(-bx, -by)
    # body: a pear, fuller at the rump
    ctx.save()
    ctx.translate(bx - 3, by)
    ctx.scale(1.0 / sq, sq)
    ctx.move_to(-12, 1)
    ctx.curve_to(-12, -7, -4, -10, 3, -8.5)
    ctx.curve_to(9, -7, 11, -2, 10, 2)
    ctx.curve_to(9, 7, 3, 8.5, -3, 8.5)
    ctx.curve_to(-9, 8.5, -12, 6, -12, 1)
    ctx.close_path()
    ctx.restore()
    fill_out(ctx, ball_f(FUR, bx - 4, by - 1, 13, f))
    # belly
    ellipse(ctx, bx + 2, by + 4 * sq, 6.5, 3.6 * sq, -0.2)
    ctx.set_source_rgba(*BELLY, 0.8)
    ctx.fill()
    # far ear behind the head
    hx, hy = bx + 5, by - 10 + pose.get("head_dy", 0)
    ear_t = pose.get("ear", 0.0)
    ear_far = (hx + 4 + ear_t, hy - 9)
    circle(ctx, *ear_far, 4.8)
    fill_out(ctx, ball_f(FUR_FAR, *ear_far, 4.8, f))
    circle(ctx, ear_far[0] + 0.4, ear_far[1] + 0.5, 3.1)
    ctx.set_source_rgb(*mix(PINK[1], (0.3, 0.15, 0.2), 0.35))
    ctx.fill()
    # head with snout
    ctx.move_to(hx - 7, hy + 1)
    ctx.curve_to(hx - 7, hy - 6, hx - 1, hy - 8.5, hx + 3, hy - 6.5)
    ctx.curve_to(hx + 7, hy - 4.5, hx + 9, hy - 1, hx + 12.5, hy + 1.5)
    ctx.curve_to(hx + 13.5, hy + 3.5, hx + 11, hy + 5.5, hx + 7, hy + 6)
    ctx.curve_to(hx + 2, hy + 7.5, hx - 7, hy + 7, hx - 7, hy + 1)
    ctx.close_path()
    fill_out(ctx, ball_f(FUR, hx - 1, hy - 1, 10, f))
    # muzzle, cheek
    ellipse(ctx, hx + 6.5, hy + 3.5, 4.2, 2.3, -0.15)
    ctx.set_source_rgba(*BELLY, 0.75)
    ctx.fill()
    circle(ctx, hx + 3, hy + 2.5, 1.6)
    ctx.set_source_rgba(*PINK[1], 0.55)
    ctx.fill()
    # nose
    circle(ctx, hx + 12.6, hy + 1.8, 1.7)
    fill_out(ctx, ball_f(PINK, hx + 12.6, hy + 1.8, 1.7, f), 0.9)
    # eye
    if pose.get("blink"):
        ctx.move_to(hx + 3, hy - 1.5)
        ctx.line_to(hx + 6.4, hy - 1.2)
        ctx.set_source_rgb(*OUT)
        ctx.set_line_width(1.1)
        ctx.stroke()
    else:
        ellipse(ctx, hx + 4.6, hy - 1.4, 2.0, 2.5, 0.1)
        ctx.set_source_rgb(0.04, 0.03, 0.05)
        ctx.fill()
        circle(ctx, hx + 3.9 if f > 0 else hx + 5.3, hy - 2.4, 0.8)
        ctx.set_source_rgb(1, 1, 1)
        ctx.fill()
    # whiskers
    for dy, ang in ((0.5, -0.25), (2.0, 0.05), (3.2, 0.3)):
        ctx.move_to(hx + 10.5, hy + dy)
        ctx.line_to(hx + 10.5 + 6 * math.cos(ang), hy + dy + 6 * math.sin(ang))
    ctx.set_source_rgba(0.95, 0.92, 0.88, 0.55)
    ctx.set_line_width(0.45)
    ctx.stroke()
    # near ear: big, round, pink inside
    ear = (hx - 2 + ear_t, hy - 7.5)
    circle(ctx, *ear, 5.8)
    fill_out(ctx, ball_f(FUR, *ear, 5.8, f))
    ellipse(ctx, ear[0] + 0.4, ear[1] + 0.6, 3.8, 4.0, 0.2)
    ctx.set_source(ball_f(PINK, ear[0] + 0.4, ear[1] + 0.6, 4.0, f))
    ctx.fill()
    ctx.restore()

    # near legs over the body
    leg(hip_h, (bx + hind[0], by + hind[1]), False)
    # haunch
    ellipse(ctx, hip_h[0] + 0.5, hip_h[1] - 1.5, 4.6, 4.0, 0.3)
    fill_out(ctx, ball_f(FUR, hip_h[0], hip_h[1] - 2, 5, f), 1.0)
    leg(hip_f, (bx + front[0], by + front[1]), False)
    # little front paw (the arm) held at the chest
    paw = pose.get("paw", (8, 1))
    circle(ctx, bx + paw[0], by + paw[1], 1.7)
    fill_out(ctx, ball_f(PINK, bx + paw[0], by + paw[1], 1.7, f), 0.9)
    ctx.restore()


def walk_pose(i):
    p = 2 * math.pi * i / 6
    def foot(base, phase):
        return (base + 3.5 * math.sin(phase), 10 - max(0.0, 2.4 * math.cos(phase)))
    hx, hy = foot(-6, p)
    fx, fy = foot(4, p + math.pi)
    hx2, hy2 = foot(-4, p + math.pi)
    fx2, fy2 = foot(6, p)
    sway = 2.2 * math.sin(p)
    return dict(bob=-0.8 * abs(math.sin(p)), hind=(hx, hy, hx2, hy2), front=(fx, fy, fx2, fy2),
                tail=((-22, 10), (-27, -6 + sway), (-31, -12 + sway)), ear=0.4 * math.sin(p),
                paw=(8 + 0.8 * math.sin(p + math.pi), 1))


IDLE = dict(hind=(-6, 10, -4, 10), front=(5, 10, 7, 10),
            tail=((-17, 10), (-25, 4), (-22, -8)), paw=(8, 1))

JUMP = [
    # crouch before the spring
    dict(bob=3, squash=0.85, hind=(-5, 7, -3, 7), front=(6, 7, 8, 7), ear=-1.0,
         tail=((-20, 6), (-27, 2), (-31, -2)), paw=(8, 0), head_dy=1),
    # push off: stretched, rising
    dict(bob=-1, tilt=-0.3, squash=1.08, hind=(-13, 10, -11, 11), front=(8, 3, 10, 2), ear=-1.5,
         tail=((-22, 6), (-28, 6), (-32, 3)), paw=(10, -3)),
    dict(bob=-2, tilt=-0.22, squash=1.05, hind=(-14, 8, -12, 9), front=(10, 1, 12, 0), ear=-1.5,
         tail=((-22, 3), (-28, 2), (-32, -2)), paw=(11, -4)),
    # tucked at the top
    dict(bob=-2, tilt=-0.08, squash=0.95, hind=(-4, 7, -2, 7), front=(6, 6, 8, 6), ear=-0.5,
         tail=((-21, 2), (-27, -6), (-30, -12)), paw=(9, -1)),
    dict(bob=-1, tilt=0.05, hind=(-6, 8, -4, 8), front=(8, 8, 10, 8), ear=0.0,
         tail=((-21, 0), (-27, -9), (-29, -15)), paw=(9, 0)),
    # held while in the air: paws reaching, tail up
    dict(bob=-1, tilt=0.1, hind=(-9, 9, -7, 9), front=(10, 8, 12, 7), ear=0.5,
         tail=((-20, -1), (-25, -12), (-28, -17)), paw=(10, 1)),
]


def _cycle(name, f, poses):
    # the animation is drawn 7 pixels behind the mouse's centre, so its body
    # sits 7 pixels ahead of the cell's middle
    bx = 25 + 7 * f

    def draw(ctx, i, cw, ch):
        mouse(ctx, f, bx, poses(i))
    picture(name)(draw)


_cycle("mousewalkR.png", 1, walk_pose)
_cycle("mousewalkL.png", -1, walk_pose)
_cycle("mousejumpR.png", 1, lambda i: JUMP[i])
_cycle("mousejumpL.png", -1, lambda i: JUMP[i])


@picture("mouseIdleR.png")
def mouse_idle_r(ctx, w, h):
    mouse(ctx, 1, 25, IDLE)


@picture("mouseIdleL.png")
def mouse_idle_l(ctx, w, h):
    mouse(ctx, -1, 25, IDLE)


# --- the cheese --------------------------------------------------------------

@picture("cheese.png")
def cheese(ctx, w, h):
    # a wedge, its point to the left: a triangular top, the cut face below it
    yellow = ((1.0, 0.95, 0.6), (0.98, 0.78, 0.22), (0.72, 0.48, 0.08))
    top = [(2, 24), (21, 3), (35, 11)]
    front = [(2, 24), (35, 11), (35, 25), (2, 33)]
    g = cairo.LinearGradient(0, 12, w, 30)
    g.add_color_stop_rgb(0, *yellow[1])
    g.add_color_stop_rgb(1, *mix(yellow[1], yellow[2], 0.5))
    poly(ctx, front)
    paint(ctx, g)
    ctx.save()
    poly(ctx, front)
    ctx.clip()
    for (x, y, r) in ((9, 27, 2.2), (18, 25.5, 3.0), (28, 19, 2.4), (30, 26, 1.6), (14, 31, 1.3), (24, 30, 1.5)):
        ellipse(ctx, x, y, r, r * 0.85)
        ctx.set_source_rgb(*mix(yellow[2], (0.4, 0.2, 0), 0.3))
        ctx.fill()
        ellipse(ctx, x + 0.4, y + 0.6, r * 0.75, r * 0.55)
        ctx.set_source_rgba(0.35, 0.18, 0, 0.4)
        ctx.fill()
    ctx.restore()
    g = cairo.LinearGradient(2, 3, 30, 24)
    g.add_color_stop_rgb(0, *yellow[0])
    g.add_color_stop_rgb(1, *mix(yellow[0], yellow[1], 0.6))
    poly(ctx, top)
    paint(ctx, g)
    for (x, y, r) in ((20, 10, 1.8), (27, 12, 1.2)):
        ellipse(ctx, x, y, r, r * 0.6)
        ctx.set_source_rgb(*yellow[1])
        ctx.fill()
    # rind along the back edge, light on the point
    ctx.move_to(21.5, 4.8)
    ctx.line_to(33.5, 11.2)
    ctx.set_source_rgba(*yellow[2], 0.8)
    ctx.set_line_width(1.4)
    ctx.stroke()
    ctx.move_to(4, 23.5)
    ctx.line_to(20.5, 5)
    ctx.set_source_rgba(1, 1, 0.92, 0.85)
    ctx.set_line_width(1)
    ctx.stroke()


# --- the owl -----------------------------------------------------------------

TAWNY = ((0.86, 0.6, 0.36), (0.62, 0.38, 0.2), (0.32, 0.18, 0.09))
TAWNY_DARK = ((0.6, 0.4, 0.24), (0.42, 0.25, 0.13), (0.2, 0.11, 0.06))
DISC = (0.9, 0.74, 0.54)
BEAK = ((1.0, 0.9, 0.55), (0.85, 0.68, 0.3), (0.45, 0.32, 0.1))


def owl_head(ctx, cx, cy, r, f=1):
    # ear tufts are not a tawny owl's: a round head with a pale facial disc
    circle(ctx, cx, cy, r)
    fill_out(ctx, ball_f(TAWNY, cx, cy, r, f))
    for s in (-1, 1):
        ellipse(ctx, cx + s * r * 0.4, cy + r * 0.05, r * 0.46, r * 0.52)
        ctx.set_source(ball_f((mix(DISC, (1, 1, 1), 0.3), DISC, mix(DISC, TAWNY[1], 0.6)),
                              cx + s * r * 0.4, cy, r * 0.5, f))
        ctx.fill()
    # disc rim and brow
    ctx.move_to(cx - r * 0.85, cy - r * 0.2)
    ctx.curve_to(cx - r * 0.5, cy - r * 0.75, cx - r * 0.1, cy - r * 0.55, cx, cy - r * 0.25)
    ctx.curve_to(cx + r * 0.1, cy - r * 0.55, cx + r * 0.5, cy - r * 0.75, cx + r * 0.85, cy - r * 0.2)
    ctx.set_source_rgba(*TAWNY[2], 0.9)
    ctx.set_line_width(max(0.8, r * 0.12))
    ctx.stroke()
    for s in (-1, 1):
        ex, ey = cx + s * r * 0.38, cy + r * 0.02
        circle(ctx, ex, ey, r * 0.22)
        ctx.set_source_rgb(0.05, 0.03, 0.03)
        ctx.fill()
        circle(ctx, ex - r * 0.07, ey - r * 0.08, max(0.5, r * 0.07))
        ctx.set_source_rgb(1, 0.95, 0.85)
        ctx.fill()
    ctx.move_to(cx - r * 0.12, cy + r * 0.2)
    ctx.line_to(cx + r * 0.12, cy + r * 0.2)
    ctx.line_to(cx, cy + r * 0.55)
    ctx.close_path()
    fill_out(ctx, ball_f(BEAK, cx, cy + r * 0.3, r * 0.3, f), 0.8)


def owl_body(ctx, cx, cy, rx, ry):
    ellipse(ctx, cx, cy, rx, ry)
    fill_out(ctx, ball_f(TAWNY, cx, cy, max(rx, ry), 1))
    ellipse(ctx, cx + rx * 0.05, cy + ry * 0.25, rx * 0.62, ry * 0.62)
    ctx.set_source_rgba(*mix(DISC, TAWNY[0], 0.4), 0.85)
    ctx.fill()
    # streaks on the breast
    r = rng(int(cx * 7 + cy))
    for k in range(int(rx * ry / 6)):
        x = cx + r.uniform(-0.55, 0.55) * rx
        y = cy + r.uniform(-0.2, 0.8) * ry
        ctx.move_to(x, y)
        ctx.line_to(x + r.uniform(-0.3, 0.3), y + max(1.2, ry * 0.18))
    ctx.set_source_rgba(*TAWNY[2], 0.75)
    ctx.set_line_width(max(0.6, rx * 0.08))
    ctx.stroke()


def owl_feet(ctx, cx, cy, spread, size=1.0):
    for s in (-1, 1):
        x = cx + s * spread
        for k in (-1, 0, 1):
            ctx.move_to(x, cy)
            ctx.line_to(x + k * 1.6 * size, cy + 3.2 * size)
        ctx.set_source_rgb(*OUT)
        ctx.set_line_width(2.2 * size)
        ctx.stroke()
        for k in (-1, 0, 1):
            ctx.move_to(x, cy)
            ctx.line_to(x + k * 1.6 * size, cy + 3.2 * size)
        ctx.set_source_rgb(0.8, 0.68, 0.4)
        ctx.set_line_width(1.0 * size)
        ctx.stroke()


def wing(ctx, root, span, lift, chord, s):
    """One wing from root (x, y) reaching span pixels out on side s, its tip
    raised by lift (negative: down); chord = depth at the root."""
    rx, ry = root
    tip = (rx + s * span, ry - lift)
    ctx.move_to(rx, ry - chord * 0.5)
    ctx.curve_to(rx + s * span * 0.4, ry - chord * 0.6 - lift * 0.6,
                 tip[0] - s * span * 0.15, tip[1] - chord * 0.25, *tip)
    # trailing edge: scalloped primaries
    n = 5
    prev = tip
    for k in range(1, n + 1):
        t = k / n
        px = tip[0] + (rx - tip[0]) * t
        py = tip[1] + (ry + chord * 0.5 - tip[1]) * t
        mx_ = (prev[0] + px) / 2
        my_ = (prev[1] + py) / 2 + chord * 0.22
        ctx.curve_to(mx_, my_, mx_, my_, px, py)
        prev = (px, py)
    ctx.close_path()
    path = ctx.copy_path()
    g = cairo.LinearGradient(rx, ry - chord, rx + s * span, ry + chord)
    if s < 0:
        g = cairo.LinearGradient(tip[0], tip[1] - chord, rx, ry + chord)
        stops = (TAWNY[0], TAWNY[1], TAWNY[2])
    else:
        stops = (TAWNY[1], TAWNY[1], TAWNY[2])
    g.add_color_stop_rgb(0, *stops[0])
    g.add_color_stop_rgb(0.5, *stops[1])
    g.add_color_stop_rgb(1, *stops[2])
    fill_out(ctx, g)
    # bars across the flight feathers
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    for k in range(1, 5):
        t = k / 5
        x0 = rx + s * span * t
        ctx.move_to(x0, ry - lift * t - chord)
        ctx.line_to(x0 + s * 2, ry - lift * t + chord)
    ctx.set_source_rgba(*TAWNY[2], 0.55)
    ctx.set_line_width(max(0.8, chord * 0.1))
    ctx.stroke()
    # pale coverts near the leading edge
    ctx.move_to(rx, ry - chord * 0.25)
    ctx.line_to(tip[0] - s * span * 0.2, tip[1] + chord * 0.05)
    ctx.set_source_rgba(*DISC, 0.45)
    ctx.set_line_width(chord * 0.22)
    ctx.stroke()
    ctx.restore()


def flying_owl(ctx, cx, cy, scale, lift, span_frac=1.0):
    """The owl seen from the front, wings out; lift = wing tip height."""
    span = 30 * scale * span_frac
    chord = 10 * scale * (0.75 + 0.25 * span_frac)
    root_y = cy - 2 * scale
    for s in (-1, 1):
        wing(ctx, (cx + s * 5 * scale, root_y), span, lift * scale, chord, s)
    owl_body(ctx, cx, cy + 4 * scale, 8.5 * scale, 11 * scale)
    owl_feet(ctx, cx, cy + 13.5 * scale, 3 * scale, scale)
    owl_head(ctx, cx, cy - 7 * scale, 8.5 * scale)


@picture("owl0.png")
def owl_glide(ctx, w, h):
    flying_owl(ctx, w / 2, 26, 1.2, 2)


@picture("owl1.png")
def owl_perch(ctx, w, h):
    cx = w / 2
    # folded wings hug the sides
    for s in (-1, 1):
        ctx.move_to(cx + s * 2, 14)
        ctx.curve_to(cx + s * 12, 18, cx + s * 11, 34, cx + s * 4, 43)
        ctx.line_to(cx + s * 3, 22)
        ctx.close_path()
        fill_out(ctx, ball_f(TAWNY_DARK, cx + s * 5, 22, 14, 1))
    owl_body(ctx, cx, 29, 7.5, 12.5)
    for s in (-1, 1):
        ctx.move_to(cx + s * 3.5, 17)
        ctx.curve_to(cx + s * 10.5, 22, cx + s * 9.5, 35, cx + s * 5, 41)
        ctx.curve_to(cx + s * 6, 33, cx + s * 5, 24, cx + s * 3.5, 17)
        ctx.close_path()
        fill_out(ctx, ball_f(TAWNY, cx + s * 5, 22, 14, 1), 1.0)
    owl_feet(ctx, cx, 41.5, 2.6, 0.9)
    owl_head(ctx, cx, 10.5, 9)


@picture("owl2.png")
def owl_flap(ctx, i, cw, ch):
    # one wing beat: up through level to down and back; the body bobs against it
    t = 2 * math.pi * i / 8
    lift = 17 * math.cos(t)
    span = 0.8 + 0.2 * abs(math.cos(t))
    flying_owl(ctx, cw / 2, 36 + 2.0 * math.cos(t), 1.15, lift, span)
