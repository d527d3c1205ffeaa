// Static scenery as the player meets it: what holds him, what stops him, the one-way platforms,
// how deep he stands in the lowered boxes, and the burrow drawn over him.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx.h"
#include "platform/input.h"
#include "tamsket/game.h"
#include "tamsket/kinds/scenery.h"
#include "tests/kind_boxes.h"
#include "tests/support_world.h"

using namespace testing_support;

namespace {

template <class T>
bool isA(const Tmodel* m) {
    return dynamic_cast<const T*>(m) != nullptr;
}

struct Prop {
    const char* kind;
    bool (*is)(const Tmodel*);
    bool holds;  // the player comes to stand on it
    bool stops;  // the player cannot walk through it
};

const Prop kProps[] = {
    {"boxl", isA<TboxL>, true, true},       {"boxs", isA<TboxS>, true, true},
    {"brace", isA<Tbrace>, true, true},     {"cylinder", isA<Tcylinder>, true, true},
    {"dish", isA<Tdish>, true, true},       {"girder", isA<Tgirder>, true, true},
    {"joint", isA<Tjoint>, false, false},   {"pipec1", isA<TpipeC1>, false, false},
    {"pipec2", isA<TpipeC2>, false, false}, {"pipec3", isA<TpipeC3>, false, false},
    {"pipec4", isA<TpipeC4>, false, false}, {"pipec5", isA<TpipeC5>, false, false},
    {"pipec6", isA<TpipeC6>, false, false}, {"pipeh", isA<TpipeH>, false, false},
    {"pipev", isA<TpipeV>, false, false},   {"pole", isA<Tpole>, false, false},
    {"rodl", isA<TrodL>, false, false},     {"rods", isA<TrodS>, false, false},
    {"sheet", isA<Tsheet>, true, true},     {"smokestack", isA<Tsmokestack>, false, false},
    {"strut", isA<Tstrut>, false, false},   {"truss", isA<Ttruss>, false, false},
    {"trackl", isA<TtrackL>, true, true},   {"trackm", isA<TtrackM>, true, true},
    {"trackr", isA<TtrackR>, true, true},   {"support", isA<Tsupport>, true, false},
    {"step", isA<Tstep>, true, false},      {"floor2", isA<Tfloor2>, true, true},
    {"wall1", isA<Twall1>, true, true},     {"ground", isA<Tground>, true, true},
    {"burrow", isA<Tburrow>, true, true},   {"burrowdoor", isA<TburrowDoor>, false, false},
    {"roof", isA<Troof>, true, true},       {"brown", isA<Tbrown>, true, true},
};

// A floor from x 100 to 1300 with its top at 488 (ids after the caller's first puts).
std::string floor() { return PutLine("floor2", 300, 500) + PutLine("floor2", 700, 500) + PutLine("floor2", 1100, 500); }

}  // namespace

TEST(Scenery, EveryKindMakesItsOwnClass) {
    std::string script;
    for (const Prop& p : kProps) script += PutLine(p.kind, 0, 0);
    NewGameScript(script);
    ASSERT_EQ(game->Count(), std::size(kProps));
    int id = 1;
    for (const Prop& p : kProps) {
        TmodelPtr m = game->get(id++);
        ASSERT_TRUE(m) << p.kind;
        EXPECT_TRUE(p.is(m.get())) << p.kind;
        EXPECT_EQ(m->class_, p.kind);
        EXPECT_TRUE(dynamic_cast<Tmobile*>(m.get())) << p.kind;
    }
}

class SceneryProp : public testing::TestWithParam<Prop> {};

TEST_P(SceneryProp, HoldsAFallingPlayerOrLetsHimThrough) {
    const Prop& p = GetParam();
    NewGameScript(PutLine("player", 600, 0) + PutLine(p.kind, 600, 1000));
    Player().state = 1;
    Frames(120);
    const KindBox& box = BoxOf(p.kind);
    if (p.holds) {
        EXPECT_EQ(Player().supported, 1);
        EXPECT_EQ(Player().y, static_cast<float>(1000 - (box.h + 40) / 2));
    } else {
        EXPECT_EQ(Player().supported, 0);
        EXPECT_GT(Player().y, 1000 + box.h / 2 + 20);
    }
}

TEST_P(SceneryProp, StopsAWalkingPlayerOrLetsHimThrough) {
    // The prop's centre at the height of his.
    const Prop& p = GetParam();
    NewGameScript(PutLine("player", 400, 468) + floor() + PutLine(p.kind, 800, 468));
    Player().state = 1;
    plat::InjectKey(plat::KEY_RIGHT, true);
    Frames(150);
    const int w = BoxOf(p.kind).w;
    if (p.stops)
        EXPECT_LE(Player().x, 800 - w / 2 - 16);
    else
        EXPECT_GT(Player().x, 800 + w / 2 + 12);
    EXPECT_EQ(Player().y, 468.0f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SceneryProp, testing::ValuesIn(kProps),
                         [](const testing::TestParamInfo<Prop>& i) { return std::string(i.param.kind); });

class OneWay : public testing::TestWithParam<const char*> {};

TEST_P(OneWay, JumpUpThroughAndStandOnIt) {
    NewGameScript(PutLine("player", 600, 468) + floor() + PutLine(GetParam(), 600, 400));
    Player().state = 1;
    Frames(2);
    ASSERT_EQ(Player().y, 468.0f);
    plat::InjectKey(plat::KEY_SPACE, true);
    plat::InjectKey(plat::KEY_SPACE, false);
    Frames(40);
    EXPECT_EQ(Player().supported, 1);
    EXPECT_EQ(Player().y, static_cast<float>(400 - (BoxOf(GetParam()).h + 40) / 2));
}

INSTANTIATE_TEST_SUITE_P(Kinds, OneWay, testing::Values("support", "step"));

struct Depth {
    const char* kind;
    int pictureHeight;
    double sink;  // how far his feet stand below the top of the picture
};

class StandingDepth : public testing::TestWithParam<Depth> {};

TEST_P(StandingDepth, FeetSinkIntoThePicture) {
    NewGameScript(PutLine("player", 600, 600) + PutLine(GetParam().kind, 600, 1000));
    Player().state = 1;
    Frames(60);
    ASSERT_EQ(Player().supported, 1);
    const double pictureTop = 1000.0 - GetParam().pictureHeight / 2.0;
    EXPECT_EQ(Player().y + 40 / 2 - pictureTop, GetParam().sink);  // his feet: half his 40 below his centre
}

INSTANTIATE_TEST_SUITE_P(Kinds, StandingDepth,
                         testing::Values(Depth{"ground", 326, 5}, Depth{"cylinder", 34, 7}, Depth{"burrow", 337, 75.5}),
                         [](const testing::TestParamInfo<Depth>& i) { return std::string(i.param.kind); });

namespace {

// The pixels of a 20x20 square around (305, 290) in a frame of a level that holds one prop at
// (400, 250), with the player centred on that point or far away. He is held still (state -1) and
// the view stays at the origin.
std::vector<std::uint8_t> AroundPlayer(const std::string& kind, bool playerThere) {
    const int x = 305, y = 290;  // on the earth of both pictures, left of the burrow's window
    NewGameScript(PutLine(kind, 400, 250));
    Player().state = -1;
    Player().x = playerThere ? x : 1500;
    Player().y = y;
    plat::CaptureNextFrame();
    Frames(1);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> px = plat::ReadPixels(w, h);
    std::vector<std::uint8_t> square;
    for (int j = y - 10; j < y + 10; j++) {
        const auto row = px.begin() + (static_cast<std::ptrdiff_t>(j) * w + (x - 10)) * 4;
        square.insert(square.end(), row, row + 20 * 4);
    }
    return square;
}

}  // namespace

TEST(Scenery, TheBurrowCoversThePlayerOtherPropsDoNot) {
    EXPECT_EQ(AroundPlayer("burrow", true), AroundPlayer("burrow", false));
    EXPECT_NE(AroundPlayer("brown", true), AroundPlayer("brown", false));
}
