// What every kind draws, seen in tamsket-sim's frames: one small level per family of kinds puts
// each kind in each of its drawn states (and animation phases where they differ), tamsket-sim
// --shot saves the frames, and the regions holding the kinds are cut out, laid side by side in
// the order of the tables below and compared with the committed picture tests/reference/<family>.png
// within a small tolerance.
//
// Most levels keep the view still: with the player in his opening state (0), put far away, and no
// owl, nothing moves it from the world's origin, and the frames of pictures_bare.level (that player
// alone) hold the same star tiling behind it. Wherever a frame matches that background the laid-out
// picture is painted plain, so only what the kinds draw is kept (with the stars that show through
// their glows and edges). The player-and-owl levels follow the view as the game does; their regions
// keep the stars.
//
// On a mismatch the actual picture and a difference image (differing pixels red over the
// reference darkened) are kept in $TAMSKET_ARTIFACTS (default /tmp/tamsket-artifacts), and the
// regions that differ are named.
//
// To regenerate the references after a deliberate change of the drawing:
//     TAMSKET_UPDATE_REFERENCES=1 ./build/test_pictures
// then look at every rewritten picture before committing it. Each reference committed here was
// looked at and checked against the drawing rules of its kinds (what is drawn, where, in which
// order, colour, rotation, scale and alpha); the regions' notes say what each one shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "tests/support.h"

namespace {

using testing_support::Source;

// A rectangle of the frame drawn in frame `frame`, in view pixels, with what it shows.
struct Region {
    int frame;
    int x, y, w, h;
    const char* shows;
};

// One level of a family with the regions cut from its frames.
struct Scene {
    const char* level;  // under tests/levels
    const char* input;  // tamsket-sim input script under tests/levels, or null
    // A level whose frames hold the same background (the view standing where it stands in the
    // scene): the pixels the kinds leave as they were are painted plain. Null keeps them all.
    const char* bare;
    std::vector<Region> regions;
};

struct Family {
    const char* name;  // the reference is tests/reference/<name>.png
    std::vector<Scene> scenes;
};

// A picture as straight RGBA bytes.
struct Picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    std::uint8_t* at(int x, int y) { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

// A channel may differ by this much (the rasteriser's rounding on another machine); a region
// may hold this many pixels that differ by more.
constexpr int kChannelTolerance = 6;
constexpr int kStrayPixels = 4;
constexpr int kGap = 2;                          // between regions in the laid-out picture, mid grey
constexpr std::uint8_t kPlain[3] = {8, 11, 27};  // the sky without its stars: what the kinds leave as it was
constexpr int kRowWidth = 820;                   // regions wrap to a new row beyond this width

Picture Load(const std::string& path) {
    Picture p;
    plat::TImage img = plat::LoadImage(path);
    if (img->empty()) return p;
    p.w = img->width;
    p.h = img->height;
    p.px = img->pixels[0];
    return p;
}

// Where each region lands in the laid-out picture: left to right, wrapping into rows.
struct Placed {
    int x, y;
};
std::vector<Placed> Layout(const Family& f, int& width, int& height) {
    std::vector<Placed> out;
    int x = 0, y = 0, rowHeight = 0;
    width = 0;
    for (const Scene& s : f.scenes)
        for (const Region& r : s.regions) {
            if (x > 0 && x + r.w > kRowWidth) {
                x = 0;
                y += rowHeight + kGap;
                rowHeight = 0;
            }
            out.push_back({x, y});
            x += r.w + kGap;
            width = std::max(width, x - kGap);
            rowHeight = std::max(rowHeight, r.h);
        }
    height = y + rowHeight;
    return out;
}

std::string ArtifactsDir() {
    const char* env = std::getenv("TAMSKET_ARTIFACTS");
    std::string dir = env && *env ? env : "/tmp/tamsket-artifacts";
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs a level in tamsket-sim and saves the frames the regions need into dir as <frame>.png.
::testing::AssertionResult Shoot(const char* level, const char* input, const std::vector<Region>& regions,
                                 const std::string& dir) {
    std::vector<std::string> args = {Source(std::string("tests/levels/") + level), "--play", "--time", "12:00:00"};
    if (input) args.insert(args.end(), {"--input", Source(std::string("tests/levels/") + input)});
    int last = 0;
    for (const Region& r : regions) {
        args.insert(args.end(),
                    {"--shot", std::to_string(r.frame) + ":" + dir + "/" + std::to_string(r.frame) + ".png"});
        last = std::max(last, r.frame);
    }
    args.insert(args.end(), {"--frames", std::to_string(last)});
    std::filesystem::create_directories(dir);
    const auto run = testing_support::Run(testing_support::SimBinary(), args);
    if (run.exitCode != 0 || !run.err.empty())
        return ::testing::AssertionFailure() << level << ": tamsket-sim exited " << run.exitCode << ": " << run.err;
    return ::testing::AssertionSuccess();
}

// Runs the family's levels and lays the regions of their frames side by side.
::testing::AssertionResult Render(const Family& f, Picture& out) {
    int w = 0, h = 0;
    const std::vector<Placed> placed = Layout(f, w, h);
    out.w = w;
    out.h = h;
    out.px.assign(static_cast<std::size_t>(w) * h * 4, 255);
    for (std::size_t i = 0; i < out.px.size(); i += 4) out.px[i] = out.px[i + 1] = out.px[i + 2] = 128;
    const std::string dir = ::testing::TempDir() + "tamsket_pictures_" + f.name + "_" + std::to_string(getpid());
    std::size_t k = 0;
    for (const Scene& s : f.scenes) {
        if (auto shot = Shoot(s.level, s.input, s.regions, dir + "/scene"); !shot) return shot;
        if (s.bare)
            if (auto shot = Shoot(s.bare, nullptr, s.regions, dir + "/bare"); !shot) return shot;
        for (const Region& r : s.regions) {
            const std::string name = "/" + std::to_string(r.frame) + ".png";
            Picture shot = Load(dir + "/scene" + name);
            Picture bare = s.bare ? Load(dir + "/bare" + name) : shot;
            if (shot.w == 0 || bare.w != shot.w || bare.h != shot.h)
                return ::testing::AssertionFailure() << s.level << ": no frame " << r.frame;
            if (r.x < 0 || r.y < 0 || r.x + r.w > shot.w || r.y + r.h > shot.h)
                return ::testing::AssertionFailure() << "region \"" << r.shows << "\" leaves the view";
            const Placed p = placed[k++];
            for (int j = 0; j < r.h; j++)
                for (int i = 0; i < r.w; i++) {
                    const std::uint8_t* a = shot.at(r.x + i, r.y + j);
                    const std::uint8_t* b = bare.at(r.x + i, r.y + j);
                    std::uint8_t* o = out.at(p.x + i, p.y + j);
                    bool same = s.bare != nullptr;
                    for (int c = 0; c < 4; c++) same = same && std::abs(a[c] - b[c]) <= kChannelTolerance;
                    if (same)
                        o[0] = kPlain[0], o[1] = kPlain[1], o[2] = kPlain[2], o[3] = 255;
                    else
                        std::copy_n(a, 4, o);
                }
        }
    }
    std::filesystem::remove_all(dir);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Matches(const Family& f, Picture& actual) {
    const std::string refPath = Source(std::string("tests/reference/") + f.name + ".png");
    if (std::getenv("TAMSKET_UPDATE_REFERENCES")) {
        if (!plat::SavePNG(refPath, actual.px, actual.w, actual.h))
            return ::testing::AssertionFailure() << "cannot write " << refPath;
        std::printf("rewrote %s: look at it before committing it\n", refPath.c_str());
        return ::testing::AssertionSuccess();
    }
    Picture ref = Load(refPath);
    if (ref.w == 0)
        return ::testing::AssertionFailure()
               << "no reference " << refPath << ": make it with TAMSKET_UPDATE_REFERENCES=1";
    const std::string dir = ArtifactsDir();
    const std::string actualPath = dir + "/pictures-" + f.name + "-actual.png";
    const std::string diffPath = dir + "/pictures-" + f.name + "-diff.png";
    if (ref.w != actual.w || ref.h != actual.h) {
        plat::SavePNG(actualPath, actual.px, actual.w, actual.h);
        return ::testing::AssertionFailure() << refPath << " is " << ref.w << "x" << ref.h << ", the frames give "
                                             << actual.w << "x" << actual.h << "; actual picture: " << actualPath;
    }
    Picture diff = ref;
    int w = 0, h = 0;
    const std::vector<Placed> placed = Layout(f, w, h);
    std::string differing;
    std::size_t k = 0;
    for (const Scene& s : f.scenes)
        for (const Region& r : s.regions) {
            const Placed p = placed[k++];
            int bad = 0;
            for (int j = 0; j < r.h; j++)
                for (int i = 0; i < r.w; i++) {
                    const std::uint8_t* a = actual.at(p.x + i, p.y + j);
                    std::uint8_t* d = diff.at(p.x + i, p.y + j);
                    bool off = false;
                    for (int c = 0; c < 4; c++) off |= std::abs(a[c] - d[c]) > kChannelTolerance;
                    bad += off;
                    if (off) {
                        d[0] = 255, d[1] = d[2] = 0, d[3] = 255;
                    } else {
                        for (int c = 0; c < 3; c++) d[c] = static_cast<std::uint8_t>(d[c] / 3);
                    }
                }
            if (bad > kStrayPixels)
                differing += "\n  frame " + std::to_string(r.frame) + " of " + s.level + ", " + r.shows + ": " +
                             std::to_string(bad) + " pixels";
        }
    if (differing.empty()) return ::testing::AssertionSuccess();
    plat::SavePNG(actualPath, actual.px, actual.w, actual.h);
    plat::SavePNG(diffPath, diff.px, diff.w, diff.h);
    return ::testing::AssertionFailure() << f.name << " differs from " << refPath << " in:" << differing
                                         << "\nactual picture: " << actualPath << "\ndifference: " << diffPath;
}

void Check(const Family& f) {
    Picture actual;
    ASSERT_TRUE(Render(f, actual));
    EXPECT_TRUE(Matches(f, actual));
}

}  // namespace

// pictures_switches.level: levers, valves, a crank, buttons, plates and springs. The player falls
// onto the right-hand valve (frame 10), walks off it and lands on the right-hand spring (frame 43).
TEST(Pictures, Switches) {
    Check({"switches",
           {{"pictures_switches.level",
             nullptr,
             "pictures_bare.level",
             {
                 {1, 10, 40, 100, 70, "new lever off: frame 0 of its swing"},
                 {1, 120, 40, 100, 70, "lever switched on: frame 3"},
                 {4, 10, 40, 100, 70, "off swing, frame 1 (each frame lasts 3 draws)"},
                 {4, 120, 40, 100, 70, "on swing, frame 2"},
                 {7, 10, 40, 100, 70, "off swing, frame 2"},
                 {7, 120, 40, 100, 70, "on swing, frame 1"},
                 {10, 10, 40, 100, 70, "lever off at rest: frame 3"},
                 {10, 120, 40, 100, 70, "lever on at rest: frame 0"},
                 {1, 250, 73, 60, 56, "valve at rest: frame 0"},
                 {10, 650, 78, 90, 90, "valve turned by the landing player: reset to frame 5"},
                 {16, 650, 78, 90, 90, "turned valve, frame 3 (each frame lasts 3 draws)"},
                 {22, 650, 78, 90, 90, "turned valve, frame 1"},
                 {10, 354, 54, 52, 79, "crank: the wheel 20 pixels above the base, over it"},
                 {10, 446, 74, 48, 53, "button armed (0): the off picture"},
                 {10, 506, 61, 68, 68, "button pressed (1): the on picture under a red glow"},
                 {10, 586, 74, 48, 53, "button disarmed (-2): the off picture"},
                 {10, 61, 390, 78, 63, "plate released (0)"},
                 {10, 151, 390, 78, 63, "plate inert (-1): drawn pressed"},
                 {10, 241, 362, 78, 91, "plate pressed (1) by the box resting on it"},
                 {10, 331, 390, 78, 63, "plate in state 3: drawn released"},
                 {10, 419, 277, 42, 58, "spring at rest"},
                 {43, 528, 245, 64, 92, "spring squashed to 0.2 as it launches the player, foot in place"},
                 {46, 528, 245, 64, 92, "spring at 0.5, three frames on"},
             }}}});
}

// pictures_machines.level: a piston at rest and one started (state 1), chains at rest, lengthening
// (2) and started shortening (1, so it turns at once and its links wrap), and each gear size still
// (0), turning clockwise (1) and counter-clockwise (2).
TEST(Pictures, Machines) {
    Check({"machines",
           {{"pictures_machines.level",
             nullptr,
             "pictures_bare.level",
             {
                 {1, 24, 143, 32, 177, "piston at rest: the base 35 below the top, under it"},
                 {1, 84, 52, 32, 268, "running piston at the bottom of its stroke"},
                 {46, 84, 52, 32, 268, "running piston halfway up: the base 80 below the top"},
                 {92, 84, 52, 32, 268, "running piston at the top: the base 125 below the top"},
                 {1, 145, 40, 30, 85, "chain at rest: 2 links"},
                 {1, 184, 40, 30, 175, "lengthening chain, 38 long"},
                 {46, 184, 40, 30, 175, "lengthening chain, 83 long: 3 links scrolling down with it"},
                 {92, 184, 40, 30, 175, "lengthening chain, 129 long: 5 links"},
                 {1, 226, 40, 30, 210, "chain started shortening: turned at once, its links wrapped 37 down"},
                 {92, 226, 40, 30, 210, "that chain 92 frames on"},
                 {46, 286, 17, 330, 106, "XL gears: still, turned 46 degrees clockwise, 46 counter-clockwise"},
                 {46, 298, 138, 264, 84, "L gears: still, 92 degrees each way"},
                 {46, 307, 236, 206, 67, "M gears: still, 138 degrees each way"},
                 {46, 315, 325, 160, 50, "S gears: still, 184 degrees each way"},
             }}}});
}

// pictures_indicators.level: meters at 0, 25, 50, 75, 100, 125 and -5; boilers at 0, 25, 50, 100,
// 150 and -20; glass pipes in states 0, 1 and 2; a tank; furnaces dark (0), lit (1) and in 2.
TEST(Pictures, IndicatorsAndFurnace) {
    Check(
        {"indicators",
         {{"pictures_indicators.level",
           nullptr,
           "pictures_bare.level",
           {
               {30, 6, 6, 440, 68, "meter hands at 210, 285, 360, 435, 510, 510 (125 clamped) and 210 (-5) degrees"},
               {30, 4, 100, 302, 100, "boiler cover bars 20, 15, 10, 0, 0 (150 clamped) and 20 (-20) high"},
               {30, 14, 230, 330, 20, "horizontal glass pipes: empty (0), full (1), empty (2)"},
               {30, 350, 114, 60, 112, "vertical glass pipes: empty (0), full (1), empty (2)"},
               {30, 450, 10, 100, 100, "tank"},
               {1, 20, 300, 350, 115, "furnaces: dark (0); lit (1): glow at double scale and its first flame; 2 dark"},
               {30, 20, 300, 350, 115, "the lit furnace with its 20 flames rising and fading"},
           }}}});
}

// pictures_floor_fan.level: a slab intact (0), one armed (5), one armed under a box that breaks it
// in the first frame; a fan off and one running.
TEST(Pictures, FloorAndFan) {
    Check({"floor_fan",
           {{"pictures_floor_fan.level",
             nullptr,
             "pictures_bare.level",
             {
                 {1, 5, 10, 310, 60, "slab in state 0"},
                 {1, 325, 10, 310, 60, "armed slab (5): its picture until it breaks"},
                 {1, 0, 180, 390, 220,
                  "armed slab under a box: still whole when drawn, the box breaks it later in the frame"},
                 {10, 0, 180, 390, 220,
                  "broken, 9 updates on: untinted shards turned and scaled, brownish dust, the box falling"},
                 {30, 0, 280, 390, 220, "the pieces 29 updates on, shrunk and faded"},
                 {1, 450, 425, 60, 70, "fan off: its picture only"},
                 {1, 560, 170, 80, 325, "running fan: its first puff under the fan picture"},
                 {30, 560, 170, 80, 325, "running fan: the plume of pale blue puffs rising and growing"},
                 {70, 560, 170, 80, 325, "running fan: 59 puffs, the oldest faded out"},
             }}}});
}

// pictures_collectables.level: a collectable waiting, one that the falling player picks up in
// frame 11, slots in states 0, -1, 1, 2 and 3, a clock standing (0) and one running (1).
TEST(Pictures, CollectablesSlotsAndClock) {
    Check({"collectables",
           {{"pictures_collectables.level",
             nullptr,
             "pictures_bare.level",
             {
                 {1, 128, 38, 44, 44, "waiting collectable: flickering glow, token narrowed to 0.95"},
                 {10, 128, 38, 44, 44, "token narrowed to 0.5"},
                 {18, 128, 38, 44, 44, "token at its narrowest, 0.1"},
                 {30, 128, 38, 44, 44, "token widening again, 0.7"},
                 {1, 0, 0, 110, 122, "collectable before the falling player reaches it"},
                 {11, 0, 0, 110, 122, "picked up: token gone, 20 gold sparks on a circle of 40 around it"},
                 {12, 0, 0, 110, 122, "the sparks one step inwards, turning"},
                 {20, 0, 0, 110, 122, "the sparks nine steps on: shrunk to 0.18 and fading"},
                 {1, 120, 110, 200, 40,
                  "slots: waiting (0) and locked (-1) grey and faded, 1 plain, 2 turned 5, 3 plain"},
                 {30, 120, 110, 200, 40, "the turning slot at 150 degrees"},
                 {1, 170, 250, 160, 160, "standing clock: the hand at 312 degrees over the face"},
                 {1, 480, 250, 160, 160, "running clock: its first step, 318"},
                 {61, 480, 250, 160, 160, "running clock: 324 a second later"},
                 {450, 480, 250, 160, 160, "running clock at 360: the hand upright as in its picture"},
             }}}});
}

// pictures_coal.level: a new shovel at rest; a second one that a hidden lever lowers onto a loaded
// cart at load time, which takes the coal in frame 240 and is raised again by the cart's
// broadcast of 0; an empty cart and a loaded one.
TEST(Pictures, CoalLine) {
    Check({"coal",
           {{"pictures_coal.level",
             nullptr,
             "pictures_bare.level",
             {
                 {1, 50, 65, 100, 135, "new shovel: frame 0 of its empty swing, chain and pulley over it"},
                 {4, 50, 65, 100, 135, "empty swing, frame 1"},
                 {7, 50, 65, 100, 135, "empty swing, frame 2"},
                 {10, 50, 65, 100, 135, "empty shovel at rest: frame 3"},
                 {1, 495, 165, 130, 170, "empty cart (0); loaded cart (2): coal on its top edge, under the cart"},
                 {1, 240, 18, 120, 420, "shovel starting down over a loaded cart"},
                 {120, 240, 18, 120, 420, "lowering: the chain let out, links 30 apart up to the pulley"},
                 {239, 240, 18, 120, 420, "one step short of the cart"},
                 {241, 240, 18, 120, 420, "the coal taken: the shovel full (frame 0), the cart empty"},
                 {300, 240, 18, 120, 420, "full shovel rising"},
                 {480, 240, 18, 120, 420, "full shovel back at its rest height"},
             }}}});
}

// pictures_lift_weights.level: a lift holding a pushbox and a cheese, the three hanging weights,
// a weight hauled up (2), a row of wheels and a door.
TEST(Pictures, LiftWeightsWheelsDoorAndBoxes) {
    Check({"lift_weights",
           {{"pictures_lift_weights.level",
             nullptr,
             "pictures_bare.level",
             {
                 {1, 10, 355, 380, 120, "lift with a pushbox and a cheese resting on it"},
                 {1, 400, 0, 190, 420, "weights L, M and S hanging 300 below their anchors, chains over them"},
                 {1, 615, 5, 50, 445, "weight M being hauled up (2): one pixel up"},
                 {100, 615, 5, 50, 445, "100 pixels up: its chain shorter"},
                 {1, 128, 183, 144, 34, "row of six wheels, centres 22 apart from x - 55"},
                 {1, 719, 62, 42, 116, "door"},
             }}}});
}

// The scenery kinds, each drawn as its picture centred on its position: the small and middling ones
// in rows (pictures_scenery.level), the ground, the earth fill and the burrow by their corners,
// each in a level of its own.
TEST(Pictures, Scenery) {
    Check({"scenery",
           {{"pictures_scenery.level",
             nullptr,
             "pictures_bare.level",
             {
                 {1, 0, 0, 750, 60, "boxl, boxs, joint, pipec1 to pipec6, step, trackl, trackr, trackm, support"},
                 {1, 752, 2, 46, 110, "burrowdoor"},
                 {1, 0, 66, 700, 50, "cylinder, dish, girder, sheet, pipeh, rods"},
                 {1, 0, 122, 660, 36, "rodl, floor2"},
                 {1, 0, 152, 640, 196, "brace, pipev, pole, smokestack, truss, strut, wall1, roof"},
             }},
            {"pictures_ground.level",
             nullptr,
             "pictures_bare.level",
             {
                 {1, 0, 0, 130, 130, "ground, top-left corner at (10, 10)"},
                 {1, 340, 266, 90, 90, "ground, bottom-right corner at (410, 336)"},
             }},
            {"pictures_brown.level",
             nullptr,
             "pictures_bare.level",
             {
                 {1, 0, 0, 130, 130, "brown, top-left corner at (10, 10)"},
                 {1, 340, 340, 90, 90, "brown, bottom-right corner at (410, 410)"},
             }},
            {"pictures_burrow.level",
             nullptr,
             "pictures_bare.level",
             {
                 {1, 20, 20, 190, 200, "burrow, upper left part"},
                 {1, 190, 220, 190, 160, "burrow, lower right part"},
             }}}});
}

// pictures_owls.level: the player stopped by a box on a floor, walking on the spot in his opening
// state, so the view, centred on him, stands still from frame 2; around him owls in states 1, 2
// (flying, and hovering at its hiding point), -1, 4 and 0.
// pictures_player.level with pictures_player.input: an owl hovering at its hiding point releases
// the player in frame 91; he is then walked, stopped and jumped by the input script, the view
// following him.
TEST(Pictures, PlayerAndOwl) {
    Check({"player_owl",
           {{"pictures_owls.level",
             nullptr,
             nullptr,
             {
                 {2, 370, 220, 70, 60, "player walking left against the box: frame 1, drawn 7 right of his centre"},
                 {4, 370, 220, 70, 60, "frame 2 (each frame lasts 2 draws)"},
                 {6, 370, 220, 70, 60, "frame 3"},
                 {2, 55, 70, 90, 80, "owl in state 1, first seen: flapping, frame 0, the carried cheese 20 below"},
                 {8, 55, 165, 90, 80, "seen 7 times: frame 2 (each frame lasts 3 draws), further down its heading"},
                 {2, 213, 160, 90, 90, "owl in state 2 on its way: gliding, with the cheese"},
                 {2, 720, 60, 60, 90, "owl in state 2 at its target: perched, with the cheese"},
                 {2, 125, 350, 50, 40, "owl in state -1: only the cheese it carried"},
                 {2, 555, 190, 90, 70, "owl in state 4: flapping, no cheese"},
                 {2, 455, 10, 90, 60, "owl in state 0: gliding, no cheese"},
             }},
            {"pictures_player.level",
             "pictures_player.input",
             nullptr,
             {
                 {116, 350, 200, 100, 100, "released, standing: the idle picture facing right"},
                 {130, 350, 200, 100, 100, "walking right: drawn 7 left of his centre"},
                 {133, 350, 200, 100, 100, "walking right, a frame on"},
                 {145, 350, 200, 100, 100, "stopped after walking right: idle right"},
                 {160, 350, 70, 100, 110, "standing jump, heading 0: the walk drawn 7 right of his centre"},
                 {210, 350, 200, 100, 100, "walking left: 7 right of his centre"},
                 {225, 350, 200, 100, 100, "stopped after walking left: idle left"},
                 {236, 330, 140, 110, 110, "running jump right"},
                 {245, 330, 140, 110, 110, "running jump right, on its last frame"},
                 {276, 345, 140, 110, 110, "running jump left"},
             }}}});
}
