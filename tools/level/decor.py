"""The fabric of the place: foundations, towers, houses, frames, stores and pipe runs.

Background pieces (trusses, poles, pipes, joints) stand behind the route and hold nothing. The
buildings fill the regions the route never enters: no solid piece comes within reach of a walk or
a jump, so they shape the view without changing a single jump. Each region is built as a part of
the works (see fill()); between them they bring every common kind near its share of the world.
"""
from scenery import (BW, BH, bricks, roof_over, stacks, house, row, truss_leg, pole_leg, frame,
                     stair, pile, dish_mast, Pipe, feed, drop)
from areas import CATWALK, CELLAR, DECK, GALLERY, ROOF, MEADOW

# How many of each kind the world should hold, near enough (make_level.py --summary compares).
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


def fill(W):
    """The places the route never enters, built as parts of the one works: the brick
    foundations and the earth under them, the east tower, the engine house over the yard, the
    signal mast by the burrow, the frames, stores, tank rooms and stairs between the levels, and
    the roofline with its stacks over the top of it all."""
    foundations(W)
    west_mast(W)
    east_tower(W)
    engine_house(W)
    water_deck(W)
    roofline(W)
    store(W)
    loft(W)
    pump_room(W)
    works(W)
    yard(W)
    hall_west(W)


def foundations(W):
    """Brick vaults under the cellar, earth under them, under the meadow and under the tower."""
    holes = set()
    for c0 in (2, 7, 12, 17):
        for c in (c0, c0 + 1):
            for r in (2, 3, 4):
                holes.add((c, r))
    cap = CELLAR + 156
    row(W, "floor2", 2440, 5800, cap)
    bricks(W, 2440, 21, cap + 24, 9, holes)
    earth = cap + 24 + 9 * BH
    for x in range(2640, 5800, 400):
        W.put("brown", x, earth + 200)
    for x in (-316, 84, 484, 884, 1284, 1684, 2084):
        for y in (5500, 5900):
            W.put("brown", x, y)
    # The retaining wall between the meadow's earth and the hall.
    bricks(W, 2120, 2, 4256, 14, {(0, 5), (0, 6)})
    row(W, "floor2", 2040, 2440, 4232)
    # Stone sills where the earth meets the hall's foundations.
    for x in (1940, 2240):
        W.put("floor1", x, 5325)


def west_mast(W):
    """West of the burrow: a brick base with a lattice mast on it, a water tank at its head
    under a roof, and a dish on top."""
    base = MEADOW
    bricks(W, -516, 2, base - 8 * BH, 8, {(1, 6), (1, 7)})
    top = base - 8 * BH
    W.put("floor1", -356, top - 25)
    brt = roof_over(W, -516, -196, top - 50)
    # The mast stands on the base's roof; a stair climbs inside it to the first landing.
    deck = 2900
    legs = (-490, -356, -222)
    frame(W, -516, -171, (deck, 3165, brt - 33), legs)
    stair(W, -480, brt - 33, 10, right=True, rise=22)
    row(W, "floor2", -516, -116, deck - 24)
    for x in (-456, -376, -296, -216):
        W.on("tank", x, deck - 24)
    rt = roof_over(W, -516, -116, deck - 140)
    stacks(W, (-480, -420, -200), rt)
    dish_mast(W, -336, rt)
    # The feed from the tanks down the mast to the ground.
    Pipe(W, -150, deck - 60, "down").elbow("pipec5").straight(2).elbow("pipec6")
    feed(W, -490, 3165 + 33, 2, "pipec2")
    feed(W, -490, brt, 2, "pipec4")


def east_tower(W):
    """The east tower over the hall's east wall, with windows, a roof and balconies; a pole
    column carries the cables down between it and the engine house. Its roof and cornice stand
    higher than a jump from the water deck's roof or its hoist reaches: a walk off them would
    leave the works."""
    x0, rows = 5460, 46
    top = 3588 - rows * BH
    holes = {(r % 2, r) for r in range(2, rows - 2, 4)}
    bricks(W, x0, 2, top, rows, holes)
    for x in (5460, 5640):
        W.put("floor1", x + 40, top - 25)
    rt = roof_over(W, x0, x0 + 2 * BW, top - 50)
    stacks(W, (5500, 5620, 5740), rt)
    dish_mast(W, 5560, rt)
    for y in range(top + 300, 3300, 600):
        W.put("girder", 5420, y)
    pole_leg(W, 5420, top, 3300)


def engine_house(W):
    """The engine house east of the shaft: brick with tall windows, a stone cornice, a roof with
    stacks and masts, steam vents on its face."""
    x0, cols, rows, base = 4100, 8, 20, 3540
    top = base - rows * BH
    windows = {(c, r) for c in (1, 3, 4, 6) for r0 in (2, 7, 12) for r in (r0, r0 + 1)}
    bricks(W, x0, cols, top, rows, windows)
    row(W, "floor1", x0, x0 + cols * BW, top - 50)
    rt = roof_over(W, x0, x0 + cols * BW, top - 50)
    stacks(W, (4160, 4240, 4320, 4400, 5060, 5140, 5220, 5300), rt)
    # The roof's east end bridges over to the east tower, so that nobody walks off it into the
    # narrow gap between the two, which nothing leads out of.
    W.put("floor1", 5430, top - 25)
    # The engine's own brick chimney, low enough to jump over: the roof east of it leads back west.
    bricks(W, 4880, 1, rt - 2 * BH, 2)
    stacks(W, (4930, 4990), rt - 2 * BH)
    # Downpipes from the roof's gutter, jogging round the cornice.
    for x in (4120, 5360):
        Pipe(W, x, top + 10, "down").straight(1).elbow("pipec5").straight(2).elbow("pipec6")
    for x in (4480, 4800):
        dish_mast(W, x, rt)
    # Its doorway onto the catwalk, with a lamp panel and the engineer's levers beside it.
    W.on("door", 4440, base)
    for i in range(3):
        W.on("button", 4500 + 40 * i, base)
    W.on("lever", 4640, base)
    # Vents: pipes from the engine inside, turning up the face to the roof.
    for k, y in enumerate((2100, 2300, 2500, 2700, 2900, 3100)):
        Pipe(W, 4900, y, "right").straight(1).elbow("pipec4" if k % 2 else "pipec2")


def water_deck(W):
    """A tank deck on a trestle over the gallery's east end, with a hoist and a pump shed."""
    deck = 800
    row(W, "floor1", 4320, 5220, 1226)
    legs = (4340, 4640, 4940, 5240)
    frame(W, 4320, 5260, (deck, 1010), legs)
    for x in legs:
        pole_leg(W, x, 1043, 1226)
    # The trestle stands on the engine house's roof; the slab's fall west of 4700 stays open.
    for x in (4340, 5240):
        pole_leg(W, x, 1276, 1870)
    truss_leg(W, 4940, 1276, 1870)
    row(W, "girder", 4700, 5260, 1560)
    for x in (4400, 4480, 4560, 4720, 4800, 4880, 5040, 5120):
        W.on("tank", x, deck)
    for x in (4400, 4480, 4560, 4720, 4800, 4880, 5040, 5120):
        W.on("cylinder", x, deck - 80)
    # The pump shed's roof over the tanks, on posts.
    for x in (4360, 4620, 4900, 5160):
        W.on("pole", x, deck)
    rt = roof_over(W, 4340, 5240, deck - 184)
    stacks(W, (4420, 4500, 4700, 4780, 4980, 5060), rt)
    dish_mast(W, 4560, rt)
    # Hoist: a wheel on a pole with weights hung from it.
    W.on("wheel", 5270, deck - 184)
    W.put("weightl", 5240, deck - 120)
    W.put("weightl", 5300, deck - 140)
    for x in legs[:-1]:
        feed(W, x, 1010 + 33, 1, "pipec4")
        feed(W, x + 20, deck + 33, 0, "pipec2")


def roofline(W):
    """The roof over the whole works, sitting on its top edge, with a girder gantry along the
    ridge, a raised lantern in the middle and stacks along it all. Its eaves stay 40 pixels over
    the highest jump on the roof walk (the player's top at 81)."""
    top = 40
    rt = roof_over(W, 1880, 3660, top)
    row(W, "girder", 1880, 3660, rt - 33)
    gt = rt - 33
    stacks(W, [x for x in range(1920, 3660, 90) if not 2380 < x < 3220], gt)
    lt = roof_over(W, 2400, 3200, gt)
    stacks(W, range(2450, 3200, 100), lt)
    # The gutter: a pipe that steps down along the gantry and drops off the west end.
    p = Pipe(W, 1900, gt + 14, "right")
    p.straight(1).elbow("pipec3").elbow("pipec1").straight(2).elbow("pipec3").elbow("pipec1")


def store(W):
    """A two-floor store under the roof walk, west of the gallery, with a stair between."""
    row(W, "floor2", 1350, 1750, 420)
    roof_over(W, 1350, 1750, 420)
    for top in (840, 1276):
        row(W, "floor2", 1350, 1750, top)
        W.put("girder", 1808, top + 16)
    pile(W, 1356, 1276, (5, 4, 6, 3, 5), ("boxl", "boxs"))
    pile(W, 1580, 1276, (3, 7, 2, 4), ("boxs", "boxl", "boxs"))
    pile(W, 1356, 840, (4, 3, 5, 2), ("boxl",))
    pile(W, 1530, 840, (6, 4, 5, 3, 6, 2), ("boxs",))
    W.on("pushbox", 1700, 840)
    stair(W, 1860 - 29, 1276, 10, right=False, rise=22)
    stair(W, 1600, 840, 10, right=True, rise=22)
    for x in (1360, 1560, 1740, 1860):
        pole_leg(W, x, 440, 840)
        pole_leg(W, x, 880, 1276)
    feed(W, 1360, 840 + 24, 2, "pipec2")
    feed(W, 1560, 1276 + 24, 0, "pipec4")
    feed(W, 1560, 840 + 24, 0, "pipec4")


def loft(W):
    """The loft east of the springs: a stair tower climbing to the roof, and the spring store."""
    # Its west edge keeps clear of the drift off the hanging spring (to x 2930).
    x0, x1 = 3010, 3440
    # Its lowest floor stays well over the gallery: the jump onto the fan button rises to 1170.
    for top in (1040, 800, 560):
        row(W, "girder", x0, x1, top)
    for i, (top, right) in enumerate(((1040, True), (800, False), (560, True))):
        start = x0 + 40 if right else x1 - 40
        stair(W, start, top, 11 if top > 700 else 4, right=right, rise=22)
    for x in (3020, 3430):
        pole_leg(W, x, 440, 1040)
    for i in range(13):
        W.on("spring", 3130 + 34 * (i % 7), 800 if i < 7 else 560)
    row(W, "floor2", x0, x1, 440)
    roof_over(W, x0, x1, 440)
    pile(W, x1 - 200, 1040, (3, 4, 2, 3), ("boxs", "boxl"))
    feed(W, 3430 - 60, 1040 + 33, 0, "pipec4")
    feed(W, 3020, 800 + 33, 2, "pipec4")
    feed(W, 3020, 560 + 33, 2, "pipec2")


def pump_room(W):
    """Between the gallery and the deck: two riveted tanks of plate on a floor under their
    caps, crates and the pipes between the tanks."""
    floor = 2156
    row(W, "floor2", 2600, 3440, floor)
    for x0 in (2620, 3040):
        for r in range(9):
            for c in range(5):
                W.put("sheet", x0 + 38 + 76 * c, floor - 19 - 38 * r)
        rt = roof_over(W, x0, x0 + 380, floor - 9 * 38)
        stacks(W, (x0 + 120, x0 + 260), rt)
    pile(W, 3430 - 4 * 40, floor, (3, 5, 2), ("boxl",))
    pile(W, 3010 - 27 * 2, floor, (4, 2), ("boxs",))
    pile(W, 3040 - 36, floor - 9 * 38 - 100, (2, 3), ("boxs",))
    pile(W, 2600 - 36, floor, (2, 4), ("boxs",))
    # The balance pipe between the tanks, and the feeds under the floor.
    Pipe(W, 2620 + 380, floor - 120, "right").straight(0).elbow("pipec3").elbow("pipec1")
    for x in (2620, 3040):
        feed(W, x, floor + 24, 2, "pipec4")
    feed(W, 2840, floor + 24, 1, "pipec2")


def works(W):
    """Between the deck and the catwalk: a girder frame of three decks with drums, tanks,
    crates and stairs, and the steam mains along it."""
    levels = (2700, 2990, 3290)
    legs = (2020, 2480, 2940, 3400)
    frame(W, 2000, 3440, levels, legs)
    for i, x in enumerate((2080, 2180, 2280, 2380)):
        for j in range(3 - i % 2):
            W.on("cylinder", x + 5, levels[0] - 20 * j)
    for x in (2560, 2640, 2720, 2800):
        W.on("tank", x, levels[0])
    pile(W, 3000, levels[0], (4, 3, 5, 2, 4), ("boxl", "boxs"))
    pile(W, 2060, levels[1], (3, 5, 2, 6, 3, 4), ("boxs", "boxl"))
    for x in (2600, 2700, 2800, 2900):
        for j in range(2):
            W.on("cylinder", x, levels[1] - 20 * j)
    stair(W, 3040, levels[1], 12, right=True, rise=24)
    pile(W, 2540, levels[2], (2, 4, 3, 5, 2, 3, 4), ("boxl", "boxs", "boxl"))
    pile(W, 2330, levels[1], (2, 3, 4), ("boxl", "boxs"))
    # Drops into the tanks and drums below.
    drop(W, 2960, levels[1], 1)
    drop(W, 3236, levels[2] - 80, 0)
    drop(W, 2516, levels[0] - 80, 0)
    drop(W, 2656, levels[1] - 40, 0)
    stair(W, 2100, levels[2], 12, right=True, rise=24)
    W.on("tank", 3200, levels[2])
    W.on("tank", 3280, levels[2])
    for x in (2300, 2800, 3150):
        W.put("rods", x, levels[1] + 70)
    # Steam mains: stepping down from the top deck's tanks, and the feeds up into each deck.
    p = Pipe(W, 2840, levels[0] - 30, "right")
    p.straight(1).elbow("pipec3").elbow("pipec1").straight(1).elbow("pipec3").elbow("pipec1")
    p = Pipe(W, 2040, levels[0] + 90, "right")
    p.steps_down(2, 2).straight(2)
    for j, x in enumerate(legs[:-1]):
        feed(W, x + 30, levels[0] + 33, 0, ("pipec2", "pipec4")[j % 2])
    Pipe(W, 3330, levels[1] - 60, "right").steps_down(4, 0)
    for i, top in enumerate(levels[1:]):
        for j, x in enumerate(legs[:-1]):
            feed(W, x, top + 33, 1 + (j % 2), ("pipec4", "pipec2")[(i + j) % 2])


def yard(W):
    """Over the coal yard: a gantry deck with the coal hoppers, a shed and crates, a spare cart
    on its track under it and a stair down from the catwalk."""
    deck = 4300
    legs = (4120, 4520, 4920, 5280)
    frame(W, 4100, 5300, (3900, deck), legs, braces=False, leg=pole_leg)
    for x in legs:
        pole_leg(W, x, deck + 33, 4900)
    row(W, "floor2", 4100, 4900, 3900 - 24)
    # Two hoppers of plate on the deck.
    for x0 in (4140, 4570):
        for r in range(6):
            for c in range(4 if r < 4 else 3):
                W.put("sheet", x0 + 38 + 76 * c + (38 if r >= 4 else 0), deck - 19 - 38 * r)
    # The chutes: the east one reaches down to the spare cart.
    Pipe(W, 4290, deck + 33, "down").straight(2).elbow("pipec6")
    Pipe(W, 4727, deck + 33, "down").straight(4).elbow("pipec6")
    # A coal shed on the deck under the catwalk, and crates on the upper deck.
    house(W, 4960, 2, deck, 2, (), (40, 160, 280))
    pile(W, 4448, deck, (3, 2, 4, 2), ("boxs",))
    pile(W, 4880, deck, (2, 3), ("boxl", "boxs"))
    pile(W, 4110, 3876, (3, 4, 2, 4, 3, 2, 4), ("boxs", "boxl"))
    pile(W, 4560, 3876, (2, 3, 2, 4, 3), ("boxl", "boxs"))
    pile(W, 4460, 3876, (3, 5, 2), ("boxs",))
    for x in (4800, 4900):
        for j in range(2):
            W.on("cylinder", x, 3876 - 20 * j)
    stair(W, 5260, 3900, 8, right=False, rise=24)
    # The spare cart on its track.
    row(W, "trackm", 4400, 4400 + 6 * 133, deck + 500)
    row(W, "floor2", 4300, 5100, deck + 515)
    W.on("cart", 4700, deck + 500)
    W.put("shovel", 4520, deck + 420)
    for x in legs[:-1]:
        feed(W, x, 3900 + 33, 1, "pipec4")
        feed(W, x + 20, deck + 33, 0, "pipec4")


def hall_west(W):
    """The hall's west end under the catwalk: a frame of two decks holding the feed tanks, the
    boiler house's panel and a stair, on a stone shelf."""
    shelf = 4860
    row(W, "floor1", 2440, 3340, shelf)
    legs = (2460, 2960, 3420)
    frame(W, 2440, 3440, (4260, 4560), legs, leg=pole_leg)
    for x in legs:
        pole_leg(W, x, 4593, shelf)
    for x in (2520, 2600, 2680, 3040, 3120, 3200):
        W.on("tank", x, 4260)
    for x0 in (2480, 3000):
        rt = roof_over(W, x0, x0 + 240, 4180)
        stacks(W, (x0 + 40, x0 + 120, x0 + 200), rt)
    # The feed tanks' outlets step down to the boiler mains.
    for x in (2720, 3240):
        Pipe(W, x, 4200, "right").steps_down(4, 0)
    for x in (2800, 3040, 3280):
        W.on("button", x, shelf)
    W.on("plate", 2720, shelf)
    for x in (2520, 2680):
        W.on("dish", x, 4560)
    W.put("rods", 2700, shelf - 200)
    pile(W, 3100, 4560, (3, 2, 4, 3, 2), ("boxs", "boxl"))
    stair(W, 2500, shelf, 12, right=True, rise=24)
    for j, x in enumerate(legs[:-1]):
        feed(W, x, 4560 + 33, 2, ("pipec2", "pipec4")[j % 2])
        feed(W, x + 20, 4260 + 33, 0, ("pipec4", "pipec2")[j % 2])
    pile(W, 2800, 4560, (2, 3), ("boxs",))
    pile(W, 2760, shelf, (3, 2, 3, 1), ("boxl", "boxs"))
    stair(W, 3380, 4560, 10, right=False, rise=24)
