// The sound unit: the catalogue of embedded sounds, the effect player and the layered music.
// The music runs on small fixture tracks registered under the tracks' names, mixed headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/audio.h"
#include "platform/files.h"
#include "platform/maths.h"
#include "tamsket/sounds.h"
#include "tests/support.h"

using namespace plat;

namespace {

// Checks the embedded sounds against a table, then the effect player and the layered music, using
// the mixer and the random generator as witnesses. MixAudio is the clock: a sound ends only when
// its frames have been mixed, so the tests can stop one frame short of an end. Embedded names,
// sound globals, mixer channels and the random seed are shared by the whole process, so a test
// that replaces a name or a global puts it back. MusicTest extends SoundsTest with silent tracks,
// and picks seeds by their draws to get the layers a test needs.
bool Silent(const std::vector<std::int16_t>& v) {
    return std::all_of(v.begin(), v.end(), [](std::int16_t s) { return s == 0; });
}

struct Row {
    const char* name;
    int channels, rate;
    std::size_t frames;
    // Null for tracks that have no global of their own; for those only the decoded format and
    // length are compared.
    TSound* global;
};
// Frames count one sample per channel, so door.ogg with 352800 frames at 44100 lasts 8 seconds and
// holds 705600 samples.
const Row kCatalogue[] = {
    {"sounds/door.ogg", 2, 44100, 352800, &Sdoor},        {"sounds/lever.ogg", 2, 44100, 44100, &Slever},
    {"sounds/crank.ogg", 2, 44100, 22050, &Scrank},       {"sounds/clank.ogg", 2, 44100, 16004, &Sclank},
    {"sounds/spring.ogg", 1, 44100, 25112, &Sbounce},     {"sounds/collapse.ogg", 2, 44100, 352800, &Scollapse},
    {"sounds/button.ogg", 2, 44100, 22050, &Sbutton},     {"sounds/coins.ogg", 2, 44100, 69351, &Scoins},
    {"sounds/bells.ogg", 2, 44100, 577309, &Sbells},      {"sounds/turbo.ogg", 2, 44100, 170710, &Sturbo},
    {"sounds/water.ogg", 2, 44100, 352800, &Swater},      {"sounds/machine.ogg", 2, 44100, 213387, &Smachine},
    {"sounds/machine2.ogg", 2, 44100, 352800, &Smachine2}, {"sounds/owl.ogg", 1, 11025, 6656, &Sowl},
    {"sounds/mouse.ogg", 2, 44100, 2986, &Smouse},        {"sounds/roll.ogg", 2, 44100, 85355, &Sroll},
    {"sounds/buzz.ogg", 2, 44100, 170710, &Sbuzz},        {"sounds/flap.ogg", 2, 44100, 22050, &Sflap},
    {"sounds/tap.ogg", 2, 44100, 21339, &Stap},           {"sounds/tick.ogg", 2, 44100, 341420, &Stick},
    {"sounds/shovel.ogg", 2, 44100, 85355, &Sshovel},     {"sounds/fan.ogg", 2, 44100, 170710, &Sfan},
    {"sounds/furnace.ogg", 2, 44100, 426775, &Sfurnace},  {"sounds/evil.ogg", 2, 44100, 170710, &Sevil},
    {"sounds/ambient.ogg", 2, 44100, 341420, nullptr},    {"sounds/organ.ogg", 2, 44100, 341420, nullptr},
    {"sounds/drums1.ogg", 2, 44100, 341420, nullptr},     {"sounds/drums2.ogg", 2, 44100, 341420, nullptr},
    {"sounds/bass.ogg", 2, 44100, 341420, nullptr},       {"sounds/vibes.ogg", 2, 44100, 341420, nullptr},
};

TEST(SoundCatalogue, EveryEmbeddedFileDecodesAsCataloguedIntoItsGlobal) {
    EXPECT_EQ(sounds_startup(), 0);
    for (const Row& r : kCatalogue) {
        SCOPED_TRACE(r.name);
        // A fatal check, because the lines after it dereference the loaded sound; it also tells a
        // missing file from one that decodes wrongly.
        ASSERT_NE(FindEmbedded(r.name), nullptr) << "the build embeds no " << r.name;
        TSound s = LoadSound(std::string("incbin::") + r.name, 0);
        EXPECT_EQ(s->channels, r.channels);
        EXPECT_EQ(s->rate, r.rate);
        EXPECT_EQ(s->frames(), r.frames);
        if (r.global) {
            // The global holds this very file (Sbounce: spring.ogg), loaded once.
            ASSERT_TRUE(*r.global);
            EXPECT_EQ((*r.global)->samples, s->samples);
            // The load above made a second object, so the equal samples compare two decodes and
            // not one sound with itself.
            EXPECT_NE(r.global->get(), s.get());
        }
    }
}

TEST(SoundCatalogue, TickIsDecodedTwiceIntoTwoIndependentSounds) {
    sounds_startup();
    ResetAudio();
    TsoundTrack music;
    ASSERT_TRUE(Stick && music._s[6]);
    // Two empty sounds would also have equal samples, and the comparison below would prove
    // nothing.
    ASSERT_FALSE(Stick->empty());
    EXPECT_NE(Stick.get(), music._s[6].get());
    EXPECT_EQ(Stick->samples, music._s[6]->samples);
    // Started together, stopped apart.
    TChannel clock = PlaySound(Stick);
    PlaySound(music._s[6], music._c[6]);
    music.pause();
    EXPECT_TRUE(ChannelPlaying(clock));
    EXPECT_FALSE(ChannelPlaying(music._c[6]));
    ResetAudio();
}

TEST(SoundStartup, SecondCallRegistersAndLoadsNothing) {
    EXPECT_EQ(sounds_startup(), 0);
    const TSound door = Sdoor;
    std::vector<std::uint8_t> fixture;
    ASSERT_TRUE(LoadBytes(testing_support::Source("tests/fixtures/audio/sting.ogg"), fixture));
    // Other bytes under the door's name expose a repeated start-up: registering again would
    // replace them, and loading again would put a new object in Sdoor.
    IncbinAdd("sounds/door.ogg", fixture.data(), fixture.size());

    EXPECT_EQ(sounds_startup(), 0);
    EXPECT_EQ(Sdoor, door);
    std::vector<std::uint8_t> registered;
    ASSERT_TRUE(LoadBytes("incbin::sounds/door.ogg", registered));
    EXPECT_EQ(registered, fixture);
    // Without data the call registers the build's own bytes again, so later tests find the real
    // door.
    IncbinAdd("sounds/door.ogg");
}

class SoundsTest : public testing::Test {
protected:
    static TSound Fixture(const char* name) {
        return LoadSound(testing_support::Source(std::string("tests/fixtures/audio/") + name));
    }
    // The mixer outlives each test, and a channel left playing would be added to the next test's
    // mix.
    void SetUp() override { ResetAudio(); }
    void TearDown() override { ResetAudio(); }
};

TEST_F(SoundsTest, EffectPlayerIgnoresEmptySoundsAndOverlapsRepeats) {
    Tsounds player;
    EXPECT_EQ(player.range, 1000);
    TSound empty = LoadSound("incbin::no/such.ogg");
    EXPECT_EQ(player.play(nullptr), 0);
    EXPECT_EQ(player.play(empty), 0);
    // play returns 0 for a sound it starts as well, so only the silent mix shows that nothing was
    // started.
    EXPECT_TRUE(Silent(MixAudio(735)));

    // The same effect in two successive frames: both play, each to its end.
    TSound sting = Fixture("sting.ogg");
    // The loop below indexes the samples by the length of a 22050-frame mix, so a shorter fixture
    // would be read past its end.
    ASSERT_EQ(sting->frames(), 22050u);
    EXPECT_EQ(player.play(sting), 0);
    MixAudio(735);
    player.play(sting);
    const auto out = MixAudio(22050);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The mix is interleaved stereo, so the first copy is 735 * 2 = 1470 samples ahead. From i
        // = 42630 on it has ended and adds 0. The sum is clamped as the mixer does it: 30000 +
        // 10000 gives 32767.
        const int first = i + 735 * 2 < sting->samples.size() ? sting->samples[i + 735 * 2] : 0;
        ASSERT_EQ(out[i], std::clamp(first + sting->samples[i], -32768, 32767)) << i;
    }
    EXPECT_TRUE(Silent(MixAudio(735)));
}

// The music on silent fixture tracks of 4,410 frames, with a tone as the sting.
class MusicTest : public SoundsTest {
protected:
    static constexpr std::size_t kTrackFrames = 4410;
    static constexpr const char* kTracks[] = {"sounds/ambient.ogg", "sounds/organ.ogg", "sounds/drums1.ogg",
                                              "sounds/drums2.ogg",  "sounds/bass.ogg",  "sounds/vibes.ogg",
                                              "sounds/tick.ogg"};
    std::vector<std::uint8_t> silence;
    TSound savedEvil;
    std::unique_ptr<TsoundTrack> music;

    void SetUp() override {
        SoundsTest::SetUp();
        // Comes before the fixtures are registered: the first start-up registers the real tracks,
        // and later it would put them back over the silent ones.
        sounds_startup();
        ASSERT_TRUE(LoadBytes(testing_support::Source("tests/fixtures/audio/silence.ogg"), silence));
        for (const char* t : kTracks) IncbinAdd(t, silence.data(), silence.size());
        savedEvil = Sevil;
        // The sting is the one audible sound in these tests, so whatever is heard in a mix comes
        // from it.
        Sevil = Fixture("sting.ogg");
        // The tracks are loaded during construction, so the silent files must already stand under
        // their names.
        music = std::make_unique<TsoundTrack>();
        for (const TSound& s : music->_s) {
            ASSERT_EQ(s->frames(), kTrackFrames);
            ASSERT_TRUE(Silent(s->samples));
        }
    }
    void TearDown() override {
        music.reset();
        Sevil = savedEvil;
        for (const char* t : kTracks) IncbinAdd(t);
        SoundsTest::TearDown();
    }

    // What the five layer draws of a pass give from `seed`.
    static std::array<int, 5> LayerDraws(std::uint32_t seed) {
        // Reseeds the shared generator and leaves it five draws on, so a caller must seed again
        // before play() to get these same draws.
        SeedRnd(seed);
        std::array<int, 5> d;
        for (int& v : d) v = Rand(1, 0);
        return d;
    }
    // The first seed whose layer draws are `want`.
    static std::uint32_t SeedFor(const std::array<int, 5>& want) {
        // The search has no upper limit and ends only on a match, so each wanted value must be 0
        // or 1. Five such draws have 32 patterns, which keeps it short.
        for (std::uint32_t seed = 1;; ++seed)
            if (LayerDraws(seed) == want) return seed;
    }
    // Which of the seven channels play.
    std::array<bool, 7> Playing() const {
        // Index 0 is the base, 1 to 5 the drawn layers and 6 the tick. Expected arrays follow this
        // order and their omitted entries are false, so {true} means the base alone.
        std::array<bool, 7> p;
        for (int i = 0; i < 7; ++i) p[i] = ChannelPlaying(music->_c[i]);
        return p;
    }
};

TEST_F(MusicTest, SwitchedOffItStartsNothingAndDrawsNothing) {
    music->off = 1;
    const auto draws = RandDraws();
    EXPECT_EQ(music->play(), 0);
    EXPECT_EQ(RandDraws(), draws);
    EXPECT_EQ(Playing(), (std::array<bool, 7>{}));
}

TEST_F(MusicTest, EveryPassDrawsTheFiveLayersInOrderThenTheSting) {
    for (int ticker : {0, 1}) {
        music->ticker = ticker;
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " ticker " << ticker);
            ResetAudio();
            const auto layers = LayerDraws(seed);
            SeedRnd(seed);
            music->play();
            // Seeding restarts the count, so 6 is five layer draws and one sting draw; the tick
            // depends on ticker and takes none.
            EXPECT_EQ(RandDraws(), 6u);
            const auto p = Playing();
            EXPECT_TRUE(p[0]);
            for (int i = 1; i <= 5; ++i) EXPECT_EQ(p[i], layers[i - 1] == 1) << "layer " << i;
            EXPECT_EQ(p[6], ticker == 1);
            // While the base plays: the sting draw alone, nothing restarted.
            MixAudio(kTrackFrames - 1);
            music->play();
            EXPECT_EQ(RandDraws(), 7u);
            EXPECT_EQ(Playing(), p);
            // The last of the 4410 frames ends every track together. Had the second play()
            // restarted one, it would still be playing here.
            MixAudio(1);
            EXPECT_EQ(Playing(), (std::array<bool, 7>{}));
        }
    }
}

TEST_F(MusicTest, AllFiveDrawsZeroPlayTheBaseAloneWithTheTickWhenSet) {
    const std::uint32_t seed = SeedFor({0, 0, 0, 0, 0});
    for (int ticker : {0, 1}) {
        // Ends the previous round's pass; with the base still playing, play() would not start a
        // new one.
        ResetAudio();
        music->ticker = ticker;
        SeedRnd(seed);
        music->play();
        EXPECT_EQ(Playing(), (std::array<bool, 7>{true, false, false, false, false, false, ticker == 1}));
    }
}

TEST_F(MusicTest, PauseLeavesTheBasePlayingToTheEndOfItsPass) {
    music->ticker = 1;
    SeedRnd(SeedFor({1, 1, 1, 1, 1}));
    music->play();
    ASSERT_EQ(Playing(), (std::array<bool, 7>{true, true, true, true, true, true, true}));
    EXPECT_EQ(music->pause(), 0);
    EXPECT_EQ(music->off, 1);
    EXPECT_EQ(Playing(), (std::array<bool, 7>{true}));
    // 4409 of 4410 frames: a base cut short by the pause would already be silent, and the single
    // frame below must end it.
    MixAudio(kTrackFrames - 1);
    EXPECT_TRUE(ChannelPlaying(music->_c[0]));
    MixAudio(1);
    EXPECT_FALSE(ChannelPlaying(music->_c[0]));
    // Off: the ended base starts no new pass.
    const auto draws = RandDraws();
    music->play();
    EXPECT_EQ(RandDraws(), draws);
    EXPECT_EQ(Playing(), (std::array<bool, 7>{}));
}

TEST_F(MusicTest, SwitchingOnMidPassBringsNoLayerBackBeforeTheNextPass) {
    SeedRnd(SeedFor({1, 1, 1, 1, 1}));
    music->play();
    music->toggle();  // off
    EXPECT_EQ(music->off, 1);
    MixAudio(1000);
    const auto draws = RandDraws();
    // Switching on calls play() itself, which is why a draw is taken without a call here.
    music->toggle();  // on, while the base still plays its pass
    EXPECT_EQ(music->off, 0);
    EXPECT_EQ(RandDraws(), draws + 1);  // the sting draw only
    EXPECT_EQ(Playing(), (std::array<bool, 7>{true}));
    MixAudio(kTrackFrames - 1000);
    // Mixing alone begins no new pass; that takes another call of play().
    EXPECT_EQ(Playing(), (std::array<bool, 7>{}));
    // The next pass is drawn afresh and ends the pauses of the layers it draws.
    SeedRnd(SeedFor({0, 1, 0, 0, 1}));
    music->play();
    EXPECT_EQ(Playing(), (std::array<bool, 7>{true, false, true, false, false, true, false}));
    // Switched on after the base has ended, a pass starts at once.
    music->toggle();
    MixAudio(kTrackFrames);
    // Seeded before the toggle because the toggle draws the new pass. Layers 2 and 5, paused with
    // the previous pass, are not drawn this time and stay silent.
    SeedRnd(SeedFor({1, 0, 0, 0, 0}));
    music->toggle();
    EXPECT_EQ(Playing(), (std::array<bool, 7>{true, true, false, false, false, false, false}));
}

TEST_F(MusicTest, TheStingPlaysOnAFreeChannelWhenItsDrawIsOne) {
    // A pass under way, without a sting of its own.
    std::uint32_t pass = 1;
    while (LayerDraws(pass), Rand(1500, 1) == 1) ++pass;
    // LayerDraws left the generator after five draws, so the loop's Rand(1500, 1) was the sixth,
    // the one play() uses for the sting at the start of a pass.
    SeedRnd(pass);
    music->play();
    const auto layers = Playing();
    std::uint32_t hit = 1, miss = 1;
    while (SeedRnd(hit), Rand(1500, 1) != 1) ++hit;
    while (SeedRnd(miss), Rand(1500, 1) == 1) ++miss;

    // The base is still playing, so the next play() makes the sting draw alone. That is why hit
    // and miss were chosen by their first draw after seeding.
    MixAudio(10);
    SeedRnd(miss);
    music->play();
    EXPECT_TRUE(Silent(MixAudio(100)));

    SeedRnd(hit);
    music->play();
    EXPECT_EQ(RandDraws(), 1u);
    EXPECT_EQ(Playing(), layers);  // none of the music's channels
    ASSERT_FALSE(Silent(Sevil->samples));
    // The sting outlasts the 4300 frames left of the pass, but the tracks hold only zeros, so
    // their ending midway does not change the sum.
    EXPECT_EQ(MixAudio(Sevil->frames()), Sevil->samples);  // over silent tracks
}

}  // namespace
