// The window back end on a machine without sound: no device opens, the game runs silent, says so
// once, and channels still end when their sounds would have.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio.h"
#include "platform/backend.h"
#include "tests/support.h"

using namespace plat;

TEST(AudioDevice, WithoutADeviceTheGameRunsSilentAndSaysSoOnce) {
    // A driver that does not exist: SDL cannot open any output.
    setenv("SDL_AUDIODRIVER", "tamsket-no-such-driver", 1);
    TSound sting = LoadSound(testing_support::Source("tests/fixtures/audio/sting.ogg"));  // 0.5 s
    ASSERT_EQ(sting->frames(), 22050u);

    SetBackend(Backend::Window);
    testing::internal::CaptureStderr();
    TChannel own = AllocChannel();
    TChannel ch = PlaySound(sting);
    OpenAudioDevice();
    PlaySound(sting, own);
    const std::string err = testing::internal::GetCapturedStderr();
    SetBackend(Backend::Headless);

    ASSERT_TRUE(ch);
    EXPECT_TRUE(ChannelPlaying(ch));
    EXPECT_TRUE(ChannelPlaying(own));
    std::size_t first = err.find("no audio device");
    EXPECT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find("no audio device", first + 1), std::string::npos) << err;

    SetBackend(Backend::Window);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_FALSE(ChannelPlaying(ch));
    EXPECT_FALSE(ChannelPlaying(own));
    SetBackend(Backend::Headless);
}
