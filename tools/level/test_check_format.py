#!/usr/bin/python3
"""check_format.py finds each kind of fault in a copy of the built-in level changed to hold it.

Run: /usr/bin/python3 tools/level/test_check_format.py    (the test suite runs it too)
"""
import contextlib
import io
import os
import re
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_format  # noqa: E402

with open(check_format.LEVEL, "rb") as f:
    LEVEL = f.read().decode("ascii")


def edit(text, pattern, new, count=1):
    """The text with the first `count` lines that hold `pattern` changed by re.sub to `new`."""
    lines = text.split("\r\n")
    for i, l in enumerate(lines):
        if count and re.search(pattern, l):
            lines[i] = re.sub(pattern, new, l, count=1)
            count -= 1
    assert count == 0, "the level holds too few lines with %s" % pattern
    return "\r\n".join(lines)


def var(text, kind, x=None, y=None):
    """The variable of the first object of a kind (at x, y if given)."""
    where = r"%d,%d" % (x, y) if x is not None else r"-?\d+,-?\d+"
    return re.search(r'(m\d+)=put\("%s",%s\)' % (kind, where), text).group(1)


def hooks(text):
    return [l for l in text.split("\r\n") if l.startswith("hook(")]


def swap_first_and_last_hook(text):
    h = hooks(text)
    return text.replace(h[0], "\0").replace(h[-1], h[0]).replace("\0", h[-1])


def drop_a_third_of_the_hooks(text):
    lines = text.split("\r\n")  # the last element is the empty rest after the last CR LF
    return "\r\n".join(lines[:-1 - len(hooks(text)) // 3] + [""])


# (the fault, how a copy of the level gets it, a part of the line that must report it)
MUTATIONS = [
    ("a line over 33 characters",
     lambda t: edit(t, r'put\("wall1",', 'put("wall1",0000000000'), "is longer than 33"),
    ("LF line ends", lambda t: t.replace("\r\n", "\n"), "a line end that is not CR LF"),
    ("a last line with no line end", lambda t: t[:-2], "the last line does not end in CR LF"),
    ("a comment", lambda t: t[:-2] + "--x\r\n", "holds '--'"),
    ("a set left out", lambda t: re.sub(r"\r\nset\(m\d+,-2\)\r\n", "\r\n", t),
     "no set of the button at (3645, 5260) to -2"),
    ("a starting state changed", lambda t: edit(t, r'^(set\(m\d+),5\)$', r"\1,4)"),
     "no set of the floor1 at (4525, 1400) to 5"),
    ("a kind's count far off", lambda t: edit(t, r'"wall1"', '"boxs"', 200),
     "objects of kind wall1, not"),
    ("a fifth valve", lambda t: edit(t, r'"wall1"', '"valve"'), "5 objects of kind valve, not 4"),
    ("far fewer hooks", drop_a_third_of_the_hooks, "hooks, not within 15% of 246"),
    ("a hook that removes", lambda t: edit(t, r'^(hook\(m\d+,m\d+,-?\d+),\d+,', r"\1,0,"),
     "reaction REMOVE is not one the level uses"),
    ("a hook on the owl",
     lambda t: edit(t, r'^hook\((m\d+),m\d+,', r"hook(\1,%s," % var(t, "owl")),
     "a hook with the owl at (800, 3632) as sender"),
    ("hooks out of listener order", swap_first_and_last_hook, "hooks out of listener order"),
    ("a moved collectable", lambda t: t.replace('"collector",2731,120', '"collector",2732,120'),
     "no collector at (2731, 120)"),
    ("the clock started by the wrong slot",
     lambda t: t.replace("hook(%s,%s," % (var(t, "clock"), var(t, "slot", 1414, 271)),
                         "hook(%s,%s," % (var(t, "clock"), var(t, "slot", 1530, 271))),
     "which is no part of its gate"),
    ("the lever's ride changed", lambda t: re.sub(r",5,2430\)", ",5,2400)", t),
     "no hook of the lever at (3814, 3434) on the lever at (3814, 3434)'s state 1: RAISE 2430"),
    ("a wall in the falling cheese's way", lambda t: edit(t, r'put\("wall1",-?\d+,-?\d+\)', 'put("wall1",500,2000)'),
     "the wall1 at (500, 2000) stands in the falling cheese's path"),
]


class CheckFormat(unittest.TestCase):
    def test_each_fault_is_reported(self):
        for fault, mutate, report in MUTATIONS:
            with self.subTest(fault):
                changed = mutate(LEVEL)
                self.assertNotEqual(changed, LEVEL)
                errors = check_format.check(changed.encode("ascii"))
                self.assertTrue(any(report in e for e in errors),
                                "%r not among: %s" % (report, errors[:10]))

    def test_a_level_named_on_the_command_line_is_checked(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "candidate.level")
            with open(path, "wb") as f:
                f.write(LEVEL.replace('"collector",2731,120', '"collector",2732,120').encode())
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                status = check_format.main(["check_format.py", path])
        self.assertEqual(status, 1)
        self.assertEqual(out.getvalue(), "no collector at (2731, 120)\ncandidate.level: 1 problems\n")


if __name__ == "__main__":
    unittest.main()
