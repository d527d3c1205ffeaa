"""Builders for the scenery: brick houses with roofs and stacks, girder frames, pipe runs, stairs,
crate piles, tanks and dishes on their stands.

Every builder places by edges (tops and bottoms of surfaces, left and right of walls) so that the
pieces meet: a roof sits on the top course of its walls, a smokestack on its roof, a tank on its
deck. Nothing here is wired to anything; the machines live in machines.py.
"""
from world import KINDS

BW, BH = KINDS["wall1"][:2]          # one brick block


def bricks(W, x0, cols, top, rows, holes=()):
    """A wall of brick blocks, `cols` wide and `rows` courses high from `top`; `holes` are
    (col, row) cells left open as windows and doorways."""
    out = []
    for r in range(rows):
        for c in range(cols):
            if (c, r) not in holes:
                out.append(W.put("wall1", x0 + c * BW + BW // 2, top + r * BH + BH // 2))
    return out


def roof_over(W, x0, x1, top):
    """Slates from x0 to x1 with their bottom at `top` (the top course of the walls under them).
    The last slate overlaps its neighbour rather than hang past the eaves."""
    w, h = KINDS["roof"][:2]
    x = x0
    while x < x1:
        W.put("roof", min(x + w // 2, x1 - w // 2), top - h // 2)
        x += w
    return top - h


def stacks(W, xs, top):
    """Smokestacks standing on a roof whose top is `top`."""
    for x in xs:
        W.on("smokestack", x, top)


def house(W, x0, cols, base, rows, windows=(), chimneys=()):
    """A brick house standing on `base`: walls, a roof and smokestacks on it. `windows` are
    (col, row) cells counted from the top course."""
    top = base - rows * BH
    bricks(W, x0, cols, top, rows, windows)
    rt = roof_over(W, x0, x0 + cols * BW, top)
    stacks(W, [x0 + c for c in chimneys], rt)
    return rt


def row(W, kind, x0, x1, top):
    """Pieces of a kind side by side from x0 to x1 with their tops at `top`; the last one is
    pulled in to end at x1."""
    w, h = KINDS[kind][:2]
    out = []
    x = x0
    while x < x1:
        out.append(W.put(kind, min(x + w // 2, x1 - w // 2), top + h // 2))
        x += w
    return out


def truss_leg(W, x, top, bottom):
    """A lattice leg of stacked trusses from `top` down to `bottom`."""
    h = KINDS["truss"][1]
    y = top
    while y + h <= bottom + 10:
        W.put("truss", x, y + h // 2)
        y += h


def pole_leg(W, x, top, bottom):
    h = KINDS["pole"][1]
    y = top
    while y < bottom - 20:
        W.put("pole", x, min(y + h // 2, bottom - h // 2))
        y += h


def frame(W, x0, x1, levels, legs, braces=True, leg=None):
    """A girder frame: a run of girders at each level (tops), lattice legs between the levels,
    joints where legs meet girders and curved struts in the corners under the girders."""
    gh = KINDS["girder"][1]
    for top in levels:
        row(W, "girder", x0, x1, top)
    ordered = sorted(levels)
    for x in legs:
        for a, b in zip(ordered, ordered[1:]):
            (leg or truss_leg)(W, x, a + gh, b)
        for top in ordered:
            W.put("joint", x, top + gh // 2)
    if braces:
        for top in ordered[:-1] if len(ordered) > 1 else ordered:
            for x in legs[:-1]:
                W.put("strut", x + 46, top + gh + 46)


def stair(W, x, base, n, right=True, rise=20):
    """A flight of n steps going up from `base` (its floor's top) to the right or the left."""
    w = KINDS["step"][0]
    for i in range(n):
        cx = x + (i * w if right else -i * w)
        W.on("step", cx, base - i * rise)
    return base - (n - 1) * rise


def pile(W, x0, base, heights, kinds=("boxl",)):
    """Crates stacked in columns on a floor whose top is `base`; column i is heights[i] high.
    `kinds` cycles by column, so big and small crates stand side by side."""
    x = x0
    for i, n in enumerate(heights):
        k = kinds[i % len(kinds)]
        w, h = KINDS[k][:2]
        for j in range(n):
            W.put(k, x + w // 2, base - h // 2 - j * h)
        x += w + 1
    return x


def dish_mast(W, x, base, h=184):
    """A dish on a pole standing on `base`."""
    W.on("pole", x, base)
    W.on("dish", x, base - h)


# Pipe elbows: where each end meets a straight pipe, as (side, offset from the box's left or top).
ELBOWS = {
    "pipec1": {"top": 4, "right": 44},        # down then right
    "pipec3": {"left": 4, "bottom": 44},      # right then down
    "pipec2": {"top": 14, "left": 43},        # down then left
    "pipec4": {"top": 23, "left": 47},        # down then left
    "pipec5": {"top": 4, "bottom": 31},       # a jog to the right on the way down
    "pipec6": {"top": 31, "bottom": 4},       # a jog to the left on the way down
}
OPPOSITE = {"top": "bottom", "bottom": "top", "left": "right", "right": "left"}
STEP = {"right": (1, 0), "left": (-1, 0), "down": (0, 1), "up": (0, -1)}
ENTER = {"right": "left", "left": "right", "down": "top", "up": "bottom"}
LEAVE = {"left": "left", "right": "right", "top": "up", "bottom": "down"}


class Pipe:
    """A pipe laid like a turtle: straight lengths and elbows joined end to end."""

    def __init__(self, W, x, y, heading):
        self.W, self.x, self.y, self.heading = W, x, y, heading

    def straight(self, n=1):
        dx, dy = STEP[self.heading]
        for _ in range(n):
            if dx:
                self.W.put("pipeh", self.x + dx * 51, self.y)
                self.x += dx * 102
            else:
                self.W.put("pipev", self.x, self.y + dy * 50)
                self.y += dy * 101
        return self

    def elbow(self, kind):
        w, h = KINDS[kind][:2]
        ends = ELBOWS[kind]
        inside = ENTER[self.heading]
        assert inside in ends, (kind, self.heading)
        out = [s for s in ends if s != inside][0]

        def point(side, left, top):
            off = ends[side]
            return {"top": (left + off, top), "bottom": (left + off, top + h),
                    "left": (left, top + off), "right": (left + w, top + off)}[side]

        px, py = point(inside, 0, 0)
        left, top = self.x - px, self.y - py
        self.W.put(kind, left + w // 2, top + h // 2)
        self.x, self.y = point(out, left, top)
        self.heading = LEAVE[out]
        return self

    def steps_down(self, n, length=1):
        """A run that steps down to the right: straight, elbow down, elbow right."""
        for _ in range(n):
            self.straight(length).elbow("pipec3").elbow("pipec1")
        return self


def feed(W, x, under, n, kind="pipec4"):
    """A pipe from a column at x running right, then turning up into the deck above it (whose
    underside is `under`)."""
    Pipe(W, x, under + ELBOWS[kind]["left"], "right").straight(n).elbow(kind)


def drop(W, x, onto, n):
    """A pipe running right from x, then turning down onto a surface whose top is `onto`."""
    Pipe(W, x, onto - 22, "right").straight(n).elbow("pipec3")
