#!/usr/bin/python3
"""Writes tools/level/route.txt: the playthrough of the built-in level as a tamsket-sim input script.

The route is written for a person's timing: every walk ends against something that stops it, every
jump that must land on a small target is stopped above it by a wall, and every wait is long enough
that any event may come up to three frames early or late.

It is built from named stages (STAGES, in order). tools/level/mistakes.py splices a player's
mistake and its recovery in before a stage and plays the rest of the route after them; lines
"# @checkpoint F NAME" mark where the mouse stands still between stages, for tools/level's
reachability check.
"""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "route.txt")


class Route:
    def __init__(self, start):
        self.t = start
        self.lines = []
        self.marks = {}     # times that later stages wait on (the shovel leaving, the button)

    def note(self, text):
        self.lines.append("# " + text)

    def checkpoint(self, name):
        """Marks the world as the frame before the next event leaves it: the mouse stands still."""
        self.lines.append("# @checkpoint %d %s" % (self.t - 1, name))

    def ev(self, what, key):
        self.lines.append("%d %s %s" % (self.t, what, key))

    def wait(self, n):
        self.t += n

    def keys(self, *steps):
        """Key events written as "WHAT KEY FRAMES": the event, then that many frames' wait."""
        for step in steps:
            what, key, frames = step.split()
            self.ev(what, key)
            self.wait(int(frames))

    def wait_until(self, t):
        self.t = max(self.t, t)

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

    def text(self):
        return "".join(line + "\n" for line in self.lines)


def tower(r):
    r.note("The owl has flown off with the cheese; the mouse is free. To the tower.")
    r.walk("right", 300)
    r.note("Up the ladder of supports on the tower's face.")
    for _ in range(4):
        r.jump(45)
    r.note("Onto the plate: the door beyond it sinks into the floor.")
    r.walk("right", 70)
    r.hop("right")
    r.wait(120)


def valves(r, landings=(6, 6, 6, 6)):
    r.note("Along the catwalk to the first valve bay; six landings open each valve.")
    r.walk("right", 110)
    for bay, n in enumerate(landings):
        valve(r, n)
        if bay < 3:
            r.note("Over the brace into the next bay.")
            r.leap("right", 12, 80)


def valve(r, landings=6):
    for _ in range(landings):
        r.jump(48)


def gap(r):
    r.note("Over the last brace, then a running jump over the gap where the lever rides up.")
    r.keys("down right 12", "press space 42")
    r.note("To the catwalk's end and down into the coal yard, held against its east wall.")
    r.keys("press space 450", "up right 10")


def coal(r):
    r.note("The coal lever: a first landing lowers the shovel onto the loaded cart.")
    r.walk("left", 100)
    r.hop("left", 14)
    r.wait(330)
    send(r)


def send(r):
    r.note("The next lever sends the full shovel west along its rail.")
    r.walk("left", 30)
    r.hop("left", 14)
    r.marks["shovel_leaves"] = r.t - 64


def furnace(r):
    r.note("On to the furnace lever.")
    r.walk("left", 180)
    r.wait_until(r.marks["shovel_leaves"] + 1402 + 40)
    r.note("The shovel hangs over the furnace cart: lower it.")
    r.hop("left", 14)


def to_button(r):
    r.note("Along the floor to the furnace's gauge, up onto the walkway, and off the furnace top")
    r.note("onto the engine button.")
    r.walk("left", 90)
    r.jump(45)
    r.jump(45)
    r.walk("left", 60)


def button(r):
    to_button(r)
    r.marks["button"] = r.t - 70
    r.note("The button sends the lift and its locked lever down. Wait for them.")
    r.wait_until(r.marks["button"] + 833 + 200)


def ride(r):
    r.note("Up onto the lift, along it to the lever, and onto the lever: it rides up the shaft.")
    r.jump(45)
    r.walk("right", 60)
    r.hop("right")
    r.wait(1334 + 60)


def deck(r):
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


def gallery(r):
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


def roof(r):
    r.note("Roof walk: two collectables over two braces.")
    r.walk("left", 35)
    r.jump(45)
    r.hop("left", 40, 20)
    r.walk("left", 200)
    r.jump(45)
    r.hop("left", 40, 20)
    r.note("The four slots, right to left, and off the roof's end down the long shaft.")
    r.walk("left", 450)


def ending(r):
    r.note("The clock strikes, the owl brings a new cheese and drops it over the meadow.")
    r.wait(900)
    r.checkpoint("cheese")
    r.note("Push the cheese home to the burrow.")
    r.walk("left", 500)


STAGES = [("tower", tower), ("valves", valves), ("gap", gap), ("coal", coal),
          ("furnace", furnace), ("button", button), ("ride", ride), ("deck", deck),
          ("gallery", gallery), ("roof", roof), ("ending", ending)]


def route(splice=None, start=800):
    """The route; `splice` maps a stage's name to a function that runs in its place (it may
    call the stage itself, before or after a mistake and its recovery)."""
    r = Route(start)
    for name, stage in STAGES:
        if name != "ending":    # he is still coming down the long shaft
            r.checkpoint(name)
        (splice or {}).get(name, stage)(r)
    return r


def main():
    r = route()
    with open(OUT, "w") as f:
        f.write("# The playthrough of the built-in level (generated by tools/level/route.py).\n")
        f.write(r.text())
    print("route ends at frame %d" % r.t)


if __name__ == "__main__":
    main()
