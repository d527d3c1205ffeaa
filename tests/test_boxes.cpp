// Pushable boxes and the cheese: pushing, falling, resting, and the cheese's ending.
// boxes_push.level / boxes_row.level: the player (id 1) at x 500 on a floor from x 100 to 1300
// (top at 488, ids 2 to 4) with boxes resting on it at y 465.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input.h"
#include "tamsket/game.h"
#include "tamsket/kinds/boxes.h"
#include "tests/support_world.h"

using namespace testing_support;

namespace {

// The player under control, walking in the given direction from the next frame on.
void Walk(int key) {
    // Control is given before the key goes down. The key is not released here, so it stays held
    // through every later frame of the calling test.
    Player().state = 1;
    Key(key, true);
}

}  // namespace

// Each frame's step is checked against the pushed flag left by the frame before: a block noticed
// in one frame moves the box in the next. The first frame therefore expects no movement.
TEST(Pushbox, MovesTwoPixelsInEachFrameAfterABlockedOne) {
    NewGame("boxes_push.level");
    auto box = Get<Tpushbox>(5);
    ASSERT_TRUE(box);
    Walk(plat::KEY_RIGHT);
    int pushes = 0;
    int wasPushed = 0;
    float lastX = box->x;
    for (int i = 0; i < 80; i++) {
        Frames(1);
        EXPECT_EQ(box->x - lastX, wasPushed ? 2.0f : 0.0f) << "frame " << i + 1;
        EXPECT_EQ(box->y, 465.0f);
        EXPECT_LT(Player().x, box->x - 23);  // the player never gets into it
        // Read only after the checks, because this value predicts the next frame's step and not
        // the one just measured.
        wasPushed = box->pushed;
        pushes += wasPushed;
        lastX = box->x;
    }
    EXPECT_GT(pushes, 40);
    EXPECT_GT(box->x, 680.0f);
}

TEST(Pushbox, StopsAtItsRightBoundAndBroadcastsState0) {
    NewGame("boxes_bound.level");
    auto box = Get<Tpushbox>(4);
    TmodelPtr tag = game->get(5);  // hooked on the box's state 0
    Walk(plat::KEY_RIGHT);
    // The tag must still be 0 while the box is on its way, or the 9 at the end would not show that
    // the stop caused it.
    Frames(3);
    EXPECT_EQ(tag->state, 0);
    for (int i = 0; i < 100; i++) {
        Frames(1);
        ASSERT_LE(box->x, 6000.0f);
    }
    EXPECT_EQ(box->x, 6000.0f);
    EXPECT_EQ(tag->state, 9);
}

TEST(Pushbox, ARowOfBoxesIsPushedTogether) {
    NewGame("boxes_row.level");
    auto first = Get<Tpushbox>(5), second = Get<Tpushbox>(6);
    Walk(plat::KEY_RIGHT);
    Frames(200);
    EXPECT_GT(second->x, 760.0f);
    // Boxes are 46 wide, so centres 46 apart are just touching; anything less would be an overlap.
    EXPECT_GE(second->x - first->x, 46.0f);
    EXPECT_LT(second->x - first->x, 60.0f);  // the first keeps up with the second
    EXPECT_EQ(first->y, 465.0f);
    EXPECT_EQ(second->y, 465.0f);
}

// The player starts exactly on the box: its centre is at 465, and half of the two heights, (46 +
// 40) / 2 = 43, puts his at 422.
TEST(Pushbox, ABoxUnderThePlayersCentreGoesLeftCarryingHim) {
    NewGameScript(PutLine("player", 600, 422) + PutLine("floor2", 600, 500) + PutLine("pushbox", 600, 465));
    auto box = Get<Tpushbox>(3);
    Player().state = 1;
    Frames(1);
    ASSERT_EQ(Player().supported, 1);
    // Set by hand, since a player standing on top does not walk into its side. Both have x 600,
    // the tie that sends the box left.
    box->pushed = 1;
    Frames(1);
    EXPECT_EQ(box->x, 598.0f);
    EXPECT_EQ(Player().x, 598.0f);
    EXPECT_EQ(box->a, 270);
}

// After five frames y is 475, although the floor's top at 488 would hold the box at 465.
TEST(Pushbox, ANeverPushedBoxThatIsBlockedSinks2PixelsAFrame) {
    // Resting on the floor, its right edge 3 pixels short of a wall.
    NewGameScript(PutLine("player", 100, 0) + PutLine("floor2", 600, 500) + PutLine("wall1", 700, 450) +
                  PutLine("pushbox", 600, 465));
    auto box = Get<Tpushbox>(4);
    for (int i = 1; i <= 5; i++) {
        Frames(1);
        EXPECT_EQ(box->y, 465.0f + 2 * i);
        EXPECT_EQ(box->x, 600.0f);
    }
}

// Frame i falls i pixels, so the checked 60 frames cover 60 * 61 / 2 = 1830, still above the floor
// at 2000. The next 60 would make 7260 in all, which takes it past the floor and onto the bound at
// 6000.
TEST(Pushbox, FallsWithoutLimitThroughAFloorDownToItsLowerBound) {
    NewGameScript(PutLine("player", 100, 0) + PutLine("floor2", 600, 2000) + PutLine("pushbox", 600, 0));
    auto box = Get<Tpushbox>(3);
    float last = box->y;
    for (int i = 1; i <= 60; i++) {
        Frames(1);
        ASSERT_EQ(box->y - last, static_cast<float>(i)) << "frame " << i;
        last = box->y;
    }
    Frames(60);
    EXPECT_EQ(box->y, 6000.0f);
    Frames(1);
    EXPECT_EQ(box->y, 6000.0f);
}

struct Rest {
    const char* holder;
    const char* object;
    bool held;
};

class Resting : public testing::TestWithParam<Rest> {};

TEST_P(Resting, OnOneWayPlatforms) {
    const Rest& r = GetParam();
    NewGameScript(PutLine("player", 100, 0) + PutLine(r.holder, 600, 1000) + PutLine(r.object, 600, 900));
    auto obj = Get<Tpushbox>(3);
    ASSERT_TRUE(obj);
    // Falling freely, 20 frames already cover 210 pixels, from 900 to 1110, so 60 are plenty to
    // tell held from dropped.
    Frames(60);
    if (r.held) {
        EXPECT_LT(obj->y, 1000.0f);
        // Zero gforce shows the object has come to rest and is not merely passing the height.
        EXPECT_EQ(obj->gforce, 0.0f);
    } else {
        EXPECT_GT(obj->y, 1100.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Resting,
                         testing::Values(Rest{"support", "pushbox", false}, Rest{"step", "pushbox", true},
                                         Rest{"support", "cheese", true}, Rest{"step", "cheese", true}),
                         [](const testing::TestParamInfo<Rest>& i) {
                             // Gives names such as pushboxOnstep; gtest needs each suffix to be
                             // unique and free of spaces.
                             return std::string(i.param.object) + "On" + i.param.holder;
                         });

TEST(Cheese, PlacedBelowItsFloorItIsLiftedThereInItsFirstUpdate) {
    NewGameScript(PutLine("player", 100, 0) + PutLine("cheese", 600, 5000));
    Frames(1);
    EXPECT_EQ(Get<Tcheese>(2)->y, 4160.0f);
}

// One fall of the cheese: the player's state before it, and the state he must have after it.
struct Handback {
    const char* name;
    int heldState;
    int floorY;  // a floor under the cheese, 0 for none
    int expected;
};

class CheeseHandback : public testing::TestWithParam<Handback> {};

TEST_P(CheeseHandback, OnlyAtTheWorldsFloorAndOnlyFromState2) {
    const Handback& c = GetParam();
    std::string script = PutLine("player", 100, 0) + PutLine("cheese", 600, 4000);
    // The tag turns 9 only if state 1 is broadcast, so a silent assignment would be caught. It is
    // put before the optional floor to keep id 3 in every case.
    script += "tag = put(\"pipeh\", 3000, 100)\nhook(tag, 1, 1, 1, 9)\n";  // hears the player's state 1
    if (c.floorY) script += PutLine("floor2", 600, c.floorY);
    NewGameScript(script);
    Player().state = c.heldState;
    // From 4000 to 4160 takes 18 frames of free fall (171 pixels, clamped), so the cheese has long
    // landed.
    Frames(60);
    EXPECT_EQ(Player().state, c.expected);
    EXPECT_EQ(game->get(3)->state, c.expected == 1 ? 9 : 0);
    // A floor2 reaches 12 above its centre, so this asks for the cheese's centre to be above the
    // floor's top.
    if (c.floorY)
        EXPECT_LT(Get<Tcheese>(2)->y, c.floorY - 12);
    else
        EXPECT_EQ(Get<Tcheese>(2)->y, 4160.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheeseHandback,
                         testing::Values(Handback{"AtTheFloor", -2, 0, 1}, Handback{"HeldByTheOwl", -1, 0, -1},
                                         Handback{"RestingHigher", -2, 4100, -2}),
                         [](const testing::TestParamInfo<Handback>& i) { return std::string(i.param.name); });

// The limit is strict: exactly 20 does not complete the game, 19.9 does.
TEST(Cheese, CompletesTheGameOnceItsCentreIsLeftOf20) {
    for (float x : {20.0f, 19.9f}) {
        NewGameScript(PutLine("player", 100, 0) + PutLine("cheese", 20, 100));
        Get<Tcheese>(2)->x = x;
        Frames(1);
        EXPECT_EQ(game->complete, x < 20.0f ? 1 : 0) << x;
    }
}

TEST(Cheese, PushedLeftToTheBurrowItEndsTheGame) {
    // The cheese at x 60 goes left 2 pixels a push: 20 is not far enough, 18 is.
    NewGame("boxes_goal.level");
    auto cheese = Get<Tcheese>(3);
    Walk(plat::KEY_LEFT);
    int frames = 0;
    // The frame cap ends the loop if the cheese gets stuck. At exactly 20 the body runs once more,
    // which checks that the game is still open there; 21 pushes lead from 60 to 18.
    while (cheese->x >= 20.0f && frames < 200) {
        EXPECT_EQ(game->complete, 0) << cheese->x;
        Frames(1);
        frames++;
    }
    EXPECT_EQ(cheese->x, 18.0f);
    EXPECT_EQ(game->complete, 1);
    // The left key is still held, so an unchanged x means the input is being ignored.
    const float px = Player().x;
    Frames(5);
    EXPECT_EQ(Player().x, px);  // a complete game no longer moves the player
}
