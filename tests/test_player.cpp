// The player's mouse, driven through the frame loop with scripted keys on small levels.
// player_floor.level: the player (id 1) on a floor from x 100 to 1300 whose top is at y 488, so
// he stands at y 468.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/input.h"
#include "tamsket/game.h"
#include "tests/support_world.h"

using namespace testing_support;
using plat::KEY_LEFT;
using plat::KEY_RIGHT;
using plat::KEY_SPACE;

namespace {

constexpr float kStand = 468.0f;  // his centre on the floor of player_floor.level

// A level with the player under control, standing still on the floor.
void Controlled(const std::string& level) {
    NewGame(level);
    Player().state = 1;
    Frames(2);
    ASSERT_EQ(Player().supported, 1);
    ASSERT_EQ(Player().y, kStand);
}

struct Sample {
    float x, y, gforce;
    int supported;
};

// Runs n frames and records where he is after each.
std::vector<Sample> Track(int n) {
    std::vector<Sample> s;
    for (int i = 0; i < n; i++) {
        Frames(1);
        s.push_back({Player().x, Player().y, Player().gforce, Player().supported});
    }
    return s;
}

}  // namespace

TEST(Player, StandingJumpRises171WithItsTopInThe17thFrame) {
    Controlled("player_floor.level");
    Press(KEY_SPACE);
    const std::vector<Sample> s = Track(40);
    EXPECT_EQ(s[0].y, kStand - 18 - 17);  // 18 in jump, 17 more in the move of the same frame
    auto top = std::min_element(s.begin(), s.end(), [](const Sample& a, const Sample& b) { return a.y < b.y; });
    EXPECT_EQ(top->y, kStand - 171);
    EXPECT_EQ(top - s.begin(), 16);  // the 17th frame, counting the press as the first
    EXPECT_EQ(s[17].y, top->y);      // the 18th adds nothing
    EXPECT_EQ(s[18].y, top->y + 1);  // the fall begins in the 19th
    EXPECT_EQ(s.back().y, kStand);
    EXPECT_EQ(s.back().supported, 1);
    EXPECT_EQ(Player().upjump, 1);
}

TEST(Player, RunningJumpRises105AndMoves8AFrameSideways) {
    Controlled("player_floor.level");
    Key(KEY_RIGHT, true);
    std::vector<Sample> walk = Track(2);
    EXPECT_EQ(walk[1].x - walk[0].x, 5.0f);  // ground speed under control
    Press(KEY_SPACE);
    const std::vector<Sample> s = Track(30);
    float prevX = walk[1].x;
    float top = kStand;
    size_t i = 0;
    for (; i < s.size() && !s[i].supported; i++) {
        EXPECT_EQ(s[i].x - prevX, 8.0f) << "frame " << i + 1;
        prevX = s[i].x;
        top = std::min(top, s[i].y);
    }
    ASSERT_LT(i, s.size()) << "never landed";
    EXPECT_EQ(top, kStand - 105);
    EXPECT_EQ(s[i].x - prevX, 5.0f);  // back on the ground
    EXPECT_EQ(Player().upjump, 0);
}

// How fast he moves sideways in the air, by how he got there.
struct AirCase {
    const char* name;
    bool standingJumpFirst;  // a standing jump before he starts walking right
    bool jumpWhileWalking;   // space while walking (otherwise he walks off the floor's end)
    float expected;
};

class PlayerAir : public testing::TestWithParam<AirCase> {};

TEST_P(PlayerAir, SidewaysSpeed) {
    const AirCase& c = GetParam();
    Controlled("player_floor.level");
    if (c.standingJumpFirst) {
        Press(KEY_SPACE);
        Frames(40);
        ASSERT_EQ(Player().supported, 1);
    }
    Player().x = 1260;  // 40 px from the floor's right end
    Key(KEY_RIGHT, true);
    if (c.jumpWhileWalking) Press(KEY_SPACE);
    float prevX = Player().x;
    int airborne = 0;
    for (int i = 0; i < 30; i++) {
        Frames(1);
        if (!Player().supported) {
            EXPECT_EQ(Player().x - prevX, c.expected) << "frame " << i + 1;
            airborne++;
        }
        prevX = Player().x;
    }
    EXPECT_GE(airborne, 15);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerAir,
                         testing::Values(AirCase{"RunningJump", false, true, 8},
                                         AirCase{"WalkOffLedge", false, false, 8},
                                         AirCase{"WalkOffLedgeAfterStandingJump", true, false, 5},
                                         AirCase{"RunningJumpAfterStandingJump", true, true, 8}),
                         [](const testing::TestParamInfo<AirCase>& i) { return std::string(i.param.name); });

TEST(Player, AfterAStandingJumpTheArrowsSteerAtGroundSpeed) {
    Controlled("player_floor.level");
    Press(KEY_SPACE);
    Frames(1);
    Key(KEY_RIGHT, true);
    const float x0 = Player().x;
    Frames(10);
    EXPECT_EQ(Player().supported, 0);
    EXPECT_EQ(Player().x - x0, 50.0f);
}

TEST(Player, FallNeverExceeds15PixelsAFrame) {
    NewGameScript("put(\"player\", 500, 0)\n");
    Player().state = 1;
    std::vector<float> steps;
    float prev = Player().y;
    for (int i = 0; i < 30; i++) {
        Frames(1);
        steps.push_back(Player().y - prev);
        prev = Player().y;
    }
    for (int i = 0; i < 15; i++) EXPECT_EQ(steps[i], i + 1.0f);
    for (int i = 15; i < 30; i++) EXPECT_EQ(steps[i], 15.0f);
}

TEST(Player, SpaceInTheAirIsNotKeptForTheLanding) {
    Controlled("player_floor.level");
    Press(KEY_SPACE);
    Frames(5);
    Press(KEY_SPACE);  // in the air: used up, no jump
    Frames(1);
    EXPECT_EQ(Player().gforce, -18.0f + 6);  // the first jump goes on undisturbed
    Frames(40);
    const std::vector<Sample> s = Track(10);
    for (const Sample& f : s) {
        EXPECT_EQ(f.y, kStand);
        EXPECT_EQ(f.supported, 1);
    }
}

TEST(Player, BothArrowsWalkLeft) {
    Controlled("player_floor.level");
    Key(KEY_LEFT, true);
    Key(KEY_RIGHT, true);
    const float x0 = Player().x;
    Frames(4);
    EXPECT_EQ(Player().a, 270);
    EXPECT_EQ(Player().x - x0, -20.0f);
    EXPECT_EQ(Player().canim, Player().anim[1]);
}

TEST(Player, BlockedRiseIsTakenBackWhileGforceGrowsBy3) {
    // A ceiling whose centre is at y 400 blocks him while his centre is between 384 and 416.
    Controlled("player_ceiling.level");
    Key(KEY_RIGHT, true);
    Press(KEY_SPACE);
    const std::vector<Sample> s = Track(7);
    const float x0 = 600;
    struct Want {
        float dx, y, gforce;
    } want[] = {
        {8, 441, -13}, {16, 429, -12}, {24, 418, -11},  // free rise of a running jump
        {24, 418, -8}, {24, 418, -5},  {24, 418, -2},   // blocked: step and rise taken back
        {32, 417, -1},                                  // below the band again
    };
    for (size_t i = 0; i < s.size(); i++) {
        EXPECT_EQ(s[i].x - x0, want[i].dx) << "frame " << i + 1;
        EXPECT_EQ(s[i].y, want[i].y) << "frame " << i + 1;
        EXPECT_EQ(s[i].gforce, want[i].gforce) << "frame " << i + 1;
    }
}

TEST(Player, BlockedWalkStaysInPlaceWithTheWalkAnimationRunning) {
    // The wall's left edge is at 720: with the 4-pixel margins he stops at x 700.
    Controlled("player_wall.level");
    Key(KEY_RIGHT, true);
    Frames(30);
    EXPECT_EQ(Player().x, 700.0f);
    std::vector<int> frames;
    for (int i = 0; i < 12; i++) {
        Frames(1);
        EXPECT_EQ(Player().x, 700.0f);
        EXPECT_EQ(Player().y, kStand);
        frames.push_back(Player().canim->index);
    }
    EXPECT_EQ(Player().canim, Player().anim[0]);
    std::sort(frames.begin(), frames.end());
    EXPECT_EQ(std::unique(frames.begin(), frames.end()) - frames.begin(), 6);  // the whole cycle
}

TEST(Player, OpeningWalkGoesLeft2AFrameWhateverTheKeys) {
    NewGame("player_floor.level");
    ASSERT_EQ(Player().state, 0);
    Frames(2);
    Key(KEY_RIGHT, true);
    Press(KEY_SPACE);
    const float x0 = Player().x;
    const std::vector<Sample> s = Track(10);
    for (size_t i = 0; i < s.size(); i++) {
        EXPECT_EQ(s[i].x, x0 - 2.0f * (i + 1));
        EXPECT_EQ(s[i].y, kStand);
    }
    EXPECT_EQ(Player().a, 270);
    EXPECT_EQ(Player().speed, 2);
    EXPECT_EQ(Player().canim, Player().anim[1]);
}

class PlayerHeld : public testing::TestWithParam<int> {};

TEST_P(PlayerHeld, NoGravityNorKeysButStillCarried) {
    // A dish rising 1 pixel a frame with him on it, and the same player later in mid-air.
    NewGame("player_carried.level");
    Player().state = GetParam();
    Key(KEY_LEFT, true);
    Press(KEY_SPACE);
    for (int i = 1; i <= 10; i++) {
        Frames(1);
        EXPECT_EQ(Player().y, 365.0f - i);
        EXPECT_EQ(Player().x, 600.0f);
    }
    Player().x = 100;  // away from the dish
    Frames(10);
    EXPECT_EQ(Player().y, 355.0f);
    EXPECT_EQ(Player().gforce, 0.0f);
    EXPECT_EQ(Player().state, GetParam());
}

INSTANTIATE_TEST_SUITE_P(States, PlayerHeld, testing::Values(-1, -2),
                         [](const testing::TestParamInfo<int>& i) { return i.param == -1 ? "Owl" : "CheeseFalling"; });

TEST(Player, InheritedSpeedIsUntouched) {
    Controlled("player_floor.level");
    Key(KEY_RIGHT, true);
    Press(KEY_SPACE);
    Frames(20);
    EXPECT_EQ(static_cast<Tmodel&>(Player()).speed, 1);
    EXPECT_EQ(Player().speed, 5);
}
