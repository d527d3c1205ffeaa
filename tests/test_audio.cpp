// Decoding, channels and the mixer, driven by MixAudio on the headless back end. The Ogg fixtures
// are encoded here with libvorbisenc, so their exact frame counts are known.
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <set>

#include "platform/audio.h"
#include "platform/files.h"
#include "tests/support.h"

using namespace plat;

namespace {

// An Ogg Vorbis stream of a tone, `frames` frames long, of `channels` channels at `rate`.
std::vector<std::uint8_t> EncodeTone(int channels, int rate, long frames) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    EXPECT_EQ(vorbis_encode_init_vbr(&vi, channels, rate, 0.3f), 0);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);
    std::vector<std::uint8_t> out;
    auto put = [&](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    ogg_packet h[3];
    vorbis_analysis_headerout(&vd, &vc, &h[0], &h[1], &h[2]);
    for (ogg_packet& p : h) ogg_stream_packetin(&os, &p);
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) put(page);
    for (long done = 0; done <= frames;) {
        const long n = std::min<long>(1024, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
            done = frames + 1;
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buf[c][i] = 0.4f * static_cast<float>(std::sin((done + i) * (c + 1) * 440.0 * 6.2831853 / rate));
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet p;
            while (vorbis_bitrate_flushpacket(&vd, &p)) {
                ogg_stream_packetin(&os, &p);
                while (ogg_stream_pageout(&os, &page)) put(page);
            }
        }
    }
    while (ogg_stream_flush(&os, &page)) put(page);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// Registers the bytes as an embedded file (kept alive for the run) and loads it from there.
TSound LoadEmbedded(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    static std::vector<std::vector<std::uint8_t>> kept;
    kept.push_back(bytes);
    IncbinAdd(name, kept.back().data(), kept.back().size());
    return LoadSound("incbin::" + name, 0);
}

std::string WriteTemp(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

// Output frames of a sound played at its own rate.
std::size_t OutputFrames(const Sound& s) { return s.frames() * kMixRate / s.rate; }

class Audio : public testing::Test {
protected:
    void SetUp() override { ResetAudio(); }
    void TearDown() override { ResetAudio(); }
    static TSound stereo, owl;
    static void SetUpTestSuite() {
        if (!stereo) stereo = LoadEmbedded("test/stereo.ogg", EncodeTone(2, 44100, 20000));
        if (!owl) owl = LoadEmbedded("test/owl.ogg", EncodeTone(1, 11025, 6656));
    }
};
TSound Audio::stereo, Audio::owl;

TEST_F(Audio, DecodesWholeStreamsWithTheirOwnChannelsAndRate) {
    struct Case {
        int channels, rate;
        long frames;
    };
    for (Case c : {Case{2, 44100, 44100}, Case{1, 11025, 6656}, Case{1, 44100, 25112}, Case{2, 44100, 2986}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " ch " << c.rate << " Hz " << c.frames);
        const auto bytes = EncodeTone(c.channels, c.rate, c.frames);
        const std::string name = "t" + std::to_string(c.channels) + "_" + std::to_string(c.rate) + "_" +
                                 std::to_string(c.frames) + ".ogg";
        for (const TSound& s : {LoadEmbedded(name, bytes), LoadSound(WriteTemp(name, bytes), 0)}) {
            ASSERT_TRUE(s);
            EXPECT_EQ(s->channels, c.channels);
            EXPECT_EQ(s->rate, c.rate);
            EXPECT_EQ(s->frames(), static_cast<std::size_t>(c.frames));
            EXPECT_EQ(s->samples.size(), static_cast<std::size_t>(c.frames * c.channels));
            // Played at its own rate: the mixer's copy lasts as long.
            EXPECT_EQ(s->output().size() / 2, static_cast<std::size_t>(c.frames) * kMixRate / c.rate);
            EXPECT_GT(*std::max_element(s->samples.begin(), s->samples.end()), 5000);
        }
    }
}

TEST_F(Audio, MonoAt11025PlaysItsTrueLengthAndNoLonger) {
    ASSERT_EQ(owl->frames(), 6656u);
    TChannel ch = PlaySound(owl);
    ASSERT_TRUE(ch);
    // 0.604 s: 36 frames of the game loop (26,460 output frames) are not enough to finish it...
    for (int frame = 0; frame < 36; ++frame) {
        MixAudio(735);
        ASSERT_TRUE(ChannelPlaying(ch)) << "frame " << frame;
    }
    // ...the 37th passes its end (26,624 output frames).
    MixAudio(735);
    EXPECT_FALSE(ChannelPlaying(ch));

    // Both sides carry the one mono channel, at four output frames per input frame.
    ResetAudio();
    PlaySound(owl);
    const auto out = MixAudio(26624);
    for (std::size_t i = 0; i < out.size(); i += 2) ASSERT_EQ(out[i], out[i + 1]);
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 5000);
}

TEST_F(Audio, ChannelStopsPlayingExactlyAtTheEndOfItsSound) {
    for (const TSound& s : {stereo, owl}) {
        ResetAudio();
        const std::size_t n = OutputFrames(*s);
        TChannel ch = AllocChannel();
        EXPECT_FALSE(ChannelPlaying(ch));  // never played
        EXPECT_EQ(PlaySound(s, ch), ch);
        MixAudio(n - 1);
        EXPECT_TRUE(ChannelPlaying(ch));
        const auto last = MixAudio(2);
        EXPECT_FALSE(ChannelPlaying(ch));
        EXPECT_EQ(last[2], 0);  // nothing after the end
        EXPECT_EQ(last[3], 0);
    }
}

TEST_F(Audio, StereoAtTheMixRatePlaysItsSamplesUnchanged) {
    PlaySound(stereo);
    const auto out = MixAudio(stereo->frames() + 100);
    ASSERT_TRUE(std::equal(stereo->samples.begin(), stereo->samples.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + static_cast<long>(stereo->samples.size()), out.end(),
                            [](std::int16_t v) { return v == 0; }));
}

TEST_F(Audio, PausedChannelIsNotPlayingAndPlaySoundRestartsItFromTheStart) {
    TChannel ch = PlaySound(stereo);
    MixAudio(5000);
    PauseChannel(ch);
    EXPECT_FALSE(ChannelPlaying(ch));
    const auto held = MixAudio(1000);
    EXPECT_TRUE(std::all_of(held.begin(), held.end(), [](std::int16_t v) { return v == 0; }));

    EXPECT_EQ(PlaySound(stereo, ch), ch);
    EXPECT_TRUE(ChannelPlaying(ch));
    const auto out = MixAudio(stereo->frames() - 1);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), stereo->samples.begin()));  // from its first frame
    EXPECT_TRUE(ChannelPlaying(ch));
    MixAudio(1);
    EXPECT_FALSE(ChannelPlaying(ch));

    // Replacing what a playing channel holds.
    PlaySound(stereo, ch);
    MixAudio(100);
    PlaySound(owl, ch);
    const auto again = MixAudio(OutputFrames(*owl));
    EXPECT_TRUE(std::equal(again.begin(), again.end(), owl->output().begin()));
    EXPECT_FALSE(ChannelPlaying(ch));
}

TEST_F(Audio, TwoPlaysOfOneSoundOverlapEachToItsEnd) {
    const std::size_t n = stereo->frames(), lag = 1000;
    TChannel a = PlaySound(stereo);
    MixAudio(lag);
    TChannel b = PlaySound(stereo);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->id(), b->id());
    const auto out = MixAudio(n - lag);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int sum = stereo->samples[i + lag * 2] + stereo->samples[i];
        ASSERT_EQ(out[i], std::clamp(sum, -32768, 32767)) << i;
    }
    EXPECT_FALSE(ChannelPlaying(a));
    EXPECT_TRUE(ChannelPlaying(b));
    MixAudio(lag - 1);
    EXPECT_TRUE(ChannelPlaying(b));
    MixAudio(1);
    EXPECT_FALSE(ChannelPlaying(b));
}

TEST_F(Audio, DroppedChannelIsFreedButItsSoundPlaysOn) {
    int id;
    {
        TChannel ch = PlaySound(stereo);
        id = ch->id();
    }
    // Still playing: a new channel must not take it over.
    TChannel other = AllocChannel();
    EXPECT_NE(other->id(), id);
    const auto out = MixAudio(stereo->frames());
    EXPECT_TRUE(std::equal(out.begin(), out.end(), stereo->samples.begin()));
    // Finished and dropped: free again.
    EXPECT_EQ(AllocChannel()->id(), id);

    // An idle channel is free as soon as its owner drops it.
    int idle = AllocChannel()->id();
    EXPECT_EQ(AllocChannel()->id(), idle);
}

TEST_F(Audio, BadDataGivesAnEmptySoundThatPlaysNothing) {
    const auto good = EncodeTone(2, 44100, 30000);
    // The start of the last page, to cut the stream on a page boundary.
    std::size_t lastPage = 0;
    for (std::size_t i = 0; i + 4 <= good.size(); ++i)
        if (std::memcmp(&good[i], "OggS", 4) == 0) lastPage = i;
    auto corrupt = good;
    for (std::size_t i = good.size() / 2; i < good.size() / 2 + 16; ++i) corrupt[i] ^= 0x5a;
    const std::string text = "This is not an Ogg stream at all.\n";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"truncated mid-page", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() * 2 / 3))},
        {"truncated on a page boundary", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(lastPage))},
        {"corrupt", corrupt},
        {"not Ogg", std::vector<std::uint8_t>(text.begin(), text.end())},
        {"junk after the stream", [&] { auto b = good; b.insert(b.end(), text.begin(), text.end()); return b; }()},
        {"no bytes", {}},
    };
    TChannel ch = PlaySound(stereo);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const TSound& s : {LoadEmbedded(std::string("bad/") + c.what, c.bytes), LoadSound(WriteTemp("bad.ogg", c.bytes))}) {
            ASSERT_TRUE(s);
            EXPECT_TRUE(s->empty());
            EXPECT_EQ(s->frames(), 0u);
            EXPECT_EQ(PlaySound(s), nullptr);
            // Does nothing to the channel either: what it held plays on.
            EXPECT_EQ(PlaySound(s, ch), nullptr);
            EXPECT_TRUE(ChannelPlaying(ch));
        }
    }
    EXPECT_TRUE(LoadSound("/nonexistent/sound.ogg")->empty());
    EXPECT_TRUE(LoadSound("incbin::not/registered.ogg")->empty());
    const auto out = MixAudio(stereo->frames());
    EXPECT_TRUE(std::equal(out.begin(), out.end(), stereo->samples.begin()));  // only the good one
    // The untouched stream itself decodes, so the cases above fail for their damage alone.
    EXPECT_EQ(LoadEmbedded("good.ogg", good)->frames(), 30000u);
}

TEST_F(Audio, RealWorldStreamsDecodeOrComeOutEmpty) {
    const std::string root = testing_support::Corpora();
    if (root.empty()) GTEST_SKIP() << "the shared corpora folder is not beside the project";
    const std::string dir = root + "/ogg/";
    struct Expect {
        const char* file;
        int channels, rate;
        std::size_t frames;  // 0: an empty sound
    };
    // Frames are those the streams' last granule positions give. libvorbis itself refuses
    // single-code-nonsparse/-ordered and cannot decode a multiplexed pair (square-interleaved);
    // single-code-2bits has a codebook of dimension 0, on which libvorbis divides by zero.
    const std::vector<Expect> table = {
        {"6-mode-bits-multipage.ogg", 1, 44100, 1492},  {"6-mode-bits.ogg", 1, 44100, 1492},
        {"6ch-all-page-types.ogg", 6, 44100, 8500},    {"6ch-long-first-packet.ogg", 6, 44100, 8500},
        {"6ch-moving-sine-floor0.ogg", 6, 44100, 3072}, {"6ch-moving-sine.ogg", 6, 44100, 3072},
        {"bitrate-123.ogg", 1, 4000, 40},               {"bitrate-456-0.ogg", 1, 4000, 40},
        {"bitrate-456-789.ogg", 1, 4000, 40},           {"large-pages.ogg", 1, 44100, 1492},
        {"long-short.ogg", 1, 44100, 1492},             {"noise-6ch.ogg", 6, 44100, 8500},
        {"noise-stereo.ogg", 2, 44100, 512},            {"partial-granule-position.ogg", 1, 44100, 1492},
        {"single-code-sparse.ogg", 6, 44100, 8500},     {"sketch008-floor0.ogg", 2, 44100, 6298419},
        {"sketch008.ogg", 2, 44100, 6298419},           {"split-packet.ogg", 1, 44100, 1492},
        {"square-multipage.ogg", 1, 4000, 40},          {"square-stereo.ogg", 2, 4000, 20},
        {"square.ogg", 1, 4000, 40},                    {"thingy-floor0.ogg", 1, 44100, 6602752},
        {"thingy.ogg", 1, 44100, 6602752},
        // Damaged, or beyond what this decoder or the mixer take: empty.
        {"bad-continued-packet-flag.ogg", 0, 0, 0},     {"floor1-x-array-overflow.ogg", 0, 0, 0},
        {"square-with-junk.ogg", 0, 0, 0},              {"zero-length.ogg", 0, 0, 0},
        {"sample-rate-max.ogg", 0, 0, 0},               {"single-code-2bits.ogg", 0, 0, 0},
        {"single-code-nonsparse.ogg", 0, 0, 0},         {"single-code-ordered.ogg", 0, 0, 0},
        {"square-interleaved.ogg", 0, 0, 0},
    };
    std::set<std::string> listed;
    for (const Expect& e : table) {
        SCOPED_TRACE(e.file);
        listed.insert(e.file);
        TSound s = LoadSound(dir + e.file);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->frames(), e.frames);
        if (e.frames) {
            EXPECT_EQ(s->channels, e.channels);
            EXPECT_EQ(s->rate, e.rate);
            EXPECT_FALSE(s->output().empty());
        }
        ResetAudio();
        if (PlaySound(s)) MixAudio(4096);
    }
    // Every other stream of the folder (damaged ones included) loads without harm, with at most a
    // partial sound, and mixes.
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* ent = readdir(d)) {
            std::string name = ent->d_name;
            if (name.size() < 4 || name.substr(name.size() - 4) != ".ogg" || listed.count(name)) continue;
            SCOPED_TRACE(name);
            TSound s = LoadSound(dir + name);
            ASSERT_TRUE(s);
            if (PlaySound(s)) MixAudio(4096);
        }
        closedir(d);
    }
}

}  // namespace
