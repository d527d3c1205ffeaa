// Collectables and slots in small levels run in the headless world.
#include <gtest/gtest.h>

#include "tamsket/kinds/collectables.h"
#include "tests/test_machines_world.h"

using namespace machine_tests;

namespace {
// machines_collect.level: the player standing on the collectable (id 3) at (400, 255).
constexpr int kCollector = 3;
// machines_slots.level: four slots right to left, the first waiting, the others locked, wired as
// the game's own level wires them; the last one starts a gear.
constexpr int kSlotA = 2, kSlotB = 3, kSlotC = 4, kSlotD = 5, kGear = 6;
}  // namespace

TEST(Collector, AddsOneAndLeavesTheWorld150FramesAfterThePickUp) {
    Level("machines_collect.level");
    Tplayer& p = *game->player;
    auto token = Get<Tcollector>(kCollector);
    ASSERT_TRUE(token);
    Frames(1);
    EXPECT_EQ(p.collection, 1);
    EXPECT_EQ(token->active, 0);
    EXPECT_EQ(token->pList.Count(), 20u);
    EXPECT_TRUE(Hears({Scoins}));
    Frames(149);
    EXPECT_EQ(p.collection, 1) << "however long he stays on it";
    EXPECT_TRUE(Hears({}));
    EXPECT_TRUE(game->Contains(token.get()));
    Frames(1);
    EXPECT_FALSE(game->Contains(token.get()));
    EXPECT_TRUE(token->pList.IsEmpty());
}

TEST(Collector, SparksDrawTheirNumbersInOrderOnACircleAroundIt) {
    Level("machines_collect.level");
    auto token = Get<Tcollector>(kCollector);
    plat::SeedRnd(11);
    const int g0 = plat::Rand(150, 210), step = plat::Rand(10, 30), g1 = plat::Rand(150, 210);
    plat::SeedRnd(11);
    token->doefx(400, 255);
    EXPECT_EQ(plat::RandDraws(), 40u);
    auto first = token->pList.First();
    EXPECT_EQ(first->x, 400.0f);
    EXPECT_EQ(first->y, 215.0f);  // straight above, heading for the centre
    EXPECT_EQ(first->a, 180);
    EXPECT_EQ(first->g, g0);
    auto second = *++token->pList.begin();
    EXPECT_EQ(second->x, static_cast<float>(static_cast<int>(400 + 40 * plat::Sin(step))));
    EXPECT_EQ(second->y, static_cast<float>(static_cast<int>(255 - 40 * plat::Cos(step))));
    EXPECT_EQ(second->a, step + 180);
    EXPECT_EQ(second->g, g1);
}

TEST(Collector, PausedItStandsStillButItsGlowFlickers) {
    Level("machines_collect.level");
    auto token = Get<Tcollector>(kCollector);
    game->player->state = 7;
    game->player->x = 5000;  // out of reach
    Frames(3);
    const float xscale = token->xscale;
    game->paused = 1;
    game->camera->x = 0;  // the token in view
    game->camera->y = 0;
    plat::SeedRnd(1);
    Frames(4);
    EXPECT_EQ(token->xscale, xscale);
    EXPECT_EQ(plat::RandDraws(), 4u) << "one tint per draw";
    EXPECT_EQ(token->active, 1);
}

TEST(Slot, TakesOneItemInState0FromAPlayerWhoHoldsOne) {
    Level("machines_slots.level");
    Tplayer& p = *game->player;
    p.state = 7;  // moved by hand from slot to slot
    auto at = [&](int id) {
        p.x = game->get(id)->x;
        p.y = game->get(id)->y;
    };
    auto slot = [&](int id) { return Get<Tslot>(id); };

    at(kSlotA);
    Frames(3);
    EXPECT_EQ(slot(kSlotA)->state, 0) << "nothing to give";
    EXPECT_TRUE(Hears({}));

    p.collection = 4;
    Frames(1);
    EXPECT_EQ(p.collection, 3);
    EXPECT_EQ(slot(kSlotA)->state, 2);
    EXPECT_EQ(slot(kSlotA)->a, 5) << "it turns in the frame it fills";
    EXPECT_EQ(slot(kSlotB)->state, 0);
    EXPECT_TRUE(Hears({Stap, Smachine}));
    Frames(2);
    EXPECT_EQ(p.collection, 3) << "one item per visit";
    EXPECT_EQ(slot(kSlotA)->a, 15);

    at(kSlotC);  // still locked
    Frames(2);
    EXPECT_EQ(p.collection, 3);
    EXPECT_EQ(slot(kSlotC)->state, -1);

    for (int id : {kSlotB, kSlotC, kSlotD}) {
        at(id);
        Frames(1);
        EXPECT_EQ(slot(id)->state, 2) << id;
    }
    EXPECT_EQ(p.collection, 0);
    EXPECT_EQ(game->get(kGear)->state, 1);
}

TEST(Slot, WaitingAndLockedLookAlikeGreyFilledDoesNot) {
    Level("machines_slots.level");
    game->player->state = 7;
    auto slot = Get<Tslot>(kSlotA);
    auto look = [&](int s) {
        slot->state = s;
        return Shot(680, 235, 40, 40);
    };
    const auto waiting = look(0), locked = look(-1), filled = look(1);
    EXPECT_EQ(waiting, locked);
    EXPECT_NE(waiting, filled);
}

TEST(Collector, PickedUpAtTheFarEdgeOfTheWorldItsBurstStaysThere) {
    // Both at the largest or smallest y a script can give: the burst's places and its caption's
    // rise lie past the int range and must saturate rather than wrap round to the other edge.
    for (const char* edge : {"2147483647", "-2147483648"}) {
        const bool below = edge[0] != '-';
        testing_support::NewGameScript(std::string("put(\"player\", 400, ") + edge + ")\nput(\"collector\", 400, " +
                                       edge + ")");
        if (!sounds) sounds = std::make_shared<Tsounds>();
        auto token = Get<Tcollector>(2);
        ASSERT_TRUE(token);
        token->update();
        ASSERT_EQ(token->active, 0) << edge;
        token->update();
        EXPECT_EQ(token->texty > 0, below) << edge << ": " << token->texty;
        ASSERT_EQ(token->pList.Count(), 20u);
        for (const auto& p : token->pList) EXPECT_EQ(p->y > 0, below) << edge << ": " << p->y;
        plat::ResetAudio();
    }
}

// The touch asks that the player's centre lie strictly inside the token's height and that the two
// widths, each halved as a whole number (the token's 25 gives 12), overlap strictly: from a token
// at (400, 300) the edges lie 12 above and below and 24 to either side.
TEST(Collector, IsTakenOnlyByATouchInsideItsEdges) {
    struct Case {
        float dx, dy;
        bool taken;
    };
    const Case cases[] = {
        {0, 12, false},       {0, 11.5f, true},   // bottom edge
        {0, -12, false},      {0, -11.5f, true},  // top edge
        {24, 0, false},       {23.5f, 0, true},   // right: 12 + 12, not 12.5 + 12
        {-24, 0, false},      {-23.5f, 0, true},  // left
        {23.5f, 11.5f, true}, {24, 11.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
        testing_support::NewGameScript(testing_support::PutLine("player", 400, 300) +
                                       testing_support::PutLine("collector", 400, 300) +
                                       testing_support::PutLine("slot", 700, 300));
        plat::ResetAudio();
        Tplayer& p = *game->player;
        p.state = 7;  // left where he is put
        p.x = 400 + c.dx;
        p.y = 300 + c.dy;
        Frames(1);
        EXPECT_EQ(p.collection, c.taken ? 1 : 0);
        // The slot shares the test: with the item in hand, the same place fills it or not.
        p.x = 700 + c.dx;
        p.collection = 1;
        Frames(1);
        EXPECT_EQ(Get<Tslot>(3)->state, c.taken ? 1 : 0);
        plat::ResetAudio();
    }
}
