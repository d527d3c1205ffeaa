// Pistons, chains and gears in small levels run in the headless world, and the kind table's rows
// for every machine, indicator, floor, fan, collectable and slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "tamsket/kinds/collectables.h"
#include "tamsket/kinds/fan.h"
#include "tamsket/kinds/floor.h"
#include "tamsket/kinds/indicators.h"
#include "tamsket/kinds/machines.h"
#include "tests/test_machines_world.h"

using namespace machine_tests;

namespace {

// Runs `frames` frames and returns (frame, state) for every broadcast the ear heard.
std::vector<std::pair<int, int>> RunAndLog(Ear& ear, int frames) {
    std::vector<std::pair<int, int>> log;
    for (int f = 1; f <= frames; f++) {
        const std::size_t before = ear.heard.size();
        Frames(1);
        for (std::size_t i = before; i < ear.heard.size(); i++) log.emplace_back(f, ear.heard[i]);
    }
    return log;
}

// Parks the player where the frame loop leaves him alone (no state of his own drives him).
void Park(float x, float y) {
    game->player->state = 7;
    game->player->x = x;
    game->player->y = y;
}

}  // namespace

// Their boxes are in the one table of every kind's box (test_kind_boxes.cpp).
TEST(Kinds, EachMachineKindMakesItsClass) {
    struct Row {
        const char* kind;
        bool (*is)(Tmodel*);
    };
#define ROW(kind, T)                                                   \
    {                                                                  \
        kind, [](Tmodel* m) { return dynamic_cast<T*>(m) != nullptr; } \
    }
    const Row rows[] = {
        ROW("piston", Tpiston), ROW("chain", Tchain),           ROW("gearxl", TgearXL),
        ROW("gearl", TgearL),   ROW("gearm", TgearM),           ROW("gears", TgearS),
        ROW("meter", Tmeter),   ROW("clearpipeh", TclearpipeH), ROW("clearpipev", TclearpipeV),
        ROW("tank", Ttank),     ROW("boiler", Tboiler),         ROW("furnace", Tfurnace),
        ROW("floor1", Tfloor1), ROW("turbine", Tturbine),       ROW("collector", Tcollector),
        ROW("slot", Tslot),
    };
#undef ROW
    for (const Row& r : rows) {
        testing_support::NewGameScript(std::string("put(\"") + r.kind + "\", 10, 20)");
        ASSERT_EQ(game->Count(), 1u) << r.kind;
        Tmodel* m = game->First().get();
        EXPECT_TRUE(r.is(m)) << r.kind;
        EXPECT_EQ(m->state, 0) << r.kind;
        EXPECT_EQ(game->output->Count(), 0u) << r.kind;
    }
}

TEST(Kinds, EveryDrawLeavesTheDrawingStateWhiteOpaqueUnscaledUnrotated) {
    for (const char* kind : {"piston", "chain", "gearl", "meter", "clearpipeh", "clearpipev", "tank", "boiler",
                             "furnace", "floor1", "turbine", "collector", "slot"}) {
        testing_support::NewGameScript(std::string("put(\"") + kind + "\", 100, 100)");
        if (!sounds) sounds = std::make_shared<Tsounds>();
        TmodelPtr m = game->First();
        for (int s : {-1, 0, 1, 2, 5}) {
            m->state = s;
            m->draw();  // before any update: a lit furnace without flames yet, say
            EXPECT_TRUE(DrawingStateIsClean()) << kind << " in " << s;
            if (s == 5) {  // an armed slab collapses under him
                game->player->x = m->x;
                game->player->y = static_cast<float>(m->y - (m->h + game->player->h) / 2);
                m->supports(*game->player);
            }
            for (int i = 0; i < 3; i++) m->update();
            m->draw();
            EXPECT_TRUE(DrawingStateIsClean()) << kind << " in " << s << ", updated";
        }
        plat::ResetAudio();
    }
}

TEST(Piston, RunsA182FrameCycleBroadcastingTheTopAndTheBottom) {
    Level("machines_piston.level");
    Park(330, 300);
    auto piston = Get<Tpiston>(2);
    ASSERT_TRUE(piston);
    auto ear = Listen(2);
    float top = piston->y, bottom = piston->y;
    std::vector<std::pair<int, int>> log;
    for (int f = 1; f <= 365; f++) {
        const std::size_t before = ear->heard.size();
        Frames(1);
        top = std::min(top, piston->y);
        bottom = std::max(bottom, piston->y);
        for (std::size_t i = before; i < ear->heard.size(); i++) log.emplace_back(f, ear->heard[i]);
        // The machine sound belongs to the bottom of the stroke; the top turns silently.
        if (f == 1 || f == 183) EXPECT_TRUE(Hears({Smachine2})) << "frame " << f;
        if (f == 92) EXPECT_TRUE(Hears({})) << "frame " << f;
    }
    const std::vector<std::pair<int, int>> want = {{1, 2}, {92, 1}, {183, 2}, {274, 1}, {365, 2}};
    EXPECT_EQ(log, want);
    EXPECT_EQ(top, 310.0f);     // 90 above where it rested
    EXPECT_EQ(bottom, 401.0f);  // one below
    EXPECT_EQ(piston->by, 35);  // back at the bottom of its stroke
}

TEST(Piston, ThePlayerRidesItsTopBothWays) {
    // Two whole cycles: he stands on the top in every frame, carried up and down with it.
    Level("machines_piston_ride.level");
    auto piston = Get<Tpiston>(2);
    ASSERT_TRUE(piston);
    float highest = game->player->y, lowest = game->player->y;
    for (int f = 1; f <= 364; f++) {
        Frames(1);
        highest = std::min(highest, game->player->y);
        lowest = std::max(lowest, game->player->y);
        ASSERT_EQ(game->player->supported, 1) << "frame " << f;
        ASSERT_FLOAT_EQ(game->player->y, piston->y - 70) << "frame " << f;
        ASSERT_FLOAT_EQ(game->player->x, 300.0f) << "frame " << f;
    }
    EXPECT_FLOAT_EQ(highest, 240.0f);  // the top's 90-pixel stroke above its rest
    EXPECT_FLOAT_EQ(lowest, 331.0f);
}

TEST(Piston, AJumpOnTheDownstrokeLeavesTheTopInEveryFrame) {
    // The top turns at frame 92 and goes down until 183; a jump pressed in any frame of that
    // downstroke must be taken, as it is on still ground.
    for (int pressAt = 93; pressAt <= 182; pressAt++) {
        Level("machines_piston_ride.level");
        auto piston = Get<Tpiston>(2);
        ASSERT_TRUE(piston);
        Frames(pressAt - 1);
        ASSERT_EQ(piston->state, 1) << "frame " << pressAt;
        const float before = game->player->y;
        testing_support::Press(plat::KEY_SPACE);
        Frames(1);
        ASSERT_LT(game->player->y, before - 30) << "jump pressed in frame " << pressAt;
        Frames(1);
        ASSERT_EQ(game->player->supported, 0) << "jump pressed in frame " << pressAt;
    }
}

TEST(Machines, MakeTheirSoundOnlyWithinHearingRange) {
    struct Case {
        const char* kind;
        float distance;
        bool heard;
    };
    const Case cases[] = {
        {"piston", 1000.0f, false}, {"piston", 999.9f, true}, {"chain", 1000.0f, false}, {"chain", 999.9f, true}};
    for (const Case& c : cases) {
        Level("machines_range.level");
        const bool piston = std::string(c.kind) == "piston";
        auto ear = Listen(piston ? 2 : 3);
        if (piston) {
            Park(300 + c.distance, 401);  // where the top is when it turns at the bottom
            Get<Tpiston>(2)->state = 1;
            Frames(1);
        } else {
            Park(300 + c.distance, 1000);
            game->broadcast(99, 1);
        }
        // The broadcast happens either way; only the sound depends on the distance.
        EXPECT_EQ(ear->heard, std::vector<int>{2}) << c.kind << " " << c.distance;
        if (c.heard)
            EXPECT_TRUE(Hears({piston ? Smachine2 : Smachine})) << c.kind << " " << c.distance;
        else
            EXPECT_TRUE(Hears({})) << c.kind << " " << c.distance;
    }
}

TEST(Chain, Strokes364FramesAndSoundsOnEveryChange) {
    Level("machines_chain.level");
    Park(350, 100);
    auto chain = Get<Tchain>(2);
    ASSERT_TRUE(chain);
    auto ear = Listen(2);
    game->broadcast(99, 1);
    EXPECT_EQ(ear->heard, std::vector<int>{2});
    EXPECT_TRUE(Hears({Smachine}));

    auto log = RunAndLog(*ear, 363);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(chain->h, 400);  // the longest, not yet past it
    EXPECT_TRUE(Hears({}));
    log = RunAndLog(*ear, 1);
    EXPECT_EQ(log, (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(chain->h, 400);
    EXPECT_EQ(chain->hoffset, 364);  // scrolled with it, never wrapped
    EXPECT_TRUE(Hears({Smachine}));

    log = RunAndLog(*ear, 364);
    EXPECT_EQ(log, (std::vector<std::pair<int, int>>{{364, 2}}));
    EXPECT_EQ(chain->h, 37);
    EXPECT_TRUE(Hears({Smachine}));

    // Stopped by a reaction it sounds, broadcasts 0 and keeps its length; started again it goes on.
    Frames(10);
    game->broadcast(99, 0);
    EXPECT_EQ(ear->heard.back(), 0);
    EXPECT_TRUE(Hears({Smachine}));
    Frames(5);
    EXPECT_EQ(chain->h, 47);
    game->broadcast(99, 1);
    Frames(1);
    EXPECT_EQ(chain->h, 48);
}

TEST(Chain, StartedShorteningAtRestTurnsAndWrapsItsLinks) {
    Level("machines_chain.level");
    Park(350, 100);
    auto chain = Get<Tchain>(3);  // set to 1 by the level, far from the player
    ASSERT_TRUE(chain);
    auto ear = Listen(3);
    Frames(1);
    EXPECT_EQ(ear->heard, std::vector<int>{2});
    EXPECT_EQ(chain->state, 2);
    EXPECT_EQ(chain->h, 37);
    EXPECT_EQ(chain->hoffset, 37);  // -1 wrapped to the length
    EXPECT_TRUE(Hears({}));         // out of earshot
}

TEST(Gears, TurnByTheirSizeAndStandInState3) {
    Level("machines_gears.level");
    Park(5000, 5000);
    struct Case {
        int id, degrees;
    };
    const Case cases[] = {{2, 1}, {3, 2}, {4, 3}, {5, 4}};  // XL, L, M, S
    for (const Case& c : cases) game->get(c.id)->state = 1;
    Frames(10);
    for (const Case& c : cases) EXPECT_EQ(game->get(c.id)->a, 10 * c.degrees) << c.id;
    for (const Case& c : cases) game->get(c.id)->state = 2;
    Frames(15);
    for (const Case& c : cases) EXPECT_EQ(game->get(c.id)->a, -5 * c.degrees) << c.id;

    // State 3 is a revolving Tmobile's, not a gear's.
    auto strut = game->get(6);
    for (const Case& c : cases) game->get(c.id)->state = 3;
    strut->state = 3;
    Frames(3);
    for (const Case& c : cases) EXPECT_EQ(game->get(c.id)->a, -5 * c.degrees) << c.id;
    EXPECT_EQ(strut->a, -6);
    EXPECT_NE(strut->x, 900.0f);

    // The player walks through them.
    Tplayer& p = *game->player;
    auto gear = game->get(3);
    p.x = gear->x;
    p.y = gear->y - 25;
    EXPECT_EQ(gear->supports(p), 0);
    p.y = gear->y;
    EXPECT_EQ(gear->blocks(p, 0), 0);
}
