"""The level builder: objects, starting states and hooks, written out as a level script.

Every object gets a variable (player, m1, m2, ...) in the order it is put; `set` lines follow the
put of their object; hooks are written after all objects, grouped by listener in creation order.
"""

# Box sizes (w, h) and whether the kind stands in the way, as the game's kinds define them.
KINDS = {
    "boiler": (44, 89, 1), "boxl": (39, 39, 1), "boxs": (25, 25, 1), "brace": (24, 72, 1),
    "brown": (400, 400, 1), "button": (38, 48, 1), "burrow": (332, 187, 1),
    "burrowdoor": (37, 104, 0), "cart": (114, 54, 1), "cheese": (37, 35, 1), "chain": (20, 37, 0),
    "clearpipeh": (101, 8, 0), "clearpipev": (8, 101, 0), "clock": (301, 303, 1),
    "collector": (25, 24, 0), "cylinder": (89, 20, 1), "crank": (20, 77, 1), "dish": (104, 30, 1),
    "door": (29, 104, 1), "floor1": (300, 50, 1), "floor2": (400, 24, 1), "furnace": (69, 97, 1),
    "gearl": (10, 10, 0), "gearm": (10, 10, 0), "gears": (10, 10, 0), "gearxl": (10, 10, 0),
    "girder": (115, 33, 1), "ground": (400, 316, 1), "joint": (35, 34, 0), "lever": (20, 20, 1),
    "lift": (370, 61, 1), "meter": (57, 57, 1), "owl": (22, 46, 1), "pipec1": (27, 48, 0),
    "pipec2": (18, 47, 0), "pipec3": (48, 26, 0), "pipec4": (27, 51, 0), "pipec5": (35, 48, 0),
    "pipec6": (35, 48, 0), "pipeh": (102, 8, 0), "pipev": (8, 101, 0), "piston": (10, 100, 1),
    "plate": (70, 56, 1), "player": (24, 40, 1), "pole": (16, 184, 0), "pushbox": (46, 46, 1),
    "rodl": (202, 12, 0), "rods": (123, 13, 0), "roof": (200, 100, 1), "sheet": (76, 38, 1),
    "shovel": (50, 50, 0), "slot": (25, 24, 0), "smokestack": (27, 88, 0), "spring": (32, 63, 1),
    "step": (29, 12, 1), "strut": (89, 91, 0), "support": (112, 14, 1), "tank": (60, 80, 1),
    "trackl": (48, 16, 1), "trackm": (133, 15, 1), "trackr": (43, 15, 1), "truss": (23, 61, 0),
    "turbine": (40, 55, 1), "valve": (30, 40, 1), "wall1": (160, 76, 1), "weightl": (41, 106, 1),
    "weightm": (33, 71, 1), "weights": (29, 48, 1), "wheel": (132, 22, 1),
}

# Reaction codes.
SETSTATE, ADDSTATE, SUBSTATE, LOWER, RAISE, LEFT, RIGHT, REVOLVE, REVOLVECC = 1, 2, 3, 4, 5, 6, 7, 8, 9


class Obj:
    def __init__(self, world, kind, x, y):
        self.world, self.kind, self.x, self.y = world, kind, int(x), int(y)
        self.w, self.h, self.solid = KINDS[kind]
        self.var = None
        self.state = None

    @property
    def top(self):
        return self.y - self.h // 2

    @property
    def left(self):
        return self.x - self.w // 2

    @property
    def right(self):
        return self.x + self.w // 2

    def __repr__(self):
        return "%s(%d,%d)" % (self.kind, self.x, self.y)


class World:
    def __init__(self):
        self.objects = []   # in put order; objects[0] is the player
        self.hooks = []     # (listener, sender, state, reaction, data)

    def put(self, kind, x, y):
        o = Obj(self, kind, x, y)
        self.objects.append(o)
        return o

    def set(self, o, state):
        o.state = int(state)

    def hook(self, listener, sender, state, reaction, data=0):
        self.hooks.append((listener, sender, int(state), int(reaction), int(data)))

    # Placing by edges keeps the geometry readable: `on(kind, x, top)` stands an object with its
    # box bottom on a surface whose top is `top`.
    def on(self, kind, x, top):
        return self.put(kind, x, top - KINDS[kind][1] // 2)

    def script(self):
        assert self.objects[0].kind == "player"
        n = 0
        for o in self.objects:
            if o.kind == "player":
                o.var = "player"
            else:
                n += 1
                o.var = "m%d" % n
        lines = []
        for o in self.objects:
            lines.append('%s=put("%s",%d,%d)' % (o.var, o.kind, o.x, o.y))
            if o.state is not None:
                lines.append("set(%s,%d)" % (o.var, o.state))
        order = {id(o): i for i, o in enumerate(self.objects)}
        for l, s, st, r, d in sorted(self.hooks, key=lambda h: order[id(h[0])]):
            lines.append("hook(%s,%s,%d,%d,%d)" % (l.var, s.var, st, r, d))
        return "".join(line + "\r\n" for line in lines)
