"""The game's 30 sound files: name, channel count, rate and exact length in sample frames.

This table is the one place these numbers live; the generator renders to them and check.py
verifies the encoded files against them.  The order is the game's registration order.
"""

from collections import namedtuple

Sound = namedtuple("Sound", "name channels rate frames")

# The music grid: a loop of 16 beats (four bars of 4/4) at 124 beats a minute.
LOOP = 341_420
BEATS = 16
BEAT = LOOP / BEATS  # 21,338.75 frames

SOUNDS = [
    Sound("door.ogg", 2, 44100, 352_800),
    Sound("lever.ogg", 2, 44100, 44_100),
    Sound("crank.ogg", 2, 44100, 22_050),
    Sound("clank.ogg", 2, 44100, 16_004),
    Sound("spring.ogg", 1, 44100, 25_112),
    Sound("collapse.ogg", 2, 44100, 352_800),
    Sound("button.ogg", 2, 44100, 22_050),
    Sound("coins.ogg", 2, 44100, 69_351),
    Sound("bells.ogg", 2, 44100, 577_309),
    Sound("turbo.ogg", 2, 44100, 170_710),
    Sound("water.ogg", 2, 44100, 352_800),
    Sound("machine.ogg", 2, 44100, 213_387),
    Sound("machine2.ogg", 2, 44100, 352_800),
    Sound("owl.ogg", 1, 11025, 6_656),
    Sound("mouse.ogg", 2, 44100, 2_986),
    Sound("roll.ogg", 2, 44100, 85_355),
    Sound("buzz.ogg", 2, 44100, 170_710),
    Sound("flap.ogg", 2, 44100, 22_050),
    Sound("tap.ogg", 2, 44100, 21_339),
    Sound("tick.ogg", 2, 44100, LOOP),
    Sound("shovel.ogg", 2, 44100, 85_355),
    Sound("fan.ogg", 2, 44100, 170_710),
    Sound("furnace.ogg", 2, 44100, 426_775),
    Sound("evil.ogg", 2, 44100, 170_710),
    Sound("ambient.ogg", 2, 44100, LOOP),
    Sound("organ.ogg", 2, 44100, LOOP),
    Sound("drums1.ogg", 2, 44100, LOOP),
    Sound("drums2.ogg", 2, 44100, LOOP),
    Sound("bass.ogg", 2, 44100, LOOP),
    Sound("vibes.ogg", 2, 44100, LOOP),
]

# The music: the base first, then the five random layers; the tick joins as a seventh layer.
MUSIC = ["ambient.ogg", "organ.ogg", "drums1.ogg", "drums2.ogg", "bass.ogg", "vibes.ogg"]
MUSIC_WITH_TICK = MUSIC + ["tick.ogg"]

BY_NAME = {s.name: s for s in SOUNDS}
