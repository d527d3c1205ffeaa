"""Machinery that shows what the player set going: gear trains, chains, pistons, fans, glass pipes.

Each gate of the route drives something the player can see from where he stands. Solid moving
parts (dishes, pistons) stay where the player never walks: the cellar under the hall floor and
the walls of the shafts.
"""
from world import SETSTATE, LOWER, RAISE, LEFT, RIGHT, REVOLVE, REVOLVECC
from areas import NOTES, CATWALK, HALL, CELLAR, DECK, GALLERY, ROOF


def gear_train(W, x, y, n, kinds=("gearl", "gears", "gearxl")):
    """A row of meshing gears starting at (x, y), alternately a little up and down."""
    size = {"gearxl": 98, "gearl": 75, "gearm": 58, "gears": 42}
    out = []
    for i in range(n):
        k = kinds[i % len(kinds)]
        out.append(W.put(k, x, y + (8 if i % 2 else -8)))
        x += size[k] * 2 // 3 + 6
    return out


def drive(W, gears, sender, state, turn=True):
    """Neighbouring gears turn opposite ways, as meshing gears do."""
    for i, g in enumerate(gears):
        W.hook(g, sender, state, SETSTATE, (1 if i % 2 == 0 else 2) if turn else 0)


def glass_pipes(W):
    """Glass pipes under each valve, and the plain pipe run down to the boiler."""
    out = []
    counts = (3, 3, 3, 2)
    for v, c in zip(NOTES["valves"], counts):
        pipes = []
        for k in range(c):
            pipes.append(W.put("clearpipev", v.x, CATWALK + 14 + 51 + 101 * k))
        out.append(pipes)
    return out


def build(W):
    n = NOTES
    # The slots' gear trains, some of them already turning.
    start = [("gearm", 1817, 239, 2), ("gearm", 1659, 90, 1), ("gears", 1806, 196, 1),
             ("gears", 1750, 138, 1), ("gearl", 1803, 142, 2), ("gearl", 1720, 94, 2)]
    for k, x, y, s in start:
        W.set(W.put(k, x, y), s)
    slots = n["slots"]
    trains = [gear_train(W, 1720 - 115 * i, 200, 3 + (i % 2)) for i in range(4)]
    for s, tr in zip(slots, trains):
        drive(W, tr, s, 1)
    clock_train = gear_train(W, 1130, 60, 3, ("gearxl", "gearl", "gearm"))
    drive(W, clock_train, slots[-1], 1)
    W.hook(clock_train[1], clock_train[0], 1, SETSTATE, 2)      # the big wheel drives the next

    # One-shot plate: gears in the tower turn once the door goes down.
    drive(W, gear_train(W, 2180, 3470, 3), n["plate1"], 1)

    # Valves: two of them also turn the pump wheels beside the boiler.
    pump = gear_train(W, 3450, 5120, 2, ("gearl", "gears"))
    W.hook(pump[0], n["valves"][0], 6, SETSTATE, 1)
    W.hook(pump[1], n["valves"][1], 6, SETSTATE, 2)

    # The engine button: gears over the boiler start with the lift.
    btn_gears = gear_train(W, 3520, 5000, 4)
    drive(W, btn_gears, n["button"], 1)
    # The lift's own winding gears follow its travel.
    lift_gears = gear_train(W, 3420, 4300, 4, ("gearxl", "gearm"))
    for i, g in enumerate(lift_gears):
        W.hook(g, n["lift"], 1, REVOLVE if i % 2 == 0 else SETSTATE, 2 if i % 2 == 0 else 1)
        W.hook(g, n["lift"], 0, SETSTATE, 0)

    # Shaft machinery started by the plate: chains in the shaft wall, each driving gears that
    # change direction at every reversal of the chain.
    chains = []
    for i, (x, y) in enumerate([(3960, 3700), (4040, 3700), (3960, 4150), (4040, 4150),
                                (3380, 3700), (3300, 3700), (3380, 4700), (3300, 4700)]):
        c = W.put("chain", x, y)
        chains.append(c)
        W.hook(c, n["plate2"], 1, SETSTATE, 2)
        tr = gear_train(W, x - 20, y + 430, 3, ("gears", "gearm", "gearl"))
        for j, g in enumerate(tr):
            W.hook(g, c, 2, SETSTATE, 1 if j % 2 == 0 else 2)
            W.hook(g, c, 1, SETSTATE, 2 if j % 2 == 0 else 1)
    # The plate also sets the shaft's big wheels going.
    big = gear_train(W, 3440, 3900, 6, ("gearxl", "gearl"))
    drive(W, big, n["plate2"], 1)

    # Cellar: three pistons and their dishes and struts, worked by the cellar levers.
    pistons = []
    for x in (3980, 4400, 4820):
        p = W.put("piston", x, CELLAR - 50)
        pistons.append(p)
    for lv in (n["lev_cellar1"], n["lev_cellar2"], n["lev_show"]):
        for p in pistons:
            W.hook(p, lv, 0, SETSTATE, 1)
    for i, p in enumerate(pistons):
        d = W.put("dish", p.x + 70, CELLAR - 40)
        W.hook(d, p, 2, RAISE, CELLAR - 100)
        W.hook(d, p, 1, LOWER, CELLAR - 20)
        s = W.put("strut", p.x - 70, CELLAR - 60)
        W.hook(s, p, 2, RAISE, CELLAR - 110)
        W.hook(s, p, 1, LOWER, CELLAR - 60)
        r = W.put("rods", p.x, CELLAR - 100)
        W.hook(r, p, 2, RIGHT, p.x + 30)
        W.hook(r, p, 1, LEFT, p.x - 30)
        tr = gear_train(W, p.x - 40, CELLAR - 20, 2, ("gearm", "gears"))
        for j, g in enumerate(tr):
            W.hook(g, p, 1, SETSTATE, 1 if j == 0 else 2)
            W.hook(g, p, 2, SETSTATE, 2 if j == 0 else 1)
        W.hook(tr[0], p, 0, SETSTATE, 0)
        # The struts' stops set a flywheel going.
        if i < 2:
            fly = W.put("gearxl", p.x + 150, CELLAR - 60)
            W.hook(fly, s, 0, SETSTATE, 1 + i)
            W.hook(fly, s, 1, SETSTATE, 2 - i)
    # The lever by the shovel also sets the yard's gear wall turning.
    for lv, x in ((n["lev_show"], 4700), (n["lev_coal"], 5050), (n["lev_furn"], 4250)):
        tr = gear_train(W, x, 4960, 3)
        drive(W, tr, lv, 0)

    # Shovel: the pulley wheels turn while it moves.
    pul = gear_train(W, 5180, 4980, 4, ("gearm", "gears"))
    for j, g in enumerate(pul):
        W.hook(g, n["shovel"], 1, SETSTATE, 1 if j % 2 == 0 else 2)
        W.hook(g, n["shovel"], 0, SETSTATE, 0)

    # Crank 1 also turns the winding gear over the weights; crank 2 in the store works a wheel.
    wind = W.put("gearl", 2600, 1980)
    W.hook(wind, n["crank1"], 1, REVOLVE, 2)
    n["crank2"] = W.on("crank", 1500, DECK)
    W.hook(W.put("gearm", 1500, 2300), n["crank2"], 1, REVOLVECC, 3)

    # Fans: nine on the first button (one in the chimney, eight in the store beside it), four on
    # the second, and one that nothing switches on.
    fans1 = [n["fan1"], n["fan1b"]] + [W.put("turbine", 1320 + 52 * i, DECK + 27) for i in range(7)]
    for f in fans1:
        W.hook(f, n["button1"], 1, SETSTATE, 1)
    fans2 = [n["fan2"], n["fan2b"]] + [W.put("turbine", 4060 + 60 * i, GALLERY + 27) for i in range(2)]
    for f in fans2:
        W.hook(f, n["button2"], 1, SETSTATE, 1)
    W.put("turbine", 4200, GALLERY + 27)
    for b, x, y, k in ((n["button1"], 1500, 2100, 8), (n["button2"], 4050, 1150, 4)):
        tr = gear_train(W, x, y, k)
        drive(W, tr, b, 1)
    # A ring of gears over the engine button.
    for g in gear_train(W, 3540, 4700, 4, ("gearm", "gears")):
        W.hook(g, n["button"], 1, REVOLVE, 4)
    # A rodl sweeps when the fans start.
    rl = W.put("rodl", 1550, 2050)
    W.hook(rl, n["button1"], 1, REVOLVECC, 4)
    for k in range(5):
        r = W.put("rodl", 3450 + 40 * k, 4500 + 30 * k)
        W.hook(r, n["lift"], 1, REVOLVECC if k % 2 else REVOLVE, 2)
    for k in range(4):
        s = W.put("strut", 2200 + 120 * k, 3400)
        W.hook(s, n["plate1"], 1, RIGHT if k % 2 else LEFT, 2200 + 120 * k + (40 if k % 2 else -40))
