"""The fabric of the place: scaffolds, pipe runs, stores, roofs and foundations.

Background pieces (trusses, poles, pipes, joints) stand behind the route and hold nothing. Solid
pieces fill the regions the route never enters, so they shape the view without changing a single
jump. The fill tops every kind up to its share of the world.
"""
from world import KINDS
from areas import CATWALK, HALL, CELLAR, DECK, GALLERY, ROOF

# How many of each kind the world holds in the end.
TARGET = {
    "wall1": 670, "boxs": 199, "truss": 195, "girder": 163, "sheet": 145, "boxl": 137,
    "step": 122, "pole": 99, "pipeh": 67, "smokestack": 61, "pipev": 55, "roof": 52,
    "floor2": 51, "joint": 49, "support": 36, "cylinder": 30, "pipec4": 30, "pipec3": 28,
    "pipec1": 24, "pipec2": 23, "floor1": 21, "strut": 21, "gearm": 20, "brown": 18, "tank": 18,
    "gears": 17, "spring": 15, "gearl": 14, "turbine": 14, "button": 12, "gearxl": 12,
    "pipec5": 11, "dish": 10, "trackm": 9, "brace": 8, "lever": 8, "rods": 8, "chain": 6,
    "clearpipeh": 6, "rodl": 6, "clearpipev": 5, "door": 4, "ground": 4, "cart": 3,
    "pipec6": 3, "piston": 3, "plate": 3, "crank": 2, "shovel": 2, "weightl": 2, "wheel": 2,
    "pushbox": 1, "trackl": 1, "trackr": 1,
}


def background(W):
    """Non-solid structure along the route, put early so that everything else draws over it."""
    # Trusses under the catwalk, from the tower to the coal yard.
    x = 1920
    while x < 5300:
        if not 3780 < x < 3880:
            W.put("truss", x, CATWALK + 45)
        x += 70
    # Poles holding up the catwalk, standing in the hall and on the tower.
    for x in range(2560, 5300, 280):
        if not 3480 < x < 4020:
            W.put("pole", x, CATWALK + 106)
            W.put("joint", x, CATWALK + 17)
    # Trusses under the deck and the gallery and the roof walk.
    for y, x0, x1 in ((DECK + 45, 1990, 3480), (GALLERY + 45, 2040, 3690),
                      (ROOF + 45, 1310, 3690)):
        for x in range(x0, x1, 60):
            W.put("truss", x, y)
    # Pipe runs along the hall's back wall, with elbows where they turn.
    for y in (5000, 4900):
        for x in range(2500, 3400, 102):
            W.put("pipeh", x, y)
        W.put("pipec4", 3420, y + 20)
        W.put("pipec3", 2470, y - 10)
    for x in (2540, 2790, 3040, 3290):
        for y in range(3760, 4960, 101):
            W.put("pipev", x, y)
        W.put("pipec1", x, 4985)
        W.put("pipec2", x + 10, 3720)
    # Glass pipe links from the valve runs over to the boiler.
    for i, x in enumerate(range(2700, 3300, 101)):
        W.put("clearpipeh", x, 4000 + 12 * (i % 2))
    # Smokestacks over the hall roof line and the boiler house.
    for x in range(2480, 3400, 90):
        W.put("smokestack", x, 3500)


def _grid(W, kind, n, x0, x1, y0, y1, dx=None, dy=None):
    """Up to n pieces of a kind laid on a grid in a rectangle, row by row."""
    w, h, _ = KINDS[kind]
    dx = dx or w + 2
    dy = dy or h + 2
    placed = 0
    y = y0 + h // 2
    while y + h // 2 <= y1 and placed < n:
        x = x0 + w // 2
        while x + w // 2 <= x1 and placed < n:
            W.put(kind, x, y)
            placed += 1
            x += dx
        y += dy
    return placed


def fill(W):
    """Tops every kind up to its target in the regions the route never enters."""
    have = {}
    for o in W.objects:
        have[o.kind] = have.get(o.kind, 0) + 1

    def need(k):
        return max(0, TARGET.get(k, 0) - have.get(k, 0))

    # Each kind has a list of regions, tried in order; a region is (x0, x1, y0, y1).
    FOUND = (2440, 5730, CELLAR + 156, 6715)        # foundations under the cellar
    UNDER = (-516, 2000, 4600, 6715)                # under the meadow, below the earth
    WORKS = (2000, 3440, 2560, 3320)                # between the deck and the catwalk
    HOUSE = (2600, 3440, 1440, 2180)                # between the gallery and the deck
    STORE = (1350, 1880, 420, 1300)                 # west of the gallery, under the roof
    LOFT = (2950, 3440, 420, 1150)                  # east of the springs, under the roof
    YARD = (4100, 5300, 3700, 4950)                 # above the coal yard
    SKY = (1900, 3650, -330, 40)                    # over the roof walk
    EAST = (5450, 5810, 300, 3600)                  # the east tower
    WEST = (-516, 400, 2600, 3800)                  # the scaffold over the burrow
    HALLW = (2440, 3440, 3720, 4860)                # the hall's west end, under the catwalk
    HIGH = (4300, 5300, 300, 1250)                  # over the east end of the gallery
    MIDE = (4100, 5380, 1500, 3550)                 # east of the shaft, above the catwalk
    plan = {
        "wall1": [FOUND, EAST, UNDER, YARD],
        "brown": [UNDER],
        "boxs": [STORE, LOFT, HOUSE, YARD, WORKS],
        "boxl": [HOUSE, YARD, STORE, WORKS],
        "girder": [WORKS, YARD, WEST, HOUSE, LOFT],
        "sheet": [HOUSE, YARD, EAST, WORKS],
        "step": [LOFT, STORE, EAST, YARD],
        "truss": [WEST, WORKS, YARD, EAST],
        "pole": [WEST, YARD, WORKS, SKY],
        "pipeh": [WORKS, YARD, HOUSE],
        "pipev": [WORKS, YARD, HOUSE],
        "smokestack": [SKY, YARD],
        "roof": [SKY, YARD, EAST],
        "floor2": [YARD, WORKS, EAST],
        "joint": [WORKS, WEST, YARD],
        "support": [LOFT, YARD],
        "cylinder": [WORKS, YARD],
        "tank": [WORKS, YARD],
        "floor1": [YARD, FOUND],
        "strut": [WORKS, YARD],
        "gearm": [HOUSE, YARD], "gears": [HOUSE, YARD], "gearl": [HOUSE, YARD],
        "gearxl": [HOUSE, YARD],
        "spring": [LOFT, YARD], "button": [YARD], "turbine": [YARD], "dish": [YARD],
        "lever": [YARD], "chain": [YARD], "rods": [WORKS], "rodl": [WORKS],
        "clearpipeh": [WORKS], "clearpipev": [WORKS], "door": [YARD], "cart": [YARD],
        "piston": [FOUND], "plate": [YARD], "crank": [YARD], "shovel": [YARD],
        "weightl": [YARD], "wheel": [YARD], "pushbox": [STORE], "trackm": [YARD],
        "trackl": [YARD], "trackr": [YARD], "brace": [YARD], "weightm": [YARD],
        "weights": [YARD],
        "pipec1": [WORKS, YARD], "pipec2": [WORKS, YARD], "pipec3": [WORKS, YARD],
        "pipec4": [WORKS, YARD], "pipec5": [WORKS, YARD], "pipec6": [WORKS, YARD],
    }
    # Each region is used from its top down, one band of rows per kind, so every kind forms a
    # tidy store of its own (crates with crates, tanks with tanks).
    cursor = {}
    for kind, regions in plan.items():
        left = need(kind)
        w, h, _ = KINDS[kind]
        for r in regions + [HALLW, MIDE, HIGH, FOUND]:
            if left <= 0:
                break
            x0, x1, y0, y1 = r
            top = cursor.get(r, y0)
            cols = max(1, (x1 - x0) // (w + 2))
            rows = min(-(-left // cols), (y1 - top) // (h + 2))
            if rows <= 0:
                continue
            got = _grid(W, kind, min(left, rows * cols), x0, x1, top, top + rows * (h + 2))
            cursor[r] = top + rows * (h + 2) + 4
            left -= got
