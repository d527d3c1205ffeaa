// The clock: the hand standing and running with the time of day, the bells at the top with the
// owls called back, the music paused and brought back with its ticking layer, and the drawing.
// clock_face.level: player 1 on a floor (2, 3), the clock 4, two vanished owls 5 and 6.
#include "tamsket/img.h"
#include "tamsket/kinds/clock.h"
#include "tamsket/kinds/owl.h"
#include "tests/test_switches_world.h"

namespace {
using namespace switch_tests;
using testing_support::Player;

constexpr double kNoon = 12 * 3600 + 0.5;  // half way through a second

class Clock : public ::testing::Test {
protected:
    void Open(const char* level = "clock_face.level") {
        plat::SetDrivenTime(kNoon);
        Level(level);  // the player under control, the mixer silent
        soundtrack = std::make_shared<TsoundTrack>();
        clock = Get<Tclock>(4);
        ASSERT_TRUE(clock);
        owls[0] = Listen(5);
        owls[1] = Listen(6);
    }
    // Frames until the hand has made `steps` steps; each step must come exactly in a frame whose
    // time-of-day text differs from the previous frame's. Returns the frames taken.
    int RunHand(int steps) {
        int frames = 0, made = 0;
        std::string seen = clock->time;  // what it last read
        while (made < steps && frames < 60 * (steps + 2)) {
            const std::string now = plat::CurrentTime();
            const int rot = clock->rot;
            Frames(1);
            ++frames;
            EXPECT_EQ(clock->rot, now != seen ? rot + 6 : rot) << "frame " << frames << " at " << now;
            made += clock->rot != rot;
            seen = now;
        }
        return frames;
    }
    int CalledBack() const {
        return static_cast<int>(std::count(owls[0]->heard.begin(), owls[0]->heard.end(), 3) +
                                std::count(owls[1]->heard.begin(), owls[1]->heard.end(), 3));
    }
    void TearDown() override { soundtrack.reset(); }
    std::shared_ptr<Tclock> clock;
    std::shared_ptr<Ear> owls[2];
};

TEST_F(Clock, StandsInState0AndReachesTheTopEightStepsAfterState1ThenRingsOnce) {
    Open();
    EXPECT_EQ(clock->w, 301);
    EXPECT_EQ(clock->h, 303);
    Frames(140);  // over two changes of the second
    EXPECT_EQ(clock->rot, 312);
    EXPECT_EQ(clock->time, "12:00:02");

    clock->setState(1);  // as the last slot's hook does
    EXPECT_TRUE(Hears({Stick}));
    const int frames = RunHand(8);
    EXPECT_EQ(clock->rot, 360);
    EXPECT_GT(frames, 7 * 60);
    EXPECT_LE(frames, 8 * 60);
    EXPECT_EQ(clock->once, 0);
    EXPECT_EQ(CalledBack(), 0);

    Frames(1);  // the bells, in the next frame
    EXPECT_EQ(clock->once, 1);
    EXPECT_EQ(Get<Towl>(5)->state, 3);
    EXPECT_EQ(Get<Towl>(6)->state, 3);
    EXPECT_EQ(CalledBack(), 2);
    EXPECT_TRUE(Hears({Sbells, Stick}));

    // The hand runs on; the bells do not ring again.
    RunHand(3);
    EXPECT_EQ(clock->rot, 378);
    EXPECT_EQ(CalledBack(), 2);
    // Back to 0 the hand stops where it is.
    clock->setState(0);
    Frames(120);
    EXPECT_EQ(clock->rot, 378);
}

TEST_F(Clock, AnotherStateRunsTheHandSilentlyWithoutBellsUntilState1) {
    Open("clock_set.level");  // the script's set(4, 2): no broadcast, no tick
    EXPECT_EQ(clock->state, 2);
    RunHand(10);
    EXPECT_EQ(clock->rot, 372);
    EXPECT_EQ(clock->once, 0);
    EXPECT_EQ(CalledBack(), 0);
    EXPECT_TRUE(Hears({}));

    clock->setState(1);  // past the top already: the bells ring at once
    Frames(1);
    EXPECT_EQ(clock->once, 1);
    EXPECT_EQ(CalledBack(), 2);
}

TEST_F(Clock, PausedTimeIsNotMadeUpAndALongFrameStepsOnce) {
    Open();
    clock->setState(1);
    RunHand(1);
    EXPECT_EQ(clock->rot, 318);
    game->paused = 1;
    Frames(600);  // ten seconds on the menu
    EXPECT_EQ(clock->rot, 318);
    game->paused = 0;
    Frames(1);
    EXPECT_EQ(clock->rot, 324);
    Frames(1);
    EXPECT_EQ(clock->rot, 324);
    plat::AdvanceDrivenTime(5.0);  // a frame that took five seconds
    Frames(1);
    EXPECT_EQ(clock->rot, 330);
}

TEST_F(Clock, TheMusicPausesWhileItTicksAndComesBackWithTheTickingLayer) {
    for (bool musicOn : {true, false}) {
        Open();
        soundtrack->play();
        ASSERT_TRUE(plat::ChannelPlaying(soundtrack->_c[0]));
        if (!musicOn) soundtrack->toggle();  // the player switched it off
        clock->rot = 360;
        clock->setState(1);
        Frames(1);
        ASSERT_EQ(clock->once, 1);
        EXPECT_EQ(clock->soundtrackNeedsRestart, musicOn ? 1 : 0);
        EXPECT_EQ(soundtrack->off, 1);
        for (int i = 1; i < soundtrack->tracks; ++i) EXPECT_FALSE(plat::ChannelPlaying(soundtrack->_c[i]));
        EXPECT_TRUE(plat::ChannelPlaying(soundtrack->_c[0]));  // the base plays its pass out
        EXPECT_TRUE(plat::ChannelPlaying(clock->clch));

        Frames(30);  // the tick still plays: nothing comes back yet
        EXPECT_EQ(soundtrack->off, 1);
        EXPECT_EQ(soundtrack->ticker, 0);

        plat::MixAudio(Stick->frames() + 1);  // the tick (and the base's pass) ends
        ASSERT_FALSE(plat::ChannelPlaying(clock->clch));
        Frames(1);
        EXPECT_EQ(clock->soundtrackNeedsRestart, 0);
        EXPECT_EQ(soundtrack->off, musicOn ? 0 : 1) << musicOn;
        EXPECT_EQ(soundtrack->ticker, musicOn ? 1 : 0);
        EXPECT_EQ(plat::ChannelPlaying(soundtrack->_c[0]), musicOn);
        EXPECT_EQ(plat::ChannelPlaying(soundtrack->_c[6]), musicOn);
        plat::ResetAudio();
    }
}

TEST_F(Clock, EachStateChangeRestartsTheTickOnItsOwnChannel) {
    Open();
    clock->setState(3);
    plat::MixAudio(1000);
    clock->setState(1);
    EXPECT_TRUE(Hears({Stick}));  // from its beginning, the first one cut off
}

TEST_F(Clock, DrawsTheHandTurnedAboutTheFaceAndLeavesNoRotation) {
    Open();
    game->camera->x = 100;
    game->camera->y = -100;  // the clock's centre at (400, 250) on screen
    auto upright = Painted([] {
        plat::DrawImage(Img_clock, 400, 250, 0);
        plat::DrawImage(Img_clockhand, 400, 250, 0);
    });
    for (int rot : {312, 360}) {
        clock->rot = rot;
        auto got = Painted([&] { clock->draw(); });
        EXPECT_EQ(plat::GetRotation(), 0.0);
        EXPECT_EQ(got == upright, rot == 360) << rot;
    }
}

}  // namespace
