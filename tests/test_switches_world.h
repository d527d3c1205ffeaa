#pragma once
// Shared by the switch, lift, coal line, lever and weight suites: a level from tests/levels run in
// the headless world, an ear that records what a sender broadcasts, and the mixer as the judge of
// which effects were started.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tamsket/game.h"
#include "tamsket/kinds/player.h"
#include "tamsket/sounds.h"
#include "tests/support_world.h"

namespace switch_tests {

using testing_support::Frames;
using testing_support::Get;
using testing_support::Key;

// Hears what one sender broadcasts, in order, for every state in -3..9. Not solid and far away,
// so it never supports, blocks or presses anything.
struct Ear : Tmodel {
    std::vector<int> heard;
    int react(Tlistener& l) override {
        heard.push_back(l.forstate);
        return 0;
    }
    int draw() override { return 0; }
};

// The pixels of the view after `draw` alone on a cleared, captured frame.
inline std::vector<std::uint8_t> Painted(const std::function<void()>& draw) {
    plat::CaptureNextFrame();
    plat::Cls();
    draw();
    int w = 0, h = 0;
    auto px = plat::ReadPixels(w, h);
    plat::Flip(0);
    return px;
}

inline std::shared_ptr<Ear> Listen(int sender) {
    auto ear = std::make_shared<Ear>();
    ear->solid = 0;
    game->put(ear, -20000, -20000);
    for (int s = -3; s <= 9; ++s) ear->listen(sender, s, R_SETSTATE, 0);
    return ear;
}

// The level tests/levels/<name> in a fresh current game, with the effect player the main program
// would have made and a silent mixer. The player is put under control (state 1), standing still.
inline Tgame& Level(const std::string& name) {
    Tgame& g = testing_support::NewGame(name);
    if (!sounds) sounds = std::make_shared<Tsounds>();
    plat::ResetAudio();
    g.player->state = 1;
    return g;
}

// The id of the n-th model the level put (the player's put counts too).
inline TmodelPtr Nth(int id) { return game->get(id); }

// Mixes the next stretch of audio and checks that it is exactly the sum of the beginnings of
// `expect` (each started at its first sample and not mixed since, which holds for every effect
// started since the last check: frames alone do not advance the headless mixer). Every channel is
// then stopped, unless `keep`, so the next check starts from silence.
inline ::testing::AssertionResult Hears(std::initializer_list<plat::TSound> expect, bool keep = false) {
    constexpr std::size_t kFrames = 4096;
    std::vector<std::int32_t> sum(kFrames * 2, 0);
    for (const auto& s : expect) {
        if (!s || s->empty()) return ::testing::AssertionFailure() << "an expected sound is not loaded";
        const auto& out = s->output();
        for (std::size_t i = 0; i < sum.size() && i < out.size(); ++i) sum[i] += out[i];
    }
    std::vector<std::int16_t> want(sum.size());
    for (std::size_t i = 0; i < sum.size(); ++i)
        want[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum[i], -32768, 32767));
    if (expect.size() && std::all_of(want.begin(), want.end(), [](std::int16_t v) { return v == 0; }))
        return ::testing::AssertionFailure() << "the expected sounds begin silent: the check would prove nothing";
    std::vector<std::int16_t> got = plat::MixAudio(kFrames);
    if (!keep) plat::ResetAudio();
    if (got == want) return ::testing::AssertionSuccess();
    auto loud = std::count_if(got.begin(), got.end(), [](std::int16_t v) { return v != 0; });
    return ::testing::AssertionFailure() << "the mixer played something else (" << loud << " non-zero samples)";
}

// Performs one hook's reaction on m, as a broadcast that matched it would.
inline void React(Tmodel& m, int reaction, int data = 0) {
    Tlistener l;
    l.reaction = reaction;
    l.data = data;
    m.react(l);
}

// Frames until the frame in which something held the player up (at most n); 0 if none did.
inline int Land(int n = 60) {
    for (int i = 1; i <= n; ++i) {
        Frames(1);
        if (game->player->supported) return i;
    }
    return 0;
}

// A standing jump off whatever he stands on, leaving him in the air; its own sound is consumed.
inline void JumpOff() {
    testing_support::Press(plat::KEY_SPACE);
    Frames(1);
    ASSERT_FALSE(game->player->supported);
    ASSERT_TRUE(Hears({Smouse}));
}

}  // namespace switch_tests
