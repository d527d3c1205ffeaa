// The switches worked with the body: valve, crank, button, pressure plate and spring; and which
// machines the player walks through from the side.
#include "tests/test_switches_world.h"

#include <filesystem>
#include <fstream>

#include "tamsket/kinds/boxes.h"
#include "tamsket/kinds/coalline.h"
#include "tamsket/kinds/switches.h"
#include "tamsket/script.h"

namespace {
using namespace switch_tests;

TEST(Valve, SixLandingsOpenItAndTheSeventhDoesNothing) {
    Level("switch_valve.level");
    auto valve = Get<Tvalve>(2);
    ASSERT_TRUE(valve);
    auto ear = Listen(valve->id);
    for (int landing = 1; landing <= 7; ++landing) {
        SCOPED_TRACE(landing);
        ASSERT_GT(Land(), 0);
        if (landing < 6) EXPECT_TRUE(Hears({Scrank}));
        if (landing == 6) EXPECT_TRUE(Hears({Scrank, Swater}));
        if (landing == 7) EXPECT_TRUE(Hears({}));
        EXPECT_EQ(valve->state, std::min(landing, 6));
        Frames(20);  // standing on it turns it once only
        EXPECT_EQ(valve->state, std::min(landing, 6));
        JumpOff();
    }
    EXPECT_EQ(ear->heard, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(valve->canim->index, 0);  // the wheel swung back and rests
}

TEST(Valve, AReactionThatMovesItOnAtSixSilencesTheWater) {
    Level("switch_valve.level");
    auto valve = Get<Tvalve>(2);
    ASSERT_TRUE(valve);
    valve->state = 5;
    valve->listen(valve->id, 6, R_SETSTATE, 0);  // fully open re-arms it at once
    ASSERT_GT(Land(), 0);
    EXPECT_EQ(valve->state, 0);
    EXPECT_TRUE(Hears({Scrank}));
}

TEST(Valve, APlayerOnItFromTheStartMustStepOffFirst) {
    Level("switch_valve.level");
    auto valve = Get<Tvalve>(2);
    ASSERT_TRUE(valve);
    game->player->y = 460;
    Frames(10);
    EXPECT_EQ(valve->state, 0);
    JumpOff();
    ASSERT_GT(Land(), 0);
    EXPECT_EQ(valve->state, 1);
}

TEST(Crank, HoldsAPlayerWalkingRightAndReportsOneFrameLate) {
    Level("switch_crank.level");
    auto crank = Get<Tcrank>(2);
    ASSERT_TRUE(crank);
    EXPECT_EQ(crank->h, 77);
    auto ear = Listen(crank->id);
    Tplayer& p = *game->player;
    Frames(1);
    ASSERT_FLOAT_EQ(p.y, 442);

    Key(plat::KEY_RIGHT, true);
    Frames(1);  // the crank still saw him standing: he steps on
    EXPECT_FLOAT_EQ(p.x, 405);
    EXPECT_TRUE(ear->heard.empty());
    Frames(1);
    EXPECT_EQ(ear->heard, (std::vector<int>{1}));
    Frames(20);  // held in place while the wheel turns 2 degrees a frame
    EXPECT_FLOAT_EQ(p.x, 405);
    EXPECT_EQ(crank->wheela, -42);
    EXPECT_EQ(ear->heard, (std::vector<int>{1}));

    Key(plat::KEY_RIGHT, false);
    Frames(1);  // still seen walking: pushed back one step, still turning
    EXPECT_FLOAT_EQ(p.x, 400);
    EXPECT_EQ(crank->state, 1);
    Frames(1);
    EXPECT_EQ(ear->heard, (std::vector<int>{1, 0}));
    EXPECT_EQ(crank->state, 0);

    Key(plat::KEY_LEFT, true);  // walking left he crosses it
    Frames(3);
    EXPECT_FLOAT_EQ(p.x, 385);
    Key(plat::KEY_LEFT, false);
    EXPECT_EQ(ear->heard, (std::vector<int>{1, 0}));
}

TEST(Crank, InAnotherStateItHoldsHimButSaysNothing) {
    Level("switch_crank.level");
    auto crank = Get<Tcrank>(2);
    ASSERT_TRUE(crank);
    crank->state = 2;
    auto ear = Listen(crank->id);
    Frames(1);
    Key(plat::KEY_RIGHT, true);
    Frames(10);
    Key(plat::KEY_RIGHT, false);
    Frames(2);
    EXPECT_FLOAT_EQ(game->player->x, 400);  // 5 on, then held, then 5 back
    EXPECT_EQ(crank->wheela, -20);
    EXPECT_EQ(crank->state, 2);
    EXPECT_TRUE(ear->heard.empty());
}

TEST(Button, LatchesOnce) {
    Level("switch_button.level");
    auto button = Get<Tbutton>(2);
    ASSERT_TRUE(button);
    auto ear = Listen(button->id);
    ASSERT_GT(Land(), 0);
    EXPECT_EQ(button->state, 1);
    EXPECT_TRUE(Hears({Sbutton}));
    Frames(30);
    JumpOff();
    ASSERT_GT(Land(), 0);
    Frames(10);
    EXPECT_EQ(ear->heard, (std::vector<int>{1}));
    EXPECT_TRUE(Hears({}));

    button->state = -2;  // disarmed; re-armed by a reaction to 0 it can be pressed again
    JumpOff();
    ASSERT_GT(Land(), 0);
    EXPECT_EQ(button->state, -2);
    button->state = 0;
    Frames(1);
    EXPECT_EQ(button->state, 1);
    EXPECT_EQ(ear->heard, (std::vector<int>{1, 1}));
}

// switch_plate.level: the player far above, a plate at (400, 500) and a box resting on it.
class Plate : public ::testing::Test {
protected:
    void SetUp() override {
        Level("switch_plate.level");
        plate = Get<Tplate>(2);
        box = Get<Tpushbox>(3);
        ASSERT_TRUE(plate && box);
        ear = Listen(plate->id);
    }
    std::shared_ptr<Tplate> plate;
    std::shared_ptr<Tpushbox> box;
    std::shared_ptr<Ear> ear;
};

TEST_F(Plate, ABoxKeepsItPressedAndItsLeavingReleasesItWithATap) {
    Frames(1);
    EXPECT_EQ(plate->state, 1);
    EXPECT_TRUE(Hears({Stap}));
    Frames(20);
    EXPECT_EQ(ear->heard, (std::vector<int>{1}));
    box->x = 1000;  // off the plate
    Frames(1);
    EXPECT_EQ(plate->state, 0);
    EXPECT_EQ(ear->heard, (std::vector<int>{1, 0}));
    EXPECT_TRUE(Hears({Stap}));
}

TEST_F(Plate, ThePlayerAndABoxTogetherPressItOnce) {
    game->player->y = 472 - 20;  // standing on it beside the box
    Frames(1);
    EXPECT_EQ(ear->heard, (std::vector<int>{1}));
    EXPECT_TRUE(Hears({Stap}));
}

TEST_F(Plate, HookedToItsOwnOneItTapsTwiceAndStaysInert) {
    plate->listen(plate->id, 1, R_SETSTATE, -1);
    Frames(1);
    EXPECT_EQ(plate->state, -1);
    // The -1 is broadcast inside the broadcast of 1, which reaches the ear afterwards.
    EXPECT_EQ(ear->heard, (std::vector<int>{-1, 1}));
    EXPECT_TRUE(Hears({Stap, Stap}));
    box->x = 1000;
    Frames(5);
    box->x = 380;
    box->y = 449;
    Frames(5);
    EXPECT_EQ(plate->state, -1);
    EXPECT_EQ(ear->heard.size(), 2u);
    EXPECT_TRUE(Hears({}));
}

TEST_F(Plate, NonSolidModelsNeverPressIt) {
    box->x = 1000;
    auto shovel = std::make_shared<Tshovel>();  // not solid
    game->put(shovel, 400, 472 - 25);
    Frames(3);
    EXPECT_EQ(plate->state, 0);
    EXPECT_TRUE(ear->heard.empty());
}

TEST(Spring, LaunchesFromTenPixelsUpAndSquashesBack) {
    Level("switch_spring.level");
    auto spring = Get<Tspring>(2);
    ASSERT_TRUE(spring);
    spring->state = 7;  // it ignores its state
    auto ear = Listen(spring->id);
    Tplayer& p = *game->player;
    Frames(1);
    // Snapped onto it at 449, lifted to 439 with -24, then his own move: gravity and the rise.
    EXPECT_FLOAT_EQ(p.y, 439 - 23);
    EXPECT_FLOAT_EQ(p.gforce, -23);
    EXPECT_FLOAT_EQ(spring->yscale, 0.2f);
    EXPECT_TRUE(Hears({Sbounce}));
    for (int i = 1; i <= 7; ++i) {
        Frames(1);
        EXPECT_NEAR(spring->yscale, 0.2 + 0.1 * i, 1e-5) << i;
    }
    Frames(1);
    EXPECT_FLOAT_EQ(spring->yscale, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(spring->yscale, 1.0f);
    EXPECT_TRUE(Hears({}));
    EXPECT_TRUE(ear->heard.empty());
}

// The player walks right along a floor into a kind standing at his height.
TEST(Sideways, WhichKindsThePlayerWalksThrough) {
    struct Case {
        const char* kind;
        bool passes;
    };
    const Case cases[] = {
        {"lift", true},   {"cart", true},    {"valve", true},  {"crank", true}, {"spring", true},
        {"weightm", true}, {"button", false}, {"plate", false}, {"wheel", false}, {"lever", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Level("switch_lift_edge.level");  // floors from 200 to 1000, the player at 300 on them
        game->Remove(game->get(4));       // its lift
        // Put through the kind table, as a level does.
        const auto path = std::filesystem::temp_directory_path() / "switch_side.level";
        std::ofstream(path) << "put(\"" << c.kind << "\", 450, 568)\n";
        script_load(game->lua, path.string());
        TmodelPtr m = game->Last();
        ASSERT_TRUE(m && m->class_ == c.kind);
        Frames(1);
        Key(plat::KEY_RIGHT, true);
        Frames(40);
        Key(plat::KEY_RIGHT, false);
        if (c.passes)
            EXPECT_FLOAT_EQ(game->player->x, 500);
        else
            EXPECT_LT(game->player->x, 450);
    }
}

}  // namespace

namespace {

// Every kind of this family, drawn in each of its interesting states, leaves the drawing state
// white, opaque, unscaled and unrotated.
TEST(Drawing, LeavesTheStateWhite) {
    Level("switch_lift_edge.level");
    const auto path = std::filesystem::temp_directory_path() / "switch_kinds.level";
    {
        std::ofstream out(path);
        int x = 0;
        for (const char* k : {"lift", "cart", "shovel", "lever", "weightl", "weightm", "weights", "wheel", "door",
                              "valve", "crank", "button", "plate", "spring"})
            out << "put(\"" << k << "\", " << (x += 100) << ", 300)\n";
    }
    std::size_t before = game->Count();
    script_load(game->lua, path.string());
    ASSERT_EQ(game->Count(), before + 14) << "every kind is in the table";
    for (const TmodelPtr& m : *game) {
        for (int s : {-1, 0, 1, 2, 3}) {
            m->state = s;
            m->draw();
            int r, g, b;
            plat::GetColor(r, g, b);
            double sx, sy;
            plat::GetScale(sx, sy);
            EXPECT_EQ(r + g + b, 765) << m->class_ << " " << s;
            EXPECT_EQ(plat::GetAlpha(), 1.0) << m->class_ << " " << s;
            EXPECT_EQ(sx, 1.0) << m->class_ << " " << s;
            EXPECT_EQ(sy, 1.0) << m->class_ << " " << s;
            EXPECT_EQ(plat::GetRotation(), 0.0) << m->class_ << " " << s;
        }
    }
}

}  // namespace
