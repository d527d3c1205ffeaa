#!/usr/bin/python3
"""Writes tamsket/fun.level, the built-in level, from the areas described in this folder.

Run from anywhere: /usr/bin/python3 tools/level/make_level.py [--summary]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import areas      # noqa: E402
import decor      # noqa: E402
import machines   # noqa: E402
from world import World  # noqa: E402

OUT = os.path.join(HERE, "..", "..", "tamsket", "fun.level")


def build():
    W = World()
    areas.opening(W)
    decor.background(W)
    areas.tower(W)
    areas.catwalk(W)
    pipes = machines.glass_pipes(W)
    areas.hall(W, pipes)
    areas.deck(W)
    areas.gallery(W)
    areas.roof(W)
    machines.build(W)
    decor.fill(W)
    return W


def summary(W):
    count = {}
    for o in W.objects:
        count[o.kind] = count.get(o.kind, 0) + 1
    print("objects %d (plus the player), hooks %d, sets %d" % (
        len(W.objects) - 1, len(W.hooks), sum(o.state is not None for o in W.objects)))
    for k in sorted(count, key=lambda k: -count[k]):
        t = decor.TARGET.get(k, 1)
        flag = "" if t < 20 or abs(count[k] - t) <= 0.15 * t else "   <-- off"
        print("  %-11s %4d  (%d)%s" % (k, count[k], t, flag))
    reac = {}
    for h in W.hooks:
        reac[h[3]] = reac.get(h[3], 0) + 1
    print("reactions", sorted(reac.items()))
    snd = {}
    for h in W.hooks:
        snd[h[1].kind] = snd.get(h[1].kind, 0) + 1
    print("senders", sorted(snd.items(), key=lambda kv: -kv[1]))
    xs = [o.x for o in W.objects] + [o.y for o in W.objects]
    print("x %d..%d  y %d..%d" % (min(o.x for o in W.objects), max(o.x for o in W.objects),
                                  min(o.y for o in W.objects), max(o.y for o in W.objects)))


def main():
    W = build()
    text = W.script()
    with open(OUT, "wb") as f:
        f.write(text.encode("ascii"))
    if "--summary" in sys.argv:
        summary(W)
    print("wrote %s: %d lines, %d bytes" % (os.path.normpath(OUT), text.count("\r\n"), len(text)))


if __name__ == "__main__":
    main()
