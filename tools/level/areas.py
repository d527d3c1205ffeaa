"""The places of the world, in the order the player meets them.

Heights are the tops of walking surfaces (y grows downwards). The player stands with his centre 20
pixels above the surface he stands on. Comments give the numbers that make each gate work.
"""
from scenery import row
from world import SETSTATE, ADDSTATE, LOWER, RAISE, LEFT, RIGHT, REVOLVE, REVOLVECC

MEADOW = 4172      # the ground of the burrow
CATWALK = 3640     # the high catwalk from the tower to the coal yard
HALL = 5308        # the engine hall floor
CELLAR = 5460      # under the hall floor
DECK = 2440        # where the lever's ride ends
GALLERY = 1375     # the middle gallery
ROOF = 292         # the roof walk with the slots
LADDER_X = 3520    # the steps from the hall floor to the catwalk, clear of the fourth brace

NOTES = {}          # positions the route and the docs read back


def wall_rect(W, x0, x1, top, bottom, kind="wall1"):
    """Fills a rectangle with wall blocks, row by row from the top; no row reaches below
    `bottom`, the last column may stick out past x1 by less than one block."""
    w, h = (160, 76) if kind == "wall1" else (400, 400)
    out = []
    y = top
    while y + h <= bottom:
        x = x0
        while x < x1:
            out.append(W.put(kind, x + w // 2, y + h // 2))
            x += w
        y += h
    return out


def floor_row(W, x0, x1, top, kind="floor2"):
    return row(W, kind, x0, x1, top)


def column(W, kind, x, top, bottom, step):
    out = []
    y = top
    while y <= bottom:
        out.append(W.put(kind, x, y))
        y += step
    return out


# --------------------------------------------------------------------------------------------
def opening(W):
    """The burrow meadow: the player, the cheese and the owl of the opening."""
    W.put("player", 840, 4152)
    NOTES["cheese"] = W.put("cheese", 800, 4162)
    NOTES["owl"] = W.put("owl", 800, 3632)
    # Under the meadow: earth.
    for x in (-316, 84, 484, 884, 1284, 1684):
        for y in (4700, 5100):
            W.put("brown", x, y)
    for x in (-316, 84, 484, 884):
        W.put("ground", x, MEADOW + 158)          # ground box 316 high: top at the meadow
    wall_rect(W, 1084, 2000, MEADOW, MEADOW + 76)  # paving east of the grass
    NOTES["burrow"] = W.put("burrow", -12, 4031)
    NOTES["burrowdoor"] = W.put("burrowdoor", 133, 4146)
    NOTES["burrowgate"] = W.put("door", -50, 4123)
    # A rail set into the meadow east of the cheese's drop: the cheese cannot be pushed past it,
    # but the mouse walks onto it and from its top pushes the cheese back west (its top, 11 above
    # the grass, keeps him low enough to push rather than climb onto the cheese).
    W.put("trackm", 960, MEADOW - 4)


def tower(W):
    """The signal tower: a ladder of one-way supports up its west face, the one-shot plate and
    the door it lowers. The masonry stops the walk along the meadow at x <= 1980."""
    # Door first, so that it slides down behind the catwalk and the masonry.
    d1 = W.put("door", 2314, CATWALK - 52)           # 2300..2328, bottom on the catwalk
    NOTES["door1"] = d1
    wall_rect(W, 2000, 2480, CATWALK + 14, MEADOW + 20)
    # Lintel over the door: pins a jump onto the plate (player x <= 2280 below it).
    wall_rect(W, 2300, 2460, CATWALK - 256, CATWALK - 104)
    for top in (4030, 3890, 3750):
        W.put("support", 1950, top + 7)
    p1 = W.on("plate", 2256, CATWALK)                 # 3584..3640
    assert p1.y == 3612
    NOTES["plate1"] = p1
    W.hook(p1, p1, 1, SETSTATE, -1)                   # acts once, then stays pressed
    W.hook(d1, p1, 1, LOWER, CATWALK + 60)            # the door sinks into the floor
    NOTES["ladder_x"] = 1950


def catwalk(W):
    """The catwalk: one-way supports from the tower to the coal yard, with a gap where the lever
    rides up beside the lift, four valve bays and glass pipes down to the boiler."""
    xs = []
    x = 1894
    while x + 112 <= 3800:
        xs.append(x + 56)
        x += 112
    x = 3860
    while x + 112 <= 5370:
        xs.append(x + 56)
        x += 112
    for cx in xs:
        W.put("support", cx, CATWALK + 7)
    NOTES["catwalk_end"] = max(xs) + 56
    # Valve bays: a brace stops the walk right of each valve; the valve stands in front of it.
    valves = []
    for s in (2700, 2950, 3200, 3450):
        W.on("brace", s, CATWALK)
        valves.append(W.on("valve", s - 34, CATWALK))
    NOTES["valves"] = valves
    NOTES["braces"] = (2700, 2950, 3200, 3450)


def hall(W, boiler_pipes):
    """The engine hall: boiler and gauge, the button, the furnace with its gauge and cart, the
    coal yard with the loaded cart and the shovel, the lift shaft wall."""
    n = NOTES
    # The call lever waits inside the cellar's masonry (put first, so the floor and the bricks
    # hide it) until the engine button raises it onto the hall floor: from then on every landing
    # on it brings the lift and its lever back down, so a ride missed can always be taken again.
    n["callever"] = W.put("lever", 3440, CELLAR + 20)
    # Floor of the hall with the cellar below it.
    floor_row(W, 2440, 5730, HALL)
    wall_rect(W, 2440, 5730, CELLAR, CELLAR + 152)
    # East wall of the hall: the fall from the catwalk's end is held against it (x <= 5380).
    wall_rect(W, 5400, 5720, CATWALK - 340, HALL + 44)
    # Tracks under the two carts, level with the floor.
    for x0, x1 in ((3740, 3910), (5130, 5330)):
        W.put("trackl", x0 + 24, HALL + 8)
        x = x0 + 48
        while x < x1 - 43:
            W.put("trackm", min(x + 66, x1 - 43 - 66), HALL + 7)
            x += 133
        W.put("trackr", x1 - 21, HALL + 7)

    n["boiler"] = W.put("boiler", 3563, 5217)
    n["meter1"] = W.put("meter", 3563, 5284)
    W.put("boxl", 3612, 5289)                          # fills the gap up to the button's foot
    W.put("boxs", 3607, 5257)                          # and the step from the gauge up to it
    W.put("boxs", 3645, 5296)                          # the button's foot
    n["button"] = W.put("button", 3645, 5260)
    W.set(n["button"], -2)
    # A bracket between boiler and button: a walk off the furnace top is held above the button
    # (x >= 3660) and lands on it, and stays there.
    for y in (5152, 5177, 5202, 5221):
        W.put("boxs", 3627, y)
    # Crates fill the narrow gap between the button and the furnace up to the button's top: a
    # fall from the furnace top never ends down between them, where nothing leads out.
    W.put("boxs", 3677, 5248)
    W.put("boxs", 3677, 5273)
    n["furnace"] = W.put("furnace", 3724, 5220)
    n["meter2"] = W.put("meter", 3726, 5284)
    W.put("boxs", 3770, HALL - 12)                     # buffer stop: a walk from the east ends at x 3803
    n["cart0"] = W.put("cart", 3825, 5282)
    # The walkway at the furnace top, reached by a jump from the floor (one-way supports).
    for cx in (3820, 3932, 4044):
        W.put("support", cx, 5179)
    # Plate on its shelf above the furnace; the lift passes over it.
    W.put("girder", 3701, 5062)
    n["plate2"] = W.put("plate", 3701, 5018)
    W.set(n["plate2"], -1)
    # Right wall of the lift shaft: pins a jump onto the lever on the lowered lift (x <= 3834).
    wall_rect(W, 3854, 4014, 4856, 5084)

    # Coal yard.
    n["cart1"] = W.put("cart", 5227, 5278)
    W.set(n["cart1"], 2)
    n["shovel"] = W.put("shovel", 5227, 5100)
    n["lev_coal"] = W.put("lever", 4996, 5282)      # lowers the shovel onto the loaded cart
    n["lev_show"] = W.put("lever", 4910, 5282)      # sends the full shovel west
    n["lev_furn"] = W.put("lever", 4143, 5284)      # lower the shovel into the furnace cart
    for lv in (n["lev_coal"], n["lev_show"], n["lev_furn"]):
        W.set(lv, 1)
    # Hood columns: a jump leftwards from beside the lever is stopped above it. They end high
    # enough that he can hop onto the lever from the west too and walk off it on either side.
    for lv in (n["lev_coal"], n["lev_show"], n["lev_furn"]):
        for y in range(5060, 5175, 25):
            W.put("boxs", lv.x - 6 - 12, y + 12)     # right edge at lever x - 6
    # Cellar levers (they start on; each runs machinery below the floor).
    n["lev_cellar1"] = W.put("lever", 3875, 5450)
    n["lev_cellar2"] = W.put("lever", 5165, 5448)
    W.set(n["lev_cellar1"], 1)
    W.set(n["lev_cellar2"], 1)

    # Lift, and the lever that rides it, locked until the lift comes down.
    n["lift"] = W.put("lift", 3681, 3475)
    n["lever"] = W.put("lever", 3814, 3434)
    W.set(n["lever"], -1)

    # Wiring.
    shovel, c0, c1, fur, m1, m2, btn = (n[k] for k in
                                        ("shovel", "cart0", "cart1", "furnace", "meter1",
                                         "meter2", "button"))
    # Each yard lever undoes at its next landing what it did at the last, so the levers can be
    # worked in any order and again: the shovel can always be brought back over either cart.
    W.hook(shovel, n["lev_coal"], 0, LOWER, 5262)
    W.hook(shovel, n["lev_coal"], 1, RAISE, 5100)
    W.hook(shovel, c1, 0, RAISE, 5100)
    W.hook(shovel, n["lev_show"], 0, LEFT, 3825)
    W.hook(shovel, n["lev_show"], 1, RIGHT, 5227)
    W.hook(shovel, n["lev_furn"], 0, LOWER, 5262)
    W.hook(shovel, n["lev_furn"], 1, RAISE, 5100)
    W.hook(fur, c0, 2, SETSTATE, 1)
    W.hook(m2, c0, 2, SETSTATE, 100)
    W.hook(c0, fur, 1, SETSTATE, 0)
    W.hook(btn, m1, 100, ADDSTATE, 1)
    W.hook(btn, m2, 100, ADDSTATE, 1)
    for v in n["valves"]:
        W.hook(n["boiler"], v, 6, ADDSTATE, 25)
        W.hook(m1, v, 6, ADDSTATE, 25)
    for v, pipes in zip(n["valves"], boiler_pipes):
        for p in pipes:
            W.hook(p, v, 6, SETSTATE, 1)
    lift, lever = n["lift"], n["lever"]
    W.hook(lift, btn, 1, LOWER, 5140)
    W.hook(lever, btn, 1, LOWER, 5099)
    W.hook(n["plate2"], btn, 1, SETSTATE, 0)
    W.hook(lever, lever, 1, RAISE, 2430)
    W.hook(lever, lever, 2, SETSTATE, 0)
    W.hook(lift, lever, 1, RAISE, 2471)
    cl = n["callever"]
    W.hook(cl, btn, 1, RAISE, HALL - 10)
    for s in (0, 1):
        W.hook(lift, cl, s, LOWER, 5140)
        W.hook(lever, cl, s, LOWER, 5099)
    # A ladder of steps from the hall floor up to the catwalk beside the shaft: whoever drops into
    # the hall, before or after the valves are done, climbs back with standing jumps.
    for k in range(1, 12):
        W.put("step", LADDER_X, HALL - 140 * k + 6)


def deck(W):
    """The deck at the top of the shaft: the door held shut by the crank's counterweights, the
    weights, the first fan button and the first fan chimney."""
    n = NOTES
    d2 = W.put("door", 2690, DECK - 52)               # 2676..2704
    n["door2"] = d2
    floor_row(W, 1980, 3180, DECK)
    floor_row(W, 3180, 3490, DECK, "wall1")
    n["crank1"] = W.on("crank", 2734, DECK)
    # The weights hang over the deck from their anchors 300 pixels above.
    n["weights"] = [W.put("weights", 2085, 2330), W.put("weights", 2173, 2331),
                    W.put("weights", 2262, 2331), W.put("weightm", 2442, 2314),
                    W.put("weightm", 2529, 2315)]
    for wt in n["weights"]:
        W.set(wt, 1)
        W.hook(wt, n["crank1"], 1, SETSTATE, 2)
        W.hook(wt, n["crank1"], 0, SETSTATE, 1)
    W.hook(d2, n["crank1"], 1, LOWER, DECK + 60)
    # Fan button with its hood (right edge 2340: a leftward jump lands on it at x 2360..2365).
    n["button1"] = W.on("button", 2360, DECK)
    for y in range(DECK - 224, DECK - 74, 25):
        W.put("boxs", 2328, y + 12)
    # Chimney 1: a fan set into the deck at 1960 between two walls.
    # A crate right of the fans stops the walk (x >= 2035); a short hop from there lands on the
    # fan with no arrow held, so the fan throws him straight up.
    n["fan1"] = W.put("turbine", 1960, DECK + 27)
    n["fan1b"] = W.put("turbine", 1920, DECK + 27)
    W.on("boxs", 2003, DECK)
    wall_rect(W, 1725, 1885, GALLERY + 24, DECK - 24)
    wall_rect(W, 2030, 2190, GALLERY + 24, DECK - 300)


def gallery(W):
    """The middle gallery: two springs throw the player up to two collectables; the second fan
    button and the second chimney."""
    n = NOTES
    W.put("support", 1960, GALLERY + 7)
    floor_row(W, 2030, 3630, GALLERY)
    W.put("sheet", 3662, GALLERY + 19)
    # Spring A stands on the floor against a brace (player x 2052..2057).
    n["springA"] = W.on("spring", 2057, GALLERY)
    W.on("brace", 2089, GALLERY)
    n["coinA"] = W.put("collector", 2057, 1000)
    # Spring B hangs on a pole; a jump from the floor reaches its top (player x 2839..2844).
    n["springB"] = W.put("spring", 2844, 1224)
    W.put("pole", 2844, 1224 + 31 + 92)
    W.on("brace", 2876, GALLERY)
    n["coinB"] = W.put("collector", 2844, 887)
    # Fan button 2 with its hood (walk right into it: hood left edge 3300 + 20).
    n["button2"] = W.on("button", 3300, GALLERY)
    for y in range(GALLERY - 224, GALLERY - 74, 25):
        W.put("boxs", 3300 + 20 + 12, y + 12)
    # Chimney 2: two fans in the floor; a crate stops the walk (x <= 3714) and a short hop
    # lands on a fan with no arrow held (x 3775..3835), so it throws him straight up.
    n["fan2"] = W.put("turbine", 3780, GALLERY + 27)
    n["fan2b"] = W.put("turbine", 3820, GALLERY + 27)
    W.put("sheet", 3722, GALLERY + 19)
    W.on("boxs", 3747, GALLERY)
    W.put("girder", 3898, GALLERY + 16)
    wall_rect(W, 3880, 4040, ROOF + 24, GALLERY - 84)
    wall_rect(W, 3500, 3660, ROOF + 24, GALLERY - 84)
    # The collapsing slab beyond the chimney, over the drop to the deck.
    n["floor1"] = W.put("floor1", 4525, 1400)
    W.set(n["floor1"], 5)


def roof(W):
    """The roof walk: two collectables over braces, the four slots and the clock."""
    n = NOTES
    # The chimney's top opens through one-way supports, so the throw lands on them.
    floor_row(W, 1300, 3660, ROOF)
    for cx in (3716, 3828):
        W.put("support", cx + 60, ROOF + 7)
    W.put("sheet", 3698, ROOF + 19)
    W.on("brace", 3697 - 12, ROOF)
    n["coinC"] = W.put("collector", 3717, 150)
    W.on("brace", 2711 - 12, ROOF)
    n["coinD"] = W.put("collector", 2731, 120)
    n["slots"] = [W.put("slot", 1798, 273), W.put("slot", 1683, 273), W.put("slot", 1530, 271),
                  W.put("slot", 1414, 271)]
    for s in n["slots"][1:]:
        W.set(s, -1)
    n["clock"] = W.put("clock", 1040, -159)
    for a, b in zip(n["slots"], n["slots"][1:]):
        W.hook(b, a, 1, SETSTATE, 0)
    for s in n["slots"]:
        W.hook(s, s, 1, SETSTATE, 2)
    W.hook(n["clock"], n["slots"][-1], 1, SETSTATE, 1)
    # The way down: off the roof's west end, along the shaft wall to the meadow (x >= 1200). The
    # wall stands higher than any jump from the roof walk reaches, so nobody leaves the works west.
    wall_rect(W, 1020, 1180, ROOF - 280, 4140)
