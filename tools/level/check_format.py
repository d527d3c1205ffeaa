#!/usr/bin/python3
"""Checks a level file against the rules of a level script and the fixed shape of the built-in level.

Usage: /usr/bin/python3 tools/level/check_format.py [LEVEL]    (LEVEL defaults to tamsket/fun.level)

Exit status 0 when every rule holds; otherwise each broken rule is printed on a line of its own.

The built-in level may be reshaped (another way up here, a store of crates there) as long as it
keeps what the game and its tests lean on: its size and its three line forms, the number of
objects of each kind near the plan, its starting states, and the wiring of the opening, of the
valves, furnace and engine button that gate the middle, and of the slots and clock of the ending.
"""
import collections
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LEVEL = os.path.join(HERE, "..", "..", "tamsket", "fun.level")
sys.path.insert(0, HERE)
from world import KINDS, SETSTATE, ADDSTATE, SUBSTATE, LOWER, RAISE, REVOLVE, REVOLVECC  # noqa: E402

REMOVE = 0
VAR = r'(player|m[1-9][0-9]*)'
PUT = re.compile(r'(m([1-9][0-9]*))=put\("([a-z0-9]+)",(-?[0-9]+),(-?[0-9]+)\)$')
SET = re.compile(r'set\(%s,(-?[0-9]+)\)$' % VAR)
HOOK = re.compile(r'hook\(%s,%s,(-?[0-9]+),(-?[0-9]+),(-?[0-9]+)\)$' % (VAR, VAR))
FIRST_LINE = 'player=put("player",840,4152)'

# The file's size: near these, so that loading it stays as cheap as the tests expect.
BYTES, LINES, SIZE_SLACK = 81756, 2824, 0.05
LONGEST_LINE = 33
HOOKS, HOOK_SLACK = 246, 0.15

# How many objects of each kind the built-in level was planned with. decor.py aims at the same
# numbers for the kinds it builds; they are written out again here on purpose, since a checker that
# took its numbers from the generator it checks would follow any change made there.
PLANNED = {
    "wall1": 670, "boxs": 199, "truss": 195, "girder": 163, "sheet": 145, "boxl": 137,
    "step": 122, "pole": 99, "pipeh": 67, "smokestack": 61, "pipev": 55, "roof": 52,
    "floor2": 51, "joint": 49, "support": 36, "cylinder": 30, "pipec4": 30, "pipec3": 28,
    "pipec1": 24, "pipec2": 23, "floor1": 21, "strut": 21, "gearm": 20, "brown": 18, "tank": 18,
    "gears": 17, "spring": 15, "gearl": 14, "turbine": 14, "button": 12, "gearxl": 12,
    "pipec5": 11, "dish": 10, "trackm": 9, "brace": 8, "lever": 8, "rods": 8, "chain": 6,
    "clearpipeh": 6, "rodl": 6, "clearpipev": 5, "collector": 4, "door": 4, "ground": 4,
    "slot": 4, "valve": 4, "cart": 3, "pipec6": 3, "piston": 3, "plate": 3, "weights": 3,
    "crank": 2, "meter": 2, "shovel": 2, "weightl": 2, "weightm": 2, "wheel": 2,
    "boiler": 1, "burrow": 1, "burrowdoor": 1, "cheese": 1, "clock": 1, "furnace": 1, "lift": 1,
    "owl": 1, "player": 1, "pushbox": 1, "trackl": 1, "trackr": 1,
}
assert set(PLANNED) == set(KINDS)
# Kinds whose number the play depends on, not only the look: one player (a second replaces
# him), one cheese and one owl (the owl takes every cheese, and every owl brings one back), one
# burrow with its door, one clock to strike; four collectables for the four slots; four valves, each
# adding a quarter of the boiler's gauge; the two gauges that unlock the engine button; the one
# boiler and furnace they watch.
EXACT = {"player", "cheese", "owl", "burrow", "burrowdoor", "clock", "collector", "slot", "valve",
         "meter", "boiler", "furnace"}
# Where the level departs from its plan by more than the slack below (more gears in its trains,
# glass pipes under its valves, earth and tanks; fewer of one elbow), the number it holds: each of
# these kinds may come back towards its plan but stray no further.
DEPARTED = {"brown": 34, "gearl": 33, "gears": 31, "gearxl": 20, "tank": 24, "clearpipev": 11,
            "pipec5": 3}


def count_range(kind):
    """The numbers of objects of a kind that the level may hold."""
    planned = PLANNED[kind]
    if kind in EXACT:
        return planned, planned
    lo = min(planned, DEPARTED.get(kind, planned))
    hi = max(planned, DEPARTED.get(kind, planned))
    # Common kinds within 15%, the rarer ones within 30% or three objects, whichever is more.
    slack = 0.15 * planned if planned >= 20 else max(3, 0.3 * planned)
    return max(1, math.ceil(lo - slack)), math.floor(hi + slack)


# The objects that start in another state than 0: (kind, x, y, state).
STARTING_STATES = [
    ("cart", 5227, 5278, 2),
    ("lever", 4143, 5284, 1), ("lever", 4910, 5282, 1), ("lever", 4996, 5282, 1),
    ("lever", 3875, 5450, 1), ("lever", 5165, 5448, 1),
    ("lever", 3814, 3434, -1),
    ("plate", 3701, 5018, -1),
    ("weightm", 2442, 2314, 1), ("weightm", 2529, 2315, 1),
    ("weights", 2085, 2330, 1), ("weights", 2173, 2331, 1), ("weights", 2262, 2331, 1),
    ("floor1", 4525, 1400, 5),
    ("slot", 1683, 273, -1), ("slot", 1530, 271, -1), ("slot", 1414, 271, -1),
    ("gearm", 1817, 239, 2), ("gearm", 1659, 90, 1),
    ("gears", 1806, 196, 1), ("gears", 1750, 138, 1),
    ("gearl", 1803, 142, 2), ("gearl", 1720, 94, 2),
    ("button", 3645, 5260, -2),
]

# The objects the opening, the gates and the ending are made of (the player is line 1).
NAMED = {
    "cheese": ("cheese", 800, 4162), "owl": ("owl", 800, 3632),
    "burrow": ("burrow", -12, 4031), "burrowdoor": ("burrowdoor", 133, 4146),
    "door": ("door", -50, 4123),
    "collector1": ("collector", 2731, 120), "collector2": ("collector", 3717, 150),
    "collector3": ("collector", 2057, 1000), "collector4": ("collector", 2844, 887),
    # filled from right to left
    "slot1": ("slot", 1798, 273), "slot2": ("slot", 1683, 273), "slot3": ("slot", 1530, 271),
    "slot4": ("slot", 1414, 271),
    "clock": ("clock", 1040, -159),
    "boiler": ("boiler", 3563, 5217), "meter1": ("meter", 3563, 5284),
    "meter2": ("meter", 3726, 5284), "button": ("button", 3645, 5260),
    "cart": ("cart", 3825, 5282), "furnace": ("furnace", 3724, 5220),
    "lift": ("lift", 3681, 3475), "lever": ("lever", 3814, 3434),
    "plate1": ("plate", 2256, 3612), "plate2": ("plate", 3701, 5018),
}

# The hooks whose listener is its own sender: (name, state, reaction, data). Each slot turns once
# filled; the tower's plate acts once and stays pressed; the lever rides up and stops.
SELF_HOOKS = [("slot1", 1, SETSTATE, 2), ("slot2", 1, SETSTATE, 2), ("slot3", 1, SETSTATE, 2),
              ("slot4", 1, SETSTATE, 2), ("plate1", 1, SETSTATE, -1),
              ("lever", 1, RAISE, 2430), ("lever", 2, SETSTATE, 0)]

# The wiring that gates the level: (listener, sender, state, reaction, data); None for any data.
WIRING = [
    ("slot2", "slot1", 1, SETSTATE, 0), ("slot3", "slot2", 1, SETSTATE, 0),
    ("slot4", "slot3", 1, SETSTATE, 0), ("clock", "slot4", 1, SETSTATE, 1),
    ("button", "meter1", 100, ADDSTATE, 1),
    ("furnace", "cart", 2, SETSTATE, 1), ("meter2", "cart", 2, SETSTATE, 100),
    ("button", "meter2", 100, ADDSTATE, 1), ("cart", "furnace", 1, SETSTATE, 0),
    ("lift", "button", 1, LOWER, None), ("lever", "button", 1, LOWER, None),
    ("plate2", "button", 1, SETSTATE, 0),
]
# The listeners whose every hook is part of the wiring above.
GATES = ("slot1", "slot2", "slot3", "slot4", "clock", "meter1", "button")
GEARS_STARTED_BY_BUTTON = 4
GEAR_KINDS = {"gearl", "gearm", "gears", "gearxl"}
REACTIONS = {0: "REMOVE", 1: "SETSTATE", 2: "ADDSTATE", 3: "SUBSTATE", 4: "LOWER", 5: "RAISE",
             6: "LEFT", 7: "RIGHT", 8: "REVOLVE", 9: "REVOLVECC"}
UNUSED_REACTIONS = {REMOVE, SUBSTATE}
# Hooks on these would change the opening or the ending, which run by themselves.
UNHOOKED_KINDS = {"player", "owl", "cheese", "collector", "burrow", "burrowdoor"}

Obj = collections.namedtuple("Obj", "var kind x y")
Hook = collections.namedtuple("Hook", "line listener sender state reaction data")


def show(o):
    return "the %s at (%d, %d)" % (o.kind, o.x, o.y)


def read(text, errors):
    """The objects in put order (the player first), their starting states and the hooks; line
    rules broken on the way are added to errors."""
    lines = text.split("\n")
    if lines[-1] == "":
        del lines[-1]
    lines = [l[:-1] if l.endswith("\r") else l for l in lines]
    objects, states, hooks = {}, {}, []
    if not lines or lines[0] != FIRST_LINE:
        errors.append("line 1 is not %s" % FIRST_LINE)
    else:
        objects["player"] = Obj("player", "player", 840, 4152)
    last_put, in_hooks, last_listener = None, False, 0
    order = {}
    for n, l in enumerate(lines[1:], 2):
        m = PUT.match(l)
        if m:
            var, kind = m.group(1), m.group(3)
            if in_hooks:
                errors.append("line %d: a put after the hooks" % n)
            if int(m.group(2)) != sum(v != "player" for v in objects) + 1:
                errors.append("line %d: variables out of order" % n)
            if kind not in KINDS:
                errors.append("line %d: no kind %s" % (n, kind))
            objects[var] = Obj(var, kind, int(m.group(4)), int(m.group(5)))
            order[var] = len(order) + 1
            last_put = var
            continue
        m = SET.match(l)
        if m:
            if in_hooks or m.group(1) != last_put or m.group(1) in states:
                errors.append("line %d: a set not right after its put" % n)
            if m.group(1) in objects:
                states[m.group(1)] = int(m.group(2))
            continue
        m = HOOK.match(l)
        if m:
            in_hooks = True
            listener, sender = m.group(1), m.group(2)
            if listener not in objects or sender not in objects:
                errors.append("line %d: a hook on an object not put" % n)
                continue
            if order.get(listener, 0) < last_listener:
                errors.append("line %d: hooks out of listener order" % n)
            last_listener = order.get(listener, 0)
            hooks.append(Hook(n, objects[listener], objects[sender], *map(int, m.groups()[2:])))
            continue
        errors.append("line %d is no put, set or hook: %s" % (n, l))
    return lines, list(objects.values()), {objects[v]: s for v, s in states.items()}, hooks


def check_shape(data, text, lines, errors):
    if not (1 - SIZE_SLACK) * BYTES <= len(data) <= (1 + SIZE_SLACK) * BYTES:
        errors.append("%d bytes, not within %d%% of %d" % (len(data), SIZE_SLACK * 100, BYTES))
    if not (1 - SIZE_SLACK) * LINES <= len(lines) <= (1 + SIZE_SLACK) * LINES:
        errors.append("%d lines, not within %d%% of %d" % (len(lines), SIZE_SLACK * 100, LINES))
    if any(b > 127 for b in data):
        errors.append("a byte above 127")
    ends = text.count("\n")
    if ends != text.count("\r\n") or ends != text.count("\r"):
        errors.append("a line end that is not CR LF")
    if not text.endswith("\r\n"):
        errors.append("the last line does not end in CR LF")
    for bad in (" ", "\t", "--", "local", "get(", "echo("):
        if bad in text:
            errors.append("the file holds %r" % bad)
    for n, l in enumerate(lines, 1):
        if len(l) > LONGEST_LINE:
            errors.append("line %d is longer than %d characters" % (n, LONGEST_LINE))


def check_counts(objects, hooks, errors):
    count = collections.Counter(o.kind for o in objects)
    missing = set(KINDS) - set(count)
    if missing:
        errors.append("kinds never put: %s" % ", ".join(sorted(missing)))
    for kind in sorted(set(count) & set(KINDS)):
        lo, hi = count_range(kind)
        if not lo <= count[kind] <= hi:
            want = "%d" % lo if lo == hi else "%d to %d" % (lo, hi)
            errors.append("%d objects of kind %s, not %s" % (count[kind], kind, want))
    if not (1 - HOOK_SLACK) * HOOKS <= len(hooks) <= (1 + HOOK_SLACK) * HOOKS:
        errors.append("%d hooks, not within %d%% of %d" % (len(hooks), HOOK_SLACK * 100, HOOKS))


def check_states(states, errors):
    have = collections.Counter((o.kind, o.x, o.y, s) for o, s in states.items())
    want = collections.Counter(STARTING_STATES)
    for kind, x, y, s in sorted(want - have):
        errors.append("no set of the %s at (%d, %d) to %d" % (kind, x, y, s))
    for kind, x, y, s in sorted(have - want):
        errors.append("a set of the %s at (%d, %d) to %d, which starts otherwise" % (kind, x, y, s))


def check_hooks(objects, named, hooks, errors):
    for h in hooks:
        if h.reaction not in REACTIONS or h.reaction in UNUSED_REACTIONS:
            errors.append("line %d: reaction %s is not one the level uses" %
                          (h.line, REACTIONS.get(h.reaction, h.reaction)))
        for role, o in (("listener", h.listener), ("sender", h.sender)):
            if o.kind in UNHOOKED_KINDS or o == named.get("door"):
                errors.append("line %d: a hook with %s as %s" % (h.line, show(o), role))
        if h.sender.kind == "clock":
            errors.append("line %d: a hook on the clock as sender" % h.line)

    def describe(listener, sender, state, reaction, data):
        return "%s on %s's state %d: %s%s" % (show(listener), show(sender), state,
                                             REACTIONS.get(reaction, reaction),
                                             "" if data is None else " %d" % data)

    def matches(h, w):
        return h[1:5] == w[:4] and w[4] in (None, h.data)

    selves = [(named[n], named[n], s, r, d) for n, s, r, d in SELF_HOOKS if n in named]
    have = collections.Counter(h[1:] for h in hooks if h.listener == h.sender)
    for w in collections.Counter(selves) - have:
        errors.append("no hook of %s" % describe(*w))
    for h in have - collections.Counter(selves):
        errors.append("a hook of %s: only the slots, the tower's plate and the lever hook on "
                      "themselves" % describe(*h))

    wiring = [(named[l], named[s], st, r, d) for l, s, st, r, d in WIRING
              if l in named and s in named]
    if "boiler" in named and "meter1" in named:
        for v in (o for o in objects if o.kind == "valve"):
            wiring += [(named["boiler"], v, 6, ADDSTATE, 25), (named["meter1"], v, 6, ADDSTATE, 25)]
    for w in wiring:
        if not any(matches(h, w) for h in hooks):
            errors.append("no hook of %s" % describe(*w))
    # The gates hold no other hooks: nothing else may step the gauge or unlock the button, start
    # the clock or open a slot out of turn.
    gates = {named[n] for n in GATES if n in named}
    for h in hooks:
        if h.listener in gates and not any(matches(h, w) for w in wiring + selves):
            errors.append("line %d: a hook of %s, which is no part of its gate" %
                          (h.line, describe(*h[1:])))

    if "button" in named:
        started = {h.listener for h in hooks if h.sender == named["button"] and h.state == 1 and
                   h.listener.kind in GEAR_KINDS and
                   (h.reaction in (REVOLVE, REVOLVECC) or (h.reaction == SETSTATE and h.data))}
        if len(started) < GEARS_STARTED_BY_BUTTON:
            errors.append("%s's state 1 starts %d gears, not %d or more" %
                          (show(named["button"]), len(started), GEARS_STARTED_BY_BUTTON))


def check_cheese_path(objects, errors):
    # The owl's new cheese falls from (500, -600) straight down to 4160: nothing solid in its way.
    for o in objects:
        w, h, solid = KINDS.get(o.kind, (0, 0, 0))
        if solid and abs(o.x - 500) <= (w + 37) // 2 and o.y - h // 2 < 4160:
            errors.append("%s stands in the falling cheese's path" % show(o))


def check(data):
    """The rules data breaks, one line each; [] when it keeps them all."""
    errors = []
    text = data.decode("ascii", "replace")
    lines, objects, states, hooks = read(text, errors)
    check_shape(data, text, lines, errors)
    check_counts(objects, hooks, errors)
    named = {}
    for name, (kind, x, y) in NAMED.items():
        o = next((o for o in objects if (o.kind, o.x, o.y) == (kind, x, y)), None)
        if o:
            named[name] = o
        else:
            errors.append("no %s at (%d, %d)" % (kind, x, y))
    check_states(states, errors)
    check_hooks(objects, named, hooks, errors)
    check_cheese_path(objects, errors)
    return errors


def main(argv):
    path = argv[1] if len(argv) > 1 else LEVEL
    with open(path, "rb") as f:
        errors = check(f.read())
    for e in errors:
        print(e)
    print("%s: %s" % (os.path.basename(path), "ok" if not errors else "%d problems" % len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
