#pragma once
// The box (w x h) and the solid flag that every kind a level can put has once it is made: the
// game's own figures, written out here rather than read from the kinds, so that a test measuring
// against them sees a box that has changed.
#include <cstring>

namespace testing_support {

struct KindBox {
    const char* kind;
    int w, h, solid;
};

inline constexpr KindBox kKindBoxes[] = {
    // the player, the owl, boxes and the clock
    {"player", 24, 40, 1},
    {"owl", 22, 46, 1},  // the perched picture's size, set last
    {"pushbox", 46, 46, 1},
    {"cheese", 37, 35, 1},
    {"clock", 301, 303, 1},
    // lift, coal line, lever, weights, wheels, door
    {"lift", 370, 61, 1},
    {"cart", 114, 54, 1},
    {"shovel", 50, 50, 0},
    {"lever", 20, 20, 1},
    {"weightl", 41, 106, 1},  // picture height - 20
    {"weightm", 33, 71, 1},
    {"weights", 29, 48, 1},
    {"wheel", 132, 22, 1},  // six 22-pixel wheels
    {"door", 29, 104, 1},
    // switches
    {"valve", 30, 40, 1},
    {"crank", 20, 77, 1},   // base height + the wheel's 20
    {"button", 38, 48, 1},  // the pressed picture's size
    {"plate", 70, 56, 1},   // the released picture's size
    {"spring", 32, 63, 1},  // picture height + 10
    // machines
    {"piston", 10, 100, 1},
    {"chain", 20, 37, 0},
    {"gearxl", 10, 10, 0},
    {"gearl", 10, 10, 0},
    {"gearm", 10, 10, 0},
    {"gears", 10, 10, 0},
    // indicators and furnace
    {"meter", 57, 57, 1},
    {"clearpipeh", 101, 8, 0},
    {"clearpipev", 8, 101, 0},
    {"tank", 60, 80, 1},
    {"boiler", 44, 89, 1},
    {"furnace", 69, 97, 1},
    // floor, fan, collectables
    {"floor1", 300, 50, 1},
    {"turbine", 40, 55, 1},
    {"collector", 25, 24, 0},
    {"slot", 25, 24, 0},
    // scenery
    {"boxl", 39, 39, 1},
    {"boxs", 25, 25, 1},
    {"brace", 24, 72, 1},
    {"cylinder", 89, 20, 1},
    {"dish", 104, 30, 1},
    {"girder", 115, 33, 1},
    {"joint", 35, 34, 0},
    {"pipec1", 27, 48, 0},
    {"pipec2", 18, 47, 0},
    {"pipec3", 48, 26, 0},
    {"pipec4", 27, 51, 0},
    {"pipec5", 35, 48, 0},
    {"pipec6", 35, 48, 0},
    {"pipeh", 102, 8, 0},
    {"pipev", 8, 101, 0},
    {"pole", 16, 184, 0},
    {"rodl", 202, 12, 0},
    {"rods", 123, 13, 0},
    {"sheet", 76, 38, 1},
    {"smokestack", 27, 88, 0},
    {"strut", 89, 91, 0},
    {"truss", 23, 61, 0},
    {"trackl", 48, 16, 1},
    {"trackm", 133, 15, 1},
    {"trackr", 43, 15, 1},
    {"support", 112, 14, 1},
    {"step", 29, 12, 1},
    {"floor2", 400, 24, 1},
    {"wall1", 160, 76, 1},
    {"ground", 400, 316, 1},  // picture height - 10
    {"burrow", 332, 187, 1},  // picture height - 150
    {"burrowdoor", 37, 104, 0},
    {"roof", 200, 100, 1},
    {"brown", 400, 400, 1},
};

// The row of a kind; every kind has one.
inline const KindBox& BoxOf(const char* kind) {
    for (const KindBox& b : kKindBoxes)
        if (std::strcmp(b.kind, kind) == 0) return b;
    static const KindBox none{"", -1, -1, -1};
    return none;
}

}  // namespace testing_support
