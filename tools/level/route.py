#!/usr/bin/python3
"""Writes tools/level/route.txt: the playthrough of the built-in level as a tamsket-sim input script.

The route is written for a person's timing: every walk ends against something that stops it, every
jump that must land on a small target is stopped above it by a wall, and every wait is long enough
that any event may come up to three frames early or late.
"""
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "route.txt")


class Route:
    def __init__(self, start):
        self.t = start
        self.lines = []

    def note(self, text):
        self.lines.append("# " + text)

    def ev(self, what, key):
        self.lines.append("%d %s %s" % (self.t, what, key))

    def wait(self, n):
        self.t += n

    def walk(self, key, frames):
        """Holds an arrow for a number of frames, then lets go."""
        self.ev("down", key)
        self.wait(frames)
        self.ev("up", key)
        self.wait(10)

    def jump(self, air=50):
        """A standing jump straight up; waits until he has landed."""
        self.ev("press", "space")
        self.wait(air)

    def hop(self, key, hold=20, after=40, lift=10):
        """A standing jump, then the arrow once he is clear of what stood beside him: onto a lever,
        button or plate that a wall above it stops him over, or (held longer) over a low wall."""
        self.ev("press", "space")
        self.wait(lift)
        self.ev("down", key)
        self.wait(hold)
        self.ev("up", key)
        self.wait(after)

    def leap(self, key, run=12, hold=60):
        """A running jump: he pushes against what stops him, then jumps clear over it."""
        self.ev("down", key)
        self.wait(run)
        self.ev("press", "space")
        self.wait(hold)
        self.ev("up", key)
        self.wait(10)


def route():
    r = Route(800)
    r.note("The owl has flown off with the cheese; the mouse is free. To the tower.")
    r.walk("right", 300)
    r.note("Up the ladder of supports on the tower's face.")
    for _ in range(4):
        r.jump(45)
    r.note("Onto the plate: the door beyond it sinks into the floor.")
    r.walk("right", 70)
    r.hop("right")
    r.wait(120)
    r.note("Along the catwalk to the first valve bay; six landings open each valve.")
    r.walk("right", 110)
    for bay in range(4):
        for _ in range(6):
            r.jump(48)
        if bay < 3:
            r.note("Over the brace into the next bay.")
            r.leap("right", 12, 80)
    r.note("Over the last brace, then a running jump over the gap where the lever rides up.")
    r.ev("down", "right")
    r.wait(12)
    r.ev("press", "space")
    r.wait(42)
    r.ev("press", "space")
    r.note("To the catwalk's end and down into the coal yard, held against its east wall.")
    r.wait(450)
    r.ev("up", "right")
    r.wait(10)
    r.note("The coal lever: a first landing lowers the shovel onto the loaded cart.")
    r.walk("left", 100)
    r.hop("left", 14)
    r.wait(330)
    r.note("The next lever sends the full shovel west along its rail.")
    r.walk("left", 30)
    r.hop("left", 14)
    shovel_leaves = r.t - 64
    r.note("On to the furnace lever.")
    r.walk("left", 180)
    r.wait(max(0, shovel_leaves + 1402 + 40 - r.t))
    r.note("The shovel hangs over the furnace cart: lower it.")
    r.hop("left", 14)
    r.note("Along the floor to the furnace's gauge, up onto the walkway, and off the furnace top")
    r.note("onto the engine button.")
    r.walk("left", 90)
    r.jump(45)
    r.jump(45)
    r.walk("left", 60)
    button = r.t - 70
    r.note("The button sends the lift and its locked lever down. Wait for them.")
    r.wait(max(0, button + 833 + 200 - r.t))
    r.note("Up onto the lift, along it to the lever, and onto the lever: it rides up the shaft.")
    r.jump(45)
    r.walk("right", 60)
    r.hop("right")
    r.wait(1334 + 60)
    r.note("At the top: off the lever, off the lift, along the deck to the door.")
    r.walk("left", 240)
    r.note("Onto the crank; walking on it winds the door down and the weights up.")
    r.jump(45)
    r.walk("right", 320)
    r.note("Past the door to the fan button.")
    r.walk("left", 80)
    r.hop("left")
    r.note("The fans run. To the crate by the chimney, and a short hop onto the fan: it throws")
    r.note("him up to the gallery.")
    r.walk("left", 100)
    r.hop("left", 18, 80, 8)
    r.note("Gallery: against the first brace, a jump onto the spring throws him to a collectable;")
    r.note("drifting right on the way down takes him over the brace.")
    r.walk("right", 40)
    r.ev("press", "space")
    r.wait(33)                  # the top of the throw, where the collectable hangs
    r.walk("right", 190)
    r.note("The second spring hangs higher; the same again.")
    r.ev("press", "space")
    r.wait(39)
    r.walk("right", 110)
    r.note("The second fan button, then into the second chimney.")
    r.hop("right")
    r.walk("right", 100)
    r.hop("right", 18, 80, 8)
    r.note("Roof walk: two collectables over two braces.")
    r.walk("left", 35)
    r.jump(45)
    r.hop("left", 40, 20)
    r.walk("left", 200)
    r.jump(45)
    r.hop("left", 40, 20)
    r.note("The four slots, right to left, and off the roof's end down the long shaft.")
    r.walk("left", 450)
    r.note("The clock strikes, the owl brings a new cheese and drops it over the meadow.")
    r.wait(900)
    r.note("Push the cheese home to the burrow.")
    r.walk("left", 500)
    return r


def main():
    r = route()
    upto = None
    with open(OUT, "w") as f:
        f.write("# The playthrough of the built-in level (generated by tools/level/route.py).\n")
        for line in r.lines:
            f.write(line + "\n")
    print("route ends at frame %d" % r.t)


if __name__ == "__main__":
    main()
