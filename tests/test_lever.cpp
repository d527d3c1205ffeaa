// The lever: one toggle per landing with its sound, the self-hooked lever that rises and stops, the
// locked lever, its own reactions, and a script's set(id, 1).
#include "tests/test_switches_world.h"

#include <climits>

#include "tamsket/kinds/lever.h"
#include "tamsket/script.h"
#include "tests/support.h"

namespace {
using namespace switch_tests;

class Lever : public ::testing::Test {
protected:
    // The player falls from 450 onto the lever's top (he stands at 548 on it).
    void Open(const char* level) {
        Level(level);
        lever = Get<Tlever>(2);
        ASSERT_TRUE(lever);
        ear = Listen(lever->id);
    }
    bool ShowsOn() const { return lever->canim == lever->anim[1]; }
    std::shared_ptr<Tlever> lever;
    std::shared_ptr<Ear> ear;
};

TEST_F(Lever, EachLandingTogglesOnceWithItsSound) {
    Open("switch_lever.level");
    lever->listeners.Clear();  // a plain lever
    ASSERT_GT(Land(), 0);
    EXPECT_EQ(lever->state, 1);
    EXPECT_EQ(ear->heard, (std::vector<int>{1}));
    EXPECT_TRUE(Hears({Slever}));
    EXPECT_TRUE(ShowsOn());

    Frames(30);  // standing on it does nothing more
    EXPECT_EQ(ear->heard.size(), 1u);
    EXPECT_TRUE(Hears({}));

    JumpOff();
    ASSERT_GT(Land(), 0);
    EXPECT_EQ(lever->state, 0);
    EXPECT_EQ(ear->heard, (std::vector<int>{1, 0}));
    EXPECT_TRUE(Hears({Slever}));
    EXPECT_FALSE(ShowsOn());
}

TEST_F(Lever, UnderThePlayerFromTheStartItWaitsForHimToLeaveOnce) {
    Open("switch_lever.level");
    lever->listeners.Clear();
    Tplayer& p = *game->player;
    p.y = 548;  // already standing on it
    Frames(20);
    EXPECT_EQ(lever->state, 0);
    EXPECT_TRUE(ear->heard.empty());
    JumpOff();
    ASSERT_GT(Land(), 0);
    EXPECT_EQ(ear->heard, (std::vector<int>{1}));
}

TEST_F(Lever, HookedToItselfItRisesAndStopsOff) {
    // Its own 1 raises it to 400, its own 2 sets it to 0.
    Open("switch_lever.level");
    Tplayer& p = *game->player;
    ASSERT_GT(Land(), 0);
    EXPECT_EQ(lever->state, 3);  // 1 was broadcast and the raise made it travel, still on
    EXPECT_EQ(ear->heard, (std::vector<int>{1}));
    EXPECT_TRUE(ShowsOn());
    EXPECT_EQ(lever->a, 0);
    EXPECT_EQ(lever->minY, 400);

    Frames(89);  // 178 px at 2 a frame: exactly on 400, not past it
    EXPECT_FLOAT_EQ(lever->y, 400);
    EXPECT_FLOAT_EQ(p.y, 370);  // carried up with it
    EXPECT_EQ(lever->state, 3);
    Frames(1);
    EXPECT_FLOAT_EQ(lever->y, 400);
    EXPECT_EQ(lever->state, 0);
    EXPECT_EQ(ear->heard, (std::vector<int>{1, 0}));
    EXPECT_TRUE(ShowsOn());  // stopping leaves the swing alone
    EXPECT_TRUE(Hears({Slever}));  // only the landing sounded
}

TEST_F(Lever, ARiderStaysOnASelfRaisingLeverAtItsBound) {
    // Raised by its own 1, as the lift-shaft lever of the built-in level is; no hook stops it,
    // so it is the bound that ends the ride.
    Open("lever_ride.level");
    Tplayer& p = *game->player;
    ASSERT_GT(Land(), 0);
    EXPECT_TRUE(Hears({Slever}));
    int frame = 0;
    for (; lever->state == 3 && frame < 200; ++frame) {
        Frames(1);
        ASSERT_EQ(p.supported, 1) << "riding, frame " << frame;
    }
    ASSERT_EQ(lever->state, 0);
    EXPECT_FLOAT_EQ(lever->y, 400);
    const float standing = lever->y - (lever->h + p.h) / 2;
    for (int f = 1; f <= 120; f++) {
        Frames(1);
        ASSERT_EQ(p.supported, 1) << "standing, frame " << f;
        ASSERT_FLOAT_EQ(p.y, standing) << "standing, frame " << f;
        ASSERT_EQ(lever->state, 0) << "standing, frame " << f;
    }
    EXPECT_EQ(ear->heard, (std::vector<int>{1, 0}));  // the landing's 1 and the stop's 0, nothing more
    EXPECT_TRUE(Hears({}));  // the one click was the landing's
}

TEST_F(Lever, HookedToItselfALandingWhileItRisesStopsIt) {
    Open("switch_lever.level");
    ASSERT_GT(Land(), 0);
    plat::ResetAudio();
    Frames(5);
    JumpOff();
    ASSERT_GT(Land(), 0);
    float y = lever->y;
    EXPECT_GT(y, 400);
    EXPECT_EQ(lever->state, 0);
    // 2 was broadcast; the lever, earlier in the list than the ear, set itself to 0 inside that
    // broadcast, so the ear hears the nested 0 before the 2 reaches it.
    EXPECT_EQ(ear->heard, (std::vector<int>{1, 0, 2}));
    EXPECT_FALSE(ShowsOn());
    EXPECT_TRUE(Hears({Slever}));
    Frames(5);
    EXPECT_FLOAT_EQ(lever->y, y);
}

TEST_F(Lever, ALockedLeverSoundsButKeepsItsStateUntilItTravels) {
    Open("switch_lever_locked.level");
    ASSERT_EQ(lever->state, -1);
    lever->canim->index = 2;  // somewhere in its swing
    ASSERT_GT(Land(), 0);
    EXPECT_EQ(lever->state, -1);
    EXPECT_TRUE(ear->heard.empty());
    EXPECT_TRUE(Hears({Slever}));
    EXPECT_FALSE(ShowsOn());
    EXPECT_LE(lever->canim->index, 1);  // the off swing restarted from frame 0

    game->broadcast(99, 1);  // lowers it to 600
    EXPECT_EQ(lever->state, 2);
    EXPECT_TRUE(ear->heard.empty());
    Frames(12);  // 578 -> 600 exactly after 11 steps, the 12th passes it
    EXPECT_FLOAT_EQ(lever->y, 600);
    EXPECT_EQ(lever->state, 0);
    EXPECT_EQ(ear->heard, (std::vector<int>{0}));
    EXPECT_TRUE(Hears({}));

    JumpOff();
    ASSERT_GT(Land(), 0);
    EXPECT_EQ(lever->state, 1);  // an ordinary lever now
    EXPECT_EQ(ear->heard, (std::vector<int>{0, 1}));
}

TEST_F(Lever, ItsOwnReactions) {
    Open("switch_lever.level");
    lever->listeners.Clear();
    struct Case {
        int from, reaction, data;
        int state;
        std::vector<int> heard;
    };
    const Case cases[] = {
        {0, R_SETSTATE, 5, 5, {5}},
        {1, R_ADDSTATE, 2, 3, {3}},
        {3, R_SUBSTATE, 1, 2, {2}},
        {1, R_ADDSTATE, INT_MAX, INT_MIN, {}},  // wraps round like the game's 32-bit ints
        {-2, R_SUBSTATE, INT_MAX, INT_MAX, {}},
        {0, R_LOWER, 700, 2, {}},  // go keeps the on bit and says nothing
        {1, R_RAISE, 10, 3, {}},
        {-1, R_LEFT, 10, 2, {}},
        {5, R_RIGHT, 900, 5, {}},
        {1, R_REVOLVE, 4, 1, {}},
        {1, R_REVOLVECC, 4, 1, {}},
    };
    for (const auto& c : cases) {
        lever->state = c.from;
        lever->a = 45;
        ear->heard.clear();
        React(*lever, c.reaction, c.data);
        EXPECT_EQ(lever->state, c.state) << c.reaction;
        EXPECT_EQ(ear->heard, c.heard) << c.reaction;
        if (c.reaction >= R_REVOLVE) EXPECT_EQ(lever->a, 45);
        EXPECT_FLOAT_EQ(lever->x, 400);
        EXPECT_FLOAT_EQ(lever->y, 578);
    }
    React(*lever, R_REMOVE);
    EXPECT_FALSE(game->get(lever->id));
}

TEST_F(Lever, AScriptSetToOneTogglesSilently) {
    Open("switch_lever.level");
    lever->listeners.Clear();
    const std::string set1 = testing_support::Source("tests/levels/switch_lever_set1.level");
    struct Case {
        int from, to;
        std::vector<int> heard;
    };
    const Case cases[] = {{0, 1, {1}}, {1, 0, {0}}, {2, 3, {3}}, {3, 2, {2}}, {-1, -1, {}}, {5, 5, {}}};
    for (const auto& c : cases) {
        lever->state = c.from;
        ear->heard.clear();
        script_load(game->lua, set1);
        EXPECT_EQ(lever->state, c.to) << c.from;
        EXPECT_EQ(ear->heard, c.heard) << c.from;
        EXPECT_TRUE(Hears({})) << c.from;
    }
}

}  // namespace
