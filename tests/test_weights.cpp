// Hanging weights that sink under the player and are hauled up, their one shared clank, the door's
// sound once in its life, and the row of wheels.
#include "tests/test_switches_world.h"

#include <climits>

#include "tamsket/img.h"
#include "tamsket/kinds/weights.h"

namespace {
using namespace switch_tests;
using testing_support::Press;

// switch_weights.level: the player on a middle weight put at (400, 500) (anchor 200), a large one
// at (700, 500), a door at (1000, 500) that sender 99 raises to 490, a second door, and a wheel row
// at (1300, 500).
class Weights : public ::testing::Test {
protected:
    void SetUp() override {
        Level("switch_weights.level");
        weight = Get<TweightM>(2);
        other = Get<TweightL>(3);
        ASSERT_TRUE(weight && other);
        ear = Listen(weight->id);
        Frames(1);
        ASSERT_TRUE(game->player->supported);
    }
    std::shared_ptr<TweightM> weight;
    std::shared_ptr<TweightL> other;
    std::shared_ptr<Ear> ear;
};

TEST_F(Weights, PlacedWeightHangsFromItsAnchorWithTheSizesBox) {
    EXPECT_EQ(weight->oy, 200);
    EXPECT_EQ(weight->maxY, 500);
    EXPECT_EQ(weight->hoffset, 300);
    EXPECT_EQ(weight->w, 33);
    EXPECT_EQ(weight->h, 71);
    EXPECT_EQ(other->h, 106);
    EXPECT_EQ(other->linkoffset, 15);
    EXPECT_FLOAT_EQ(game->player->y, 445);  // 500 - (71 + 40) / 2
}

TEST_F(Weights, PutBeyondTheIntRangeItsOriginAndRestHeightSaturate) {
    // 2147483647 stored as a float is 2^31: read back as an int it becomes the highest int.
    auto far = std::make_shared<TweightS>();
    game->put(far, INT_MAX, INT_MAX);
    EXPECT_EQ(far->ox, INT_MAX);
    EXPECT_EQ(far->maxY, INT_MAX);
    EXPECT_EQ(far->oy, 2147483348);  // 2^31 - 300
}

TEST_F(Weights, AtItsPlacementHeightStateOneDoesNotSink) {
    weight->state = 1;
    Frames(20);
    EXPECT_FLOAT_EQ(weight->y, 500);
    EXPECT_TRUE(Hears({}));
}

TEST_F(Weights, HauledUpCarryingThePlayerThenSinksOnlyUnderHim) {
    Tplayer& p = *game->player;
    weight->state = 2;
    Frames(1);
    EXPECT_FLOAT_EQ(weight->y, 499);
    EXPECT_TRUE(Hears({Sclank}));
    Frames(289);
    EXPECT_FLOAT_EQ(weight->y, 210);  // 10 below the anchor, 290 above its placement
    EXPECT_FLOAT_EQ(p.y, 155);
    Frames(10);
    EXPECT_FLOAT_EQ(weight->y, 210);
    EXPECT_EQ(weight->state, 2);
    EXPECT_EQ(weight->hoffset, 10);

    weight->state = 1;  // as a crank that stops sets it
    Frames(10);
    EXPECT_FLOAT_EQ(weight->y, 220);
    EXPECT_EQ(weight->hoffset, 20);
    Press(plat::KEY_SPACE);  // a standing jump: in the air he weighs nothing
    Frames(1);
    float y = weight->y;
    int airborne = 0;
    while (!p.supported && airborne < 60) {
        Frames(1);
        ++airborne;
        if (!p.supported) EXPECT_FLOAT_EQ(weight->y, y);
    }
    ASSERT_LT(airborne, 60);
    EXPECT_FLOAT_EQ(weight->y, y + 1);  // the frame he lands in already sinks it
    Frames(5);
    EXPECT_FLOAT_EQ(weight->y, y + 6);
    EXPECT_TRUE(ear->heard.empty());  // neither stop is broadcast
}

TEST_F(Weights, NeverSinksBelowWherePut) {
    weight->y = 497;
    weight->hoffset = 297;
    weight->state = 1;
    Frames(10);
    EXPECT_FLOAT_EQ(weight->y, 500);
    EXPECT_EQ(weight->hoffset, 300);
}

TEST_F(Weights, WeightsMovingTogetherMakeOneClank) {
    weight->state = 2;
    other->state = 2;
    Frames(1);
    EXPECT_FLOAT_EQ(weight->y, 499);
    EXPECT_FLOAT_EQ(other->y, 499);
    EXPECT_TRUE(Hears({Sclank}, true));
    EXPECT_TRUE(plat::ChannelPlaying(Tsinker::sinch));
    plat::MixAudio(static_cast<std::size_t>(Sclank->output().size() / 2));  // the clank ends
    ASSERT_FALSE(plat::ChannelPlaying(Tsinker::sinch));
    Frames(1);
    EXPECT_TRUE(Hears({Sclank}));  // restarted, still one
}

TEST_F(Weights, TheDoorSoundsOnceInItsLife) {
    auto door = Get<Tdoor>(4);
    ASSERT_TRUE(door);
    auto doorEar = Listen(door->id);
    game->broadcast(99, 1);
    Frames(1);
    EXPECT_TRUE(Hears({Sdoor}));
    Frames(10);  // 1 px a frame: 489 passes 490
    EXPECT_FLOAT_EQ(door->y, 490);
    EXPECT_EQ(door->state, 0);
    EXPECT_EQ(doorEar->heard, (std::vector<int>{1, 0}));
    door->y = 500;
    game->broadcast(99, 1);
    Frames(11);
    EXPECT_FLOAT_EQ(door->y, 490);
    EXPECT_TRUE(Hears({}));

    auto still = Get<Tdoor>(5);  // set above 0 without movement
    ASSERT_TRUE(still);
    React(*still, R_SETSTATE, 5);
    Frames(3);
    EXPECT_TRUE(Hears({Sdoor}));
    EXPECT_FLOAT_EQ(still->x, 1100);
    EXPECT_FLOAT_EQ(still->y, 500);
}

TEST_F(Weights, TheWheelRowDrawsSixWheelsFromXMinus55ToXPlus55) {
    auto row = Get<Twheel>(6);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->w, 132);
    game->camera->x = 1000;
    game->camera->y = 300;
    auto wheels = [&](int first) {
        for (int i = 0; i < 6; ++i)
            plat::DrawImage(Img_wheel, static_cast<float>(1300 + first + 22 * i - 1000), 500 - 300, 0);
    };
    auto row_ = Painted([&] { row->draw(); });
    EXPECT_TRUE(std::any_of(row_.begin(), row_.end(), [](std::uint8_t v) { return v != 0 && v != 255; }));
    EXPECT_EQ(row_, Painted([&] { wheels(-55); }));
    EXPECT_NE(row_, Painted([&] { wheels(-54); }));
}

TEST_F(Weights, ARowAtTheFarEndOfTheIntRangeStillDrawsAllSixWheels) {
    auto row = std::make_shared<Twheel>();
    game->put(row, INT_MAX, 500);  // x is 2^31; the first wheel's centre 2^31 - 55
    game->camera->x = 2147483008.0f;  // 640 left of 2^31
    game->camera->y = 300;
    auto row_ = Painted([&] { row->draw(); });
    EXPECT_EQ(row_, Painted([&] {
                  for (int i = 0; i < 6; ++i)
                      plat::DrawImage(Img_wheel, static_cast<float>(640 - 55 + 22 * i), 200, 0);
              }));
}

}  // namespace
