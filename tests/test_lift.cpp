// The lift: travel to a bound carrying the player, the buzz on its own channel, the stop broadcast,
// and an edge the player walks through.
#include "tests/test_switches_world.h"

#include "tamsket/kinds/lift.h"

namespace {
using namespace switch_tests;

constexpr int kSender = 99;  // the level hooks the lift to this id: 1 raises it to 475, 2 sends it right to 600

class Lift : public ::testing::Test {
protected:
    void SetUp() override {
        Level("switch_lift.level");
        lift = Get<Tlift>(2);
        ASSERT_TRUE(lift);
        ear = Listen(lift->id);
        Frames(1);  // the player settles on the lift
    }
    std::shared_ptr<Tlift> lift;
    std::shared_ptr<Ear> ear;
};

TEST_F(Lift, RisesCarryingThePlayerAndStopsExactlyOnItsBound) {
    Tplayer& p = *game->player;
    ASSERT_FLOAT_EQ(p.y, 450);  // 500 - (61 + 40) / 2
    game->broadcast(kSender, 1);
    EXPECT_EQ(ear->heard, (std::vector<int>{1}));
    EXPECT_TRUE(plat::ChannelPlaying(lift->ch));
    Frames(12);  // 2 px a frame: 476, not yet past 475
    EXPECT_FLOAT_EQ(lift->y, 476);
    EXPECT_FLOAT_EQ(p.y, 426);
    EXPECT_EQ(lift->state, 1);
    EXPECT_TRUE(plat::ChannelPlaying(lift->ch));

    Frames(1);  // the step to 474 passes the bound
    EXPECT_FLOAT_EQ(lift->y, 475);
    EXPECT_FLOAT_EQ(p.y, 425);  // carried only as far as the lift went: still on its top
    EXPECT_EQ(lift->supports(p), 1);
    EXPECT_EQ(lift->state, 0);
    EXPECT_EQ(ear->heard, (std::vector<int>{1, 0}));
    EXPECT_FALSE(plat::ChannelPlaying(lift->ch));  // paused
    EXPECT_TRUE(Hears({}));

    for (int f = 0; f < 5; f++) {  // at rest: he stands on it, no further broadcast
        Frames(1);
        EXPECT_FLOAT_EQ(lift->y, 475);
        EXPECT_FLOAT_EQ(p.y, 425);
        EXPECT_EQ(p.supported, 1);
    }
    EXPECT_EQ(ear->heard.size(), 2u);
}

TEST_F(Lift, ABoundAlreadyPassedClampsAndStopsInTheFirstUpdate) {
    struct Case {
        int reaction, bound;
        float x, y;
    };
    const Case cases[] = {
        {R_RAISE, 520, 400, 520},  // a raise whose bound lies below the lift
        {R_LOWER, 480, 400, 480},
        {R_LEFT, 450, 450, 500},
        {R_RIGHT, 350, 350, 500},
    };
    for (const auto& c : cases) {
        lift->x = 400;
        lift->y = 500;
        lift->minX = lift->minY = 0;
        lift->maxX = lift->maxY = 6000;
        ear->heard.clear();
        React(*lift, c.reaction, c.bound);
        Frames(1);
        EXPECT_FLOAT_EQ(lift->x, c.x) << c.reaction;
        EXPECT_FLOAT_EQ(lift->y, c.y) << c.reaction;
        EXPECT_EQ(lift->state, 0) << c.reaction;
        EXPECT_EQ(ear->heard, (std::vector<int>{1, 0})) << c.reaction;
        EXPECT_FALSE(plat::ChannelPlaying(lift->ch)) << c.reaction;
    }
}

TEST_F(Lift, ASecondOrderRestartsTheBuzzAndTurnsAtOnce) {
    game->broadcast(kSender, 1);
    Frames(3);
    plat::MixAudio(20000);  // the buzz is well into its clip
    ASSERT_TRUE(plat::ChannelPlaying(lift->ch));
    game->broadcast(kSender, 2);  // now right, to 600
    EXPECT_EQ(lift->a, 90);
    EXPECT_EQ(lift->maxX, 600);
    EXPECT_EQ(ear->heard, (std::vector<int>{1, 1}));
    EXPECT_TRUE(Hears({Sbuzz}, true));  // from its beginning again
    float y = lift->y;
    Frames(1);
    EXPECT_FLOAT_EQ(lift->x, 402);
    EXPECT_FLOAT_EQ(lift->y, y);
}

TEST_F(Lift, TheBuzzRepeatsWhileTravellingAndOtherStatesLeaveItAlone) {
    game->broadcast(kSender, 1);
    plat::MixAudio(static_cast<std::size_t>(Sbuzz->output().size() / 2));  // the clip has ended
    ASSERT_FALSE(plat::ChannelPlaying(lift->ch));
    Frames(1);
    EXPECT_TRUE(plat::ChannelPlaying(lift->ch));  // restarted while it travels

    // Another state stands the lift still, is broadcast, and the running clip plays on.
    lift->setState(2);
    float y = lift->y;
    Frames(3);
    EXPECT_FLOAT_EQ(lift->y, y);
    EXPECT_EQ(ear->heard, (std::vector<int>{1, 2}));
    EXPECT_TRUE(plat::ChannelPlaying(lift->ch));

    // A revolve puts it back where it was placed, in state 2, without touching the buzz.
    React(*lift, R_REVOLVE);
    Frames(2);
    EXPECT_FLOAT_EQ(lift->x, 400);
    EXPECT_FLOAT_EQ(lift->y, 500);
    EXPECT_EQ(lift->state, 2);
    EXPECT_TRUE(plat::ChannelPlaying(lift->ch));
}

TEST(LiftEdge, ThePlayerWalksThroughItsSide) {
    Level("switch_lift_edge.level");
    Tplayer& p = *game->player;
    Frames(1);
    ASSERT_FLOAT_EQ(p.y, 568);
    Key(plat::KEY_RIGHT, true);
    Frames(80);  // 5 px a frame, through the lift whose left edge is at 515
    EXPECT_FLOAT_EQ(p.x, 700);
    Key(plat::KEY_RIGHT, false);
}

}  // namespace
