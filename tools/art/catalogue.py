"""The picture catalogue: the one list every other art tool reads.

Each row: the game's global name, the embedded file name, the size of the
whole picture, the size of one cell (equal to the picture for single-frame
pictures) and the colour type ("RGB" pictures are fully opaque, "RGBA" ones
carry real transparency). The order is the game's load order.
"""

from collections import namedtuple

Picture = namedtuple("Picture", "name file width height cell_w cell_h colour")


def _row(name, file, size, colour, cell=None):
    w, h = size
    cw, ch = cell if cell else (w, h)
    return Picture(name, file, w, h, cw, ch, colour)


CATALOGUE = [
    _row("button1", "button1.png", (100, 15), "RGB"),
    _row("button2", "button2.png", (100, 15), "RGB"),
    _row("Img_logo", "logo.png", (100, 28), "RGBA"),
    _row("Img_title", "title.png", (125, 52), "RGBA"),
    _row("Img_background", "background.png", (200, 200), "RGB"),
    _row("Img_boiler", "boiler.png", (44, 89), "RGBA"),
    _row("Img_boxL", "boxL.png", (39, 39), "RGBA"),
    _row("Img_boxS", "boxS.png", (25, 25), "RGB"),
    _row("Img_brace", "brace.png", (24, 72), "RGBA"),
    _row("Img_burrow", "burrow.png", (332, 337), "RGBA"),
    _row("Img_burrowDoor", "borrowDoor.png", (37, 104), "RGBA"),
    _row("Img_buttonOFF", "buttonOFF.png", (38, 52), "RGBA"),
    _row("Img_buttonON", "buttonON.png", (38, 48), "RGBA"),
    _row("Img_cart", "cart.png", (114, 54), "RGBA"),
    _row("Img_chain", "chain.png", (14, 37), "RGBA"),
    _row("Img_cheese", "cheese.png", (37, 35), "RGBA"),
    _row("Img_clearpipeH", "clearpipeH.png", (101, 8), "RGBA"),
    _row("Img_clearpipeV", "clearpipeV.png", (8, 101), "RGBA"),
    _row("Img_clock", "clock.png", (301, 303), "RGBA"),
    _row("Img_clockhand", "clockhand.png", (150, 150), "RGBA"),
    _row("Img_coal", "coal.png", (49, 44), "RGBA"),
    _row("Img_collector", "collector.png", (25, 24), "RGBA"),
    _row("Img_crankbase", "crankbase.png", (28, 57), "RGBA"),
    _row("Img_crankwheel", "crankwheel.png", (42, 42), "RGBA"),
    _row("Img_cylinder", "cylinder.png", (89, 34), "RGBA"),
    _row("Img_dish", "dish.png", (104, 30), "RGBA"),
    _row("Img_dirt", "dirt.png", (400, 400), "RGB"),
    _row("Img_door", "door.png", (29, 104), "RGBA"),
    _row("Img_floor1", "floor1.png", (300, 50), "RGB"),
    _row("Img_floor2", "floor2.png", (400, 24), "RGBA"),
    _row("Img_floorShard", "floorShard.png", (105, 8), "RGBA"),
    _row("Img_furnace", "furnace.png", (69, 97), "RGBA"),
    _row("Img_gearL", "gearL.png", (75, 74), "RGBA"),
    _row("Img_gearM", "gearM.png", (58, 57), "RGBA"),
    _row("Img_gearS", "gearS.png", (42, 41), "RGBA"),
    _row("Img_gearXL", "gearXL.png", (97, 98), "RGBA"),
    _row("Img_girder", "girder.png", (115, 33), "RGBA"),
    _row("Img_ground", "ground.png", (400, 326), "RGBA"),
    _row("Img_joint", "joint.png", (35, 34), "RGBA"),
    _row("Img_lever", "lever.png", (400, 100), "RGBA", (100, 100)),
    _row("Img_lift", "lift.png", (370, 61), "RGBA"),
    _row("Img_meter", "meter.png", (57, 57), "RGBA"),
    _row("Img_meterhand", "meterhand.png", (10, 22), "RGBA"),
    _row("Img_mousejumpL", "mousejumpL.png", (150, 100), "RGBA", (50, 50)),
    _row("Img_mousejumpR", "mousejumpR.png", (150, 100), "RGBA", (50, 50)),
    _row("Img_mousewalkL", "mousewalkL.png", (150, 100), "RGBA", (50, 50)),
    _row("Img_mousewalkR", "mousewalkR.png", (150, 100), "RGBA", (50, 50)),
    _row("Img_mouseidleL", "mouseIdleL.png", (50, 50), "RGBA"),
    _row("Img_mouseidleR", "mouseIdleR.png", (50, 50), "RGBA"),
    _row("Img_owl0", "owl0.png", (77, 48), "RGBA"),
    _row("Img_owl1", "owl1.png", (22, 46), "RGBA"),
    _row("Img_owl2", "owl2.png", (320, 160), "RGBA", (80, 80)),
    _row("Img_particle", "particle.png", (50, 50), "RGBA"),
    _row("Img_pipeC1", "pipeC1.png", (27, 48), "RGBA"),
    _row("Img_pipeC2", "pipeC2.png", (18, 47), "RGBA"),
    _row("Img_pipeC3", "pipeC3.png", (48, 26), "RGBA"),
    _row("Img_pipeC4", "pipeC4.png", (27, 51), "RGBA"),
    _row("Img_pipeC5", "pipeC5.png", (35, 48), "RGBA"),
    _row("Img_pipeC6", "pipeC6.png", (35, 48), "RGBA"),
    _row("Img_pipeH", "pipeH.png", (102, 8), "RGBA"),
    _row("Img_pipeV", "pipeV.png", (8, 101), "RGBA"),
    _row("Img_pistonB", "pistonB.png", (17, 157), "RGBA"),
    _row("Img_pistonT", "pistonT.png", (18, 100), "RGBA"),
    _row("Img_plateOFF", "plateOFF.png", (70, 56), "RGBA"),
    _row("Img_plateON", "plateON.png", (70, 45), "RGBA"),
    _row("Img_pole", "pole.png", (16, 184), "RGBA"),
    _row("Img_pushbox", "pushbox.png", (46, 46), "RGBA"),
    _row("Img_rodL", "rodL.png", (202, 12), "RGBA"),
    _row("Img_rodS", "rodS.png", (123, 13), "RGBA"),
    _row("Img_roof", "roof.png", (200, 100), "RGB"),
    _row("Img_sheet", "sheet.png", (76, 38), "RGBA"),
    _row("Img_shovel", "shovel.png", (400, 100), "RGBA", (100, 100)),
    _row("Img_smokestack", "smokestack.png", (27, 88), "RGBA"),
    _row("Img_spring", "spring.png", (32, 53), "RGBA"),
    _row("Img_stars", "stars.png", (616, 848), "RGB"),
    _row("Img_strut", "strut.png", (89, 91), "RGBA"),
    _row("Img_support", "support.png", (112, 14), "RGBA"),
    _row("Img_step", "step.png", (29, 12), "RGBA"),
    _row("Img_tank", "tank.png", (90, 90), "RGBA"),
    _row("Img_trackL", "trackL.png", (48, 16), "RGBA"),
    _row("Img_trackM", "trackM.png", (133, 15), "RGBA"),
    _row("Img_trackR", "trackR.png", (43, 15), "RGBA"),
    _row("Img_truss", "truss.png", (23, 61), "RGBA"),
    _row("Img_turbine", "turbine.png", (40, 55), "RGBA"),
    _row("Img_valve", "valve.png", (150, 100), "RGBA", (50, 50)),
    _row("Img_wall1", "wall1.png", (160, 76), "RGB"),
    _row("Img_waterpipeH", "waterpipeH.png", (101, 8), "RGBA"),
    _row("Img_waterpipeV", "waterpipeV.png", (8, 101), "RGBA"),
    _row("Img_weightL", "weightL.png", (41, 126), "RGBA"),
    _row("Img_weightM", "weightM.png", (33, 91), "RGBA"),
    _row("Img_weightS", "weightS.png", (29, 68), "RGBA"),
    _row("Img_wheel", "wheel.png", (22, 22), "RGBA"),
]

# Pictures that the game tiles edge to edge: their opposite edges must meet
# without a seam. "xy" repeats both ways, "x" only side by side.
TILES = {
    "background.png": "xy",
    "stars.png": "xy",
    "dirt.png": "xy",
    "wall1.png": "xy",
    "floor1.png": "x",
    "floor2.png": "x",
    "ground.png": "x",
    "roof.png": "x",
    "trackM.png": "x",
}

BY_FILE = {p.file: p for p in CATALOGUE}

assert len(CATALOGUE) == 92
assert sum(p.colour == "RGB" for p in CATALOGUE) == 9
