// The updraft fan in small levels run in the headless world.
#include <gtest/gtest.h>

#include <map>

#include "tamsket/kinds/fan.h"
#include "tests/test_machines_world.h"

using namespace machine_tests;

namespace {

// The mixer's next `frames` stereo frames are exactly Sfan from stereo frame `from` on.
::testing::AssertionResult FanGoesOnFrom(std::size_t from, std::size_t frames) {
    const auto& clip = Sfan->output();
    const std::vector<std::int16_t> want(clip.begin() + 2 * from, clip.begin() + 2 * (from + frames));
    if (plat::MixAudio(frames) == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not the one clip going on";
}

std::shared_ptr<Tturbine> Fan(int id) { return Get<Tturbine>(id); }

}  // namespace

TEST(Fan, NineSwitchedOnTogetherAreHeardOnce) {
    Level("machines_fans.level");  // fans 2..10, hooked to 99
    game->player->state = 7;
    game->broadcast(99, 1);
    for (int id = 2; id <= 10; id++) EXPECT_EQ(Fan(id)->state, 1) << id;
    EXPECT_TRUE(Hears({Sfan}, true));
    // Off again within the clip: nothing new starts, the one clip plays on.
    game->broadcast(99, 0);
    EXPECT_TRUE(FanGoesOnFrom(4096, 4096));
    // Once the clip is over, the next change (to 0 as well) plays it again.
    plat::MixAudio(Sfan->frames());
    ASSERT_FALSE(plat::ChannelPlaying(Tturbine::tch));
    Fan(2)->setState(0);
    EXPECT_TRUE(Hears({Sfan}));
}

TEST(Fan, LaunchesAPlayerLandingOnItOnceEvenFromTwoFans) {
    Level("machines_fan_pair.level");  // he stands where both running fans hold him
    Tplayer& p = *game->player;
    Frames(1);
    EXPECT_TRUE(Hears({Sturbo})) << "one launch, one turbo";
    EXPECT_EQ(p.gforce, -48.0f + 1);  // his own gravity step of this frame came after the push
    EXPECT_EQ(p.y, 353.0f - 2 - 47);
    Frames(10);
    EXPECT_LT(p.y, 200.0f);
    EXPECT_TRUE(Hears({}));

    // A fan that is off holds him like a floor.
    Fan(2)->state = 0;
    Fan(3)->state = 0;
    p.y = 353;
    p.gforce = 0;
    Frames(5);
    EXPECT_EQ(p.y, 353.0f);
    EXPECT_EQ(p.supported, 1);
    EXPECT_TRUE(Hears({}));
}

TEST(Fan, PlumeRisesStraightKeepsAt60AndFreezesUnseenWhenStopped) {
    Level("machines_fans.level");
    game->player->state = 7;
    auto fan = Fan(6);  // at (300, 400)
    fan->state = 1;
    for (int f = 1; f <= 100; f++) {
        Frames(1);
        ASSERT_LE(fan->particles.Count(), 60u) << "frame " << f;
        for (const auto& q : fan->particles) ASSERT_EQ(q->x, 300.0f);
    }
    // A puff lives 60 updates, its first included: the 60th removes it, so between frames 59 remain.
    EXPECT_EQ(fan->particles.Count(), 59u);

    const auto running = Shot(250, 30, 100, 400);
    game->broadcast(99, 0);
    std::map<const Tparticle*, float> frozen;
    for (const auto& q : fan->particles) frozen[q.get()] = q->y;
    Frames(20);
    EXPECT_EQ(fan->particles.Count(), 59u);
    for (const auto& q : fan->particles) EXPECT_EQ(q->y, frozen[q.get()]);
    const auto stopped = Shot(250, 30, 100, 400);
    fan->particles.Clear();
    const auto bare = Shot(250, 30, 100, 400);
    EXPECT_EQ(stopped, bare) << "a stopped fan draws no plume";
    EXPECT_NE(running, bare);
}

TEST(Fan, APuffDrawsItsNumbersInOrder) {
    Level("machines_fans.level");
    game->player->state = 7;
    auto fan = Fan(2);
    fan->state = 1;
    plat::SeedRnd(3);
    const int a = plat::Rand(1, 360), r = plat::Rand(100, 225), sp = plat::Rand(3, 6);
    plat::SeedRnd(3);
    fan->update();
    EXPECT_EQ(plat::RandDraws(), 3u);
    auto q = fan->particles.First();
    EXPECT_EQ(q->a, a);
    EXPECT_EQ(q->r, r);
    EXPECT_EQ(q->sp, static_cast<float>(sp));
    EXPECT_EQ(q->y, 400.0f - sp);  // stepped once in the update that made it
    EXPECT_EQ(q->n, 59);
}
