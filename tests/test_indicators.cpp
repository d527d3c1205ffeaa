// The meter, glass pipes, tank, boiler and furnace in a small level run in the headless world.
#include <gtest/gtest.h>

#include <vector>

#include "tamsket/kinds/indicators.h"
#include "tests/test_machines_world.h"

using namespace machine_tests;

namespace {

// Ids in machines_indicators.level; the tank (id 7) is met by where it stands.
constexpr int kMeter = 2, kBoiler = 3, kPipeH = 4, kPipeV = 5, kFurnace = 6;

Tgame& Indicators() {
    Tgame& g = Level("machines_indicators.level");
    g.player->state = 7;  // parked far away, left alone by the frame loop
    return g;
}

// The view around a model: a square of 2*half pixels centred on it (the camera at the origin).
std::vector<std::uint8_t> Around(int id, int half) {
    const auto m = game->get(id);
    return Shot(static_cast<int>(m->x) - half, static_cast<int>(m->y) - half, 2 * half, 2 * half);
}

}  // namespace

TEST(Meter, ClampsOnItsNextUpdateWithoutABroadcast) {
    struct Case {
        int trigger, heard, shown, hand;
    };
    const Case cases[] = {{1, 125, 100, 510}, {2, -5, 0, 210}};
    for (const Case& c : cases) {
        Indicators();
        auto meter = game->get(kMeter);
        auto ear = Listen(kMeter);  // -3..9, and the values at stake here
        for (int v : {c.heard, 100}) ear->listen(kMeter, v, R_SETSTATE, 0);
        game->broadcast(99, c.trigger);
        EXPECT_EQ(ear->heard, std::vector<int>{c.heard});
        EXPECT_EQ(meter->state, c.heard);  // stored unclamped until the next update
        Frames(1);
        EXPECT_EQ(meter->state, c.shown);
        EXPECT_EQ(meter->a, c.hand);
        Frames(3);
        EXPECT_EQ(ear->heard, std::vector<int>{c.heard}) << "clamping broadcasts nothing";
    }
}

TEST(Boiler, CoverBarShortensFromBelowAsTheStateRises) {
    Indicators();
    auto boiler = game->get(kBoiler);  // at (300, 200): the bar's top-left is 10 left, 23 above
    const int half = 40, bx = half - 10, by = half - 23;
    auto at = [&](int s) {
        boiler->state = s;
        return Around(kBoiler, half);
    };
    const auto s0 = at(0), s50 = at(50), s100 = at(100), s50again = at(50);
    ASSERT_NE(s0, s100) << "the bar must show over the glass";
    EXPECT_EQ(s50, s50again);
    int differ = 0;
    for (int j = 0; j < 2 * half; j++)
        for (int i = 0; i < 2 * half; i++) {
            const std::size_t k = (static_cast<std::size_t>(j) * 2 * half + i) * 4;
            const std::vector<std::uint8_t> p0(s0.begin() + k, s0.begin() + k + 4), p50(s50.begin() + k, s50.begin() + k + 4),
                p100(s100.begin() + k, s100.begin() + k + 4);
            const bool inBar = i >= bx && i < bx + 4 && j >= by && j < by + 20;
            if (!inBar) {
                ASSERT_EQ(p0, p100) << i << "," << j;
                ASSERT_EQ(p50, p100) << i << "," << j;
            } else if (j < by + 10) {
                ASSERT_EQ(p50, p0) << "covered at 50: " << i << "," << j;  // 4x10 from the fixed top edge
            } else {
                ASSERT_EQ(p50, p100) << "uncovered at 50: " << i << "," << j;
            }
            differ += p0 != p100;
        }
    EXPECT_GT(differ, 0);
}

TEST(ClearPipes, ShowWaterOnlyInState1) {
    for (int id : {kPipeH, kPipeV}) {
        Indicators();
        auto pipe = game->get(id);
        auto at = [&](int s) {
            pipe->state = s;
            return Around(id, 55);
        };
        const auto empty = at(0), full = at(1), two = at(2);
        EXPECT_NE(empty, full) << id;
        EXPECT_EQ(two, empty) << id;
    }
}

TEST(Tank, HoldsThePlayerOnItsBoxNotItsPicture) {
    Indicators();
    Tplayer& p = *game->player;
    p.state = 1;
    p.x = 700;
    p.y = 300;
    Frames(40);
    EXPECT_EQ(p.supported, 1);
    EXPECT_EQ(p.y, 400.0f - (80 + 40) / 2);
}

TEST(Furnace, LightsWithFlamesOneAFrameAndKeepsThemWhenOut) {
    Indicators();
    auto furnace = std::dynamic_pointer_cast<Tfurnace>(game->get(kFurnace));
    ASSERT_TRUE(furnace);
    auto ear = Listen(kFurnace);
    const auto dark = Around(kFurnace, 60);

    game->broadcast(99, 3);  // lit
    EXPECT_EQ(ear->heard, std::vector<int>{1});
    EXPECT_TRUE(Hears({Sfurnace}));
    for (int f = 1; f <= 25; f++) {
        Frames(1);
        ASSERT_EQ(furnace->particles.Count(), static_cast<std::size_t>(std::min(f, 20))) << "frame " << f;
    }
    // The glow at double scale reaches past the picture's sides.
    const auto lit = Around(kFurnace, 60);
    bool glowBeside = false;
    for (int j = 55; j < 65; j++)
        for (int i = 100; i < 108; i++) {
            const std::size_t k = (static_cast<std::size_t>(j) * 120 + i) * 4;
            glowBeside |= lit[k] != dark[k] || lit[k + 1] != dark[k + 1] || lit[k + 2] != dark[k + 2];
        }
    EXPECT_TRUE(glowBeside);

    game->broadcast(99, 4);  // out: silent, only the picture, the flames go on unseen
    EXPECT_EQ(ear->heard, (std::vector<int>{1, 0}));
    EXPECT_TRUE(Hears({}));
    const float y0 = furnace->particles.First()->y;
    Frames(30);
    EXPECT_EQ(furnace->particles.Count(), 20u);
    EXPECT_NE(furnace->particles.First()->y, y0);
    EXPECT_EQ(Around(kFurnace, 60), dark);

    game->broadcast(99, 3);  // lit again: the sound again and every flame at once
    EXPECT_TRUE(Hears({Sfurnace}));
    EXPECT_EQ(furnace->particles.Count(), 20u);
    EXPECT_NE(Around(kFurnace, 60), dark);
}

TEST(Furnace, State2RoarsButStaysDark) {
    Indicators();
    auto furnace = std::dynamic_pointer_cast<Tfurnace>(game->get(kFurnace));
    const auto dark = Around(kFurnace, 60);
    game->broadcast(99, 5);
    EXPECT_TRUE(Hears({Sfurnace}));
    Frames(10);
    EXPECT_EQ(furnace->state, 2);
    EXPECT_EQ(furnace->particles.Count(), 0u);
    EXPECT_EQ(Around(kFurnace, 60), dark);
}

TEST(Furnace, FlamesDrawTheirNumbersInOrder) {
    Indicators();
    auto furnace = std::dynamic_pointer_cast<Tfurnace>(game->get(kFurnace));  // at (400, 350)
    plat::SeedRnd(77);
    const int dy = plat::Rand(1, 15), dx = plat::Rand(1, 14), g = plat::Rand(70, 150), t = plat::Rand(1, 100);
    const int rdy = plat::Rand(1, 15), rdx = plat::Rand(1, 14), rg = plat::Rand(70, 150);
    plat::SeedRnd(77);
    furnace->makeFire();
    auto p = furnace->particles.First();
    EXPECT_EQ(p->x, 400.0f + (dx - 7));
    EXPECT_EQ(p->y, 350.0f + dy + 7);
    EXPECT_EQ(p->g, g);
    EXPECT_EQ(p->t, static_cast<float>(t / 100.0));
    EXPECT_EQ(plat::RandDraws(), 4u);

    // Reborn when it has faded out (dark furnace: no new flame is made).
    p->n = 1;
    p->t = 0.02f;
    furnace->update();
    EXPECT_EQ(p->x, 400.0f + (rdx - 7));
    EXPECT_EQ(p->y, 350.0f + rdy + 7);
    EXPECT_EQ(p->g, rg);
    EXPECT_EQ(p->n, 0);
    EXPECT_EQ(p->sc, 0.4f);
    EXPECT_EQ(p->t, static_cast<float>(0.02f - 0.03));  // kept: it fades in from below 0
    EXPECT_EQ(plat::RandDraws(), 7u);
}

TEST(Furnace, FlamesOfAFurnaceAtTheFarEdgeOfTheWorldStayThere) {
    // Put at the largest y a script can give: the flames' places lie past the int range and must
    // saturate rather than wrap round to the top of the world.
    testing_support::NewGameScript("put(\"furnace\", 400, 2147483647)");
    auto furnace = std::dynamic_pointer_cast<Tfurnace>(game->First());
    ASSERT_TRUE(furnace);
    for (int i = 0; i < 5; i++) furnace->makeFire();
    for (const auto& p : furnace->particles) EXPECT_EQ(p->y, 2147483648.0f);
}
