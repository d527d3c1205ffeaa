// The mix of the shipped sounds. Every embedded sound is decoded by the game's own loader and
// measured against the levels docs/sounds.md gives for it; the music, the sting, the bells and
// the loudest effects are then played together through the game's own mixer. Levels are measured
// as tools/audio/levels.py measures them: peak and RMS over every sample of every channel, in dBFS
// of 16-bit full scale; an effect's RMS is that of its loudest 0.4 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/files.h"
#include "tamsket/sounds.h"
#include "tests/support.h"

using namespace plat;

namespace {

using Samples = std::vector<std::int16_t>;

constexpr double kFullScale = 32768.0;
constexpr std::size_t kPass = 341420;          // frames of every music track
constexpr double kBeat = kPass / 16.0;         // the music's grid: sixteen beats a pass
constexpr std::size_t kFrame = kMixRate / 60;  // audio frames of one game frame
// The tracks of a pass, by track number (channel i plays track i).
const char* const kMusic[] = {"ambient.ogg", "organ.ogg", "drums1.ogg", "drums2.ogg",
                              "bass.ogg",    "vibes.ogg", "tick.ogg"};

double Dbfs(double v) { return 20 * std::log10(std::max(v, 1e-10)); }

// The largest sample of s[from, to).
double Peak(const Samples& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    int m = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) m = std::max(m, std::abs(static_cast<int>(s[i])));
    return m / kFullScale;
}

// RMS of every window of `seconds`, windows a hundredth of a second apart; one window over the
// whole signal when it is shorter.
std::vector<double> WindowedRms(const Samples& s, int channels, int rate, double seconds) {
    const std::size_t frames = s.size() / channels;
    std::vector<double> sum(frames + 1, 0.0);
    for (std::size_t f = 0; f < frames; ++f) {
        double p = 0;
        for (int c = 0; c < channels; ++c) {
            const double v = s[f * channels + c] / kFullScale;
            p += v * v;
        }
        sum[f + 1] = sum[f] + p / channels;
    }
    const std::size_t win = static_cast<std::size_t>(seconds * rate);
    if (frames <= win) return {std::sqrt(sum[frames] / frames)};
    std::vector<double> out;
    for (std::size_t at = 0; at + win <= frames; at += rate / 100)
        out.push_back(std::sqrt((sum[at + win] - sum[at]) / win));
    return out;
}

double Rms(const Samples& s, int channels, int rate) { return WindowedRms(s, channels, rate, 1e9)[0]; }
double LoudRms(const Samples& s, int channels, int rate) {
    const auto w = WindowedRms(s, channels, rate, 0.4);
    return *std::max_element(w.begin(), w.end());
}

struct Band {
    double lo = 0, hi = 0;
};
struct Documented {
    Band peak, rms;
};

// The level rows of docs/sounds.md: name | peak | peak band | RMS | RMS band, a band written
// "−8.0 to −6.5".
std::map<std::string, Documented> DocumentedLevels() {
    std::map<std::string, Documented> out;
    std::ifstream f(testing_support::Source("docs/sounds.md"));
    std::string line;
    auto band = [](std::string cell, Band& b) {
        for (std::size_t at; (at = cell.find("\u2212")) != std::string::npos;) cell.replace(at, 3, "-");
        const std::size_t to = cell.find(" to ");
        if (to == std::string::npos) return false;
        char* end = nullptr;
        b.lo = std::strtod(cell.c_str(), &end);
        if (end != cell.c_str() + to) return false;
        b.hi = std::strtod(cell.c_str() + to + 4, &end);
        return *end == '\0';
    };
    while (std::getline(f, line)) {
        std::vector<std::string> cells;
        for (std::size_t at = 0, bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1) {
            std::string c = line.substr(at, bar - at);
            c.erase(0, c.find_first_not_of(" `"));
            c.erase(c.find_last_not_of(" `") + 1);
            cells.push_back(c);
        }
        Documented d;
        if (cells.size() >= 6 && band(cells[3], d.peak) && band(cells[5], d.rms)) out[cells[1]] = d;
    }
    return out;
}

testing::AssertionResult InBand(double dbfs, const Band& band) {
    if (band.lo <= dbfs && dbfs <= band.hi) return testing::AssertionSuccess();
    return testing::AssertionFailure() << dbfs << " dBFS, documented " << band.lo << " to " << band.hi;
}

// Every embedded sound decoded once, the music as the game's own TsoundTrack holds it.
class SoundLevels : public testing::Test {
protected:
    static void SetUpTestSuite() {
        sounds_startup();
        for (const EmbeddedBlob& b : AllEmbedded()) {
            const std::string name = b.name;
            if (name.rfind("sounds/", 0) == 0) files[name.substr(7)] = LoadSound("incbin::" + name);
        }
        music = std::make_unique<TsoundTrack>();
        effects = {{"door.ogg", Sdoor},         {"lever.ogg", Slever},   {"crank.ogg", Scrank},
                   {"clank.ogg", Sclank},       {"spring.ogg", Sbounce}, {"collapse.ogg", Scollapse},
                   {"button.ogg", Sbutton},     {"coins.ogg", Scoins},   {"bells.ogg", Sbells},
                   {"turbo.ogg", Sturbo},       {"water.ogg", Swater},   {"machine.ogg", Smachine},
                   {"machine2.ogg", Smachine2}, {"owl.ogg", Sowl},       {"mouse.ogg", Smouse},
                   {"roll.ogg", Sroll},         {"buzz.ogg", Sbuzz},     {"flap.ogg", Sflap},
                   {"tap.ogg", Stap},           {"shovel.ogg", Sshovel}, {"fan.ogg", Sfan},
                   {"furnace.ogg", Sfurnace},   {"evil.ogg", Sevil}};
    }
    static void TearDownTestSuite() {
        ResetAudio();
        music.reset();
        files.clear();
        effects.clear();
    }
    void SetUp() override { ResetAudio(); }
    void TearDown() override { ResetAudio(); }

    static double Loudness(const TSound& s) { return Dbfs(LoudRms(s->samples, s->channels, s->rate)); }

    // Starts tracks 0 .. count-1 on their channels, as a pass that drew them.
    static void StartPass(int count) {
        for (int i = 0; i < count; ++i) PlaySound(music->_s[i], music->_c[i]);
    }
    // The mixer's output for `frames`, a game frame at a time; when the base track has ended the
    // next pass of `tracks` starts, within a frame, as the game's music does.
    static Samples MixLooping(std::size_t frames, int tracks) {
        Samples out;
        for (std::size_t done = 0; done < frames; done += kFrame) {
            if (!ChannelPlaying(music->_c[0])) StartPass(tracks);
            const Samples part = MixAudio(std::min(kFrame, frames - done));
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    static std::map<std::string, TSound> files;
    static std::unique_ptr<TsoundTrack> music;
    static std::map<std::string, TSound> effects;  // the effect globals, by file (Stick is music)
};
std::map<std::string, TSound> SoundLevels::files;
std::unique_ptr<TsoundTrack> SoundLevels::music;
std::map<std::string, TSound> SoundLevels::effects;

TEST_F(SoundLevels, EveryFileSitsInItsDocumentedBands) {
    const auto documented = DocumentedLevels();
    ASSERT_EQ(files.size(), 30u);
    for (const auto& [name, s] : files) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(s->empty());
        const auto row = documented.find(name);
        ASSERT_NE(row, documented.end()) << "docs/sounds.md gives no levels for it";
        const bool track = std::find(std::begin(kMusic), std::end(kMusic), name) != std::end(kMusic);
        const double rms = track ? Rms(s->samples, s->channels, s->rate) : LoudRms(s->samples, s->channels, s->rate);
        EXPECT_TRUE(InBand(Dbfs(Peak(s->samples)), row->second.peak)) << "peak";
        EXPECT_TRUE(InBand(Dbfs(rms), row->second.rms)) << (track ? "RMS" : "RMS of the loudest 0.4 s");
    }
}

TEST_F(SoundLevels, EveryMusicTrackStartsCleanAndEndsInARest) {
    // The next pass starts up to a frame after the base has ended: the last 20 ms of every track
    // are a rest, so that gap falls in silence; and nothing starts with a step.
    for (const char* name : kMusic) {
        SCOPED_TRACE(name);
        const Samples& s = files.at(name)->samples;
        ASSERT_EQ(s.size(), kPass * 2);
        EXPECT_LT(Dbfs(Peak(s, s.size() - 882 * 2)), -50.0) << "the last 20 ms";
        EXPECT_LT(Dbfs(Peak(s, 0, 32 * 2)), -40.0) << "the first 0.7 ms";
    }
}

TEST_F(SoundLevels, AFullPassPlaysAtItsDocumentedLevel) {
    const auto documented = DocumentedLevels();
    const struct {
        const char* row;
        int tracks;
    } passes[] = {{"a full pass", 6}, {"a full pass with the tick", 7}};
    for (const auto& p : passes) {
        SCOPED_TRACE(p.row);
        ResetAudio();
        StartPass(p.tracks);
        const Samples out = MixAudio(kPass);
        EXPECT_FALSE(ChannelPlaying(music->_c[0]));
        ASSERT_TRUE(documented.count(p.row)) << "docs/sounds.md gives no levels for it";
        EXPECT_TRUE(InBand(Dbfs(Peak(out)), documented.at(p.row).peak)) << "peak";
        EXPECT_TRUE(InBand(Dbfs(Rms(out, 2, kMixRate)), documented.at(p.row).rms)) << "RMS";
    }
}

TEST_F(SoundLevels, TheStingSwellsInNoMoreThan3dBAboveTheMusicsLoudPassages) {
    StartPass(6);
    const double loudPassages = Dbfs(LoudRms(MixAudio(kPass), 2, kMixRate));
    EXPECT_LE(Loudness(Sevil), loudPassages + 3.0);
    // No blow at the start: the sting takes its time to come within 6 dB of its loudest 50 ms.
    const auto env = WindowedRms(Sevil->samples, Sevil->channels, Sevil->rate, 0.05);
    const double loudest = *std::max_element(env.begin(), env.end());
    const auto swelled = std::find_if(env.begin(), env.end(), [&](double v) { return Dbfs(v) >= Dbfs(loudest) - 6; });
    EXPECT_GE((swelled - env.begin()) / 100.0, 0.4) << "seconds to come within 6 dB of its loudest";
    EXPECT_LT(Dbfs(env.front()), Dbfs(loudest) - 30) << "its first 50 ms";
}

TEST_F(SoundLevels, TheBellsAreNotTheLoudestSoundOfTheGame) {
    StartPass(7);
    double louder = Dbfs(LoudRms(MixAudio(kPass), 2, kMixRate)), higher = -100;
    for (const auto& [name, s] : effects)
        if (name != "bells.ogg")
            louder = std::max(louder, Loudness(s)), higher = std::max(higher, Dbfs(Peak(s->samples)));
    EXPECT_LT(Loudness(Sbells), louder);
    EXPECT_LT(Dbfs(Peak(Sbells->samples)), higher);
}

TEST_F(SoundLevels, TheMusicWithTheThreeLoudestEffectsNeverReachesFullScale) {
    // The three effects that sound loudest, started together on each beat of a full pass with the
    // tick, the music going on into its next passes as long as they sound.
    std::vector<std::pair<double, TSound>> byLoudness;
    for (const auto& [name, s] : effects) byLoudness.emplace_back(Loudness(s), s);
    std::sort(byLoudness.begin(), byLoudness.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::size_t longest = 0;
    for (int i = 0; i < 3; ++i) longest = std::max(longest, byLoudness[i].second->output().size() / 2);
    double worst = 0;
    for (int beat = 0; beat < 16; ++beat) {
        SCOPED_TRACE(testing::Message() << "effects started on beat " << beat + 1);
        ResetAudio();
        StartPass(7);
        MixAudio(static_cast<std::size_t>(beat * kBeat));
        for (int i = 0; i < 3; ++i) PlaySound(byLoudness[i].second);
        const Samples out = MixLooping(longest, 7);
        const auto clipped =
            std::count_if(out.begin(), out.end(), [](std::int16_t v) { return v == 32767 || v == -32768; });
        EXPECT_EQ(clipped, 0) << "samples at full scale";
        worst = std::max(worst, Peak(out));
    }
    EXPECT_LT(Dbfs(worst), -0.5);
}

}  // namespace
