#!/usr/bin/python3
"""Checks tamsket/fun.level against the rules of a level file and of the built-in level's shape.

Exit status 0 when every rule holds; otherwise each broken rule is printed.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LEVEL = os.path.join(HERE, "..", "..", "tamsket", "fun.level")
sys.path.insert(0, HERE)
from world import KINDS  # noqa: E402

PUT = re.compile(r'(m([1-9][0-9]*))=put\("([a-z0-9]+)",(-?[0-9]+),(-?[0-9]+)\)$')
SET = re.compile(r'set\((m[1-9][0-9]*),(-?[0-9]+)\)$')
HOOK = re.compile(r'hook\((m[1-9][0-9]*),(m[1-9][0-9]*),(-?[0-9]+),(-?[0-9]+),(-?[0-9]+)\)$')


def check(data):
    errors = []
    if any(b > 127 for b in data):
        errors.append("a byte above 127")
    text = data.decode("ascii", "replace")
    if not text.endswith("\r\n"):
        errors.append("the last line does not end in CR LF")
    lines = text.split("\r\n")[:-1]
    if any("\n" in l or "\r" in l for l in lines):
        errors.append("a line end that is not CR LF")
    for bad in (" ", "\t", "--", "local", "get(", "echo("):
        if bad in text:
            errors.append("the file holds %r" % bad)
    if not lines or lines[0] != 'player=put("player",840,4152)':
        errors.append("line 1 is not the player's put")
    created, kinds, objects = {}, set(), []
    last_put, in_hooks, last_listener, seen_set = None, False, 0, set()
    for n, l in enumerate(lines[1:], 2):
        m = PUT.match(l)
        if m:
            if in_hooks:
                errors.append("line %d: a put after the hooks" % n)
            if int(m.group(2)) != len(created) + 1:
                errors.append("line %d: variables out of order" % n)
            created[m.group(1)] = len(created) + 1
            kinds.add(m.group(3))
            objects.append((m.group(3), int(m.group(4)), int(m.group(5))))
            last_put = m.group(1)
            continue
        m = SET.match(l)
        if m:
            if in_hooks or m.group(1) != last_put or m.group(1) in seen_set:
                errors.append("line %d: a set not right after its put" % n)
            seen_set.add(m.group(1))
            continue
        m = HOOK.match(l)
        if m:
            in_hooks = True
            if m.group(1) not in created or m.group(2) not in created:
                errors.append("line %d: a hook on an object not put" % n)
            elif created[m.group(1)] < last_listener:
                errors.append("line %d: hooks out of listener order" % n)
            else:
                last_listener = created[m.group(1)]
            continue
        errors.append("line %d is no put, set or hook: %s" % (n, l))
    missing = set(KINDS) - kinds - {"player"}
    if missing:
        errors.append("kinds never put: %s" % ", ".join(sorted(missing)))
    # The owl's new cheese falls from (500, -600) straight down to 4160: nothing solid in its way.
    for kind, x, y in objects:
        w, h, solid = KINDS[kind]
        if solid and abs(x - 500) <= (w + 37) // 2 and y - h // 2 < 4160:
            errors.append("%s at (%d, %d) stands in the falling cheese's path" % (kind, x, y))
    return errors


def main():
    with open(LEVEL, "rb") as f:
        errors = check(f.read())
    for e in errors:
        print(e)
    print("fun.level: %s" % ("ok" if not errors else "%d problems" % len(errors)))
    sys.exit(1 if errors else 0)


if __name__ == "__main__":
    main()
