// The start-up decodes the built-in pictures and sounds on worker threads ahead of the loads that
// take them; what it leaves behind must be exactly what decoding each one on the spot leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/preload.h"
#include "shell.h"
#include "tamsket/game.h"
#include "tamsket/img.h"
#include "tamsket/sounds.h"
#include "tests/support.h"

using namespace plat;

namespace {

using Snapshot = std::map<std::string, std::string>;  // global -> everything it holds, as bytes

template <class T>
void Put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
template <class T>
void Put(std::string& out, const std::vector<T>& v) {
    Put(out, v.size());
    out.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
}

std::string Bytes(const TImage& img) {
    std::string b;
    if (!img) return b;
    Put(b, img->width), Put(b, img->height), Put(b, img->frames), Put(b, img->filtered);
    Put(b, img->handleX), Put(b, img->handleY);
    for (const auto& frame : img->pixels) Put(b, frame);
    return b;
}

std::string Bytes(const TSound& s) {
    std::string b;
    if (!s) return b;
    Put(b, s->channels), Put(b, s->rate), Put(b, s->samples), Put(b, s->converted);
    return b;
}

// Every global the start-up fills with pictures, sounds and channels.
Snapshot Globals() {
    Snapshot g;
    for (const ImgLoad& l : img_loads()) g[l.name] = Bytes(*l.global);
    const std::pair<const char*, TSound*> effects[] = {
        {"Sdoor", &Sdoor},         {"Slever", &Slever},       {"Scrank", &Scrank},     {"Sclank", &Sclank},
        {"Sbounce", &Sbounce},     {"Scollapse", &Scollapse}, {"Sbutton", &Sbutton},   {"Scoins", &Scoins},
        {"Sbells", &Sbells},       {"Sturbo", &Sturbo},       {"Swater", &Swater},     {"Smachine", &Smachine},
        {"Smachine2", &Smachine2}, {"Sowl", &Sowl},           {"Smouse", &Smouse},     {"Sroll", &Sroll},
        {"Sbuzz", &Sbuzz},         {"Sflap", &Sflap},         {"Stap", &Stap},         {"Stick", &Stick},
        {"Sshovel", &Sshovel},     {"Sfan", &Sfan},           {"Sfurnace", &Sfurnace}, {"Sevil", &Sevil},
    };
    for (const auto& [name, global] : effects) g[name] = Bytes(*global);
    std::string channels;
    for (int i = 0; i < soundtrack->tracks; ++i) {
        g["track " + std::to_string(i)] = Bytes(soundtrack->_s[static_cast<std::size_t>(i)]);
        Put(channels, soundtrack->_c[static_cast<std::size_t>(i)]->id());
    }
    Put(channels, Tturbine_tch->id()), Put(channels, Tsinker_sinch->id());
    g["channels"] = channels;
    // The clock's tick and the music's ticking layer come from one file but are two sounds.
    g["tick shared"] = Stick == soundtrack->_s[6] ? "shared" : "apart";
    return g;
}

void Write(const Snapshot& s, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    for (const auto& [name, bytes] : s) out << name << '\n' << bytes.size() << '\n' << bytes;
}

Snapshot Read(const std::string& path) {
    Snapshot s;
    std::ifstream in(path, std::ios::binary);
    std::string name, size;
    while (std::getline(in, name) && std::getline(in, size)) {
        std::string bytes(std::stoul(size), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        s[name] = bytes;
    }
    return s;
}

// The program's start-up in a fresh process (the game unit starts once per process), with the
// given number of decoding workers; what it left in the globals.
Snapshot StartUpInChild(unsigned workers) {
    const std::string path = testing_support::TempPath("startup_" + std::to_string(workers));
    const pid_t pid = fork();
    if (pid == 0) {
        SetDecodeWorkers(workers);
        shell::StartUp({});
        Write(Globals(), path);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the start-up with " << workers << " workers failed";
    Snapshot s = Read(path);
    std::remove(path.c_str());
    return s;
}

TEST(StartUp, DecodingAheadLeavesEveryGlobalAsDecodingOnTheSpot) {
    const Snapshot alone = StartUpInChild(0), ahead = StartUpInChild(8);
    ASSERT_EQ(alone.size(), 92u + 24 + 7 + 2);
    ASSERT_EQ(ahead.size(), alone.size());
    for (const auto& [name, bytes] : alone) {
        ASSERT_TRUE(ahead.count(name)) << name;
        EXPECT_GT(bytes.size(), 0u) << name << " is empty";
        EXPECT_TRUE(ahead.at(name) == bytes) << name << " differs when decoded ahead";
    }
    EXPECT_EQ(alone.at("tick shared"), "apart");
}

// A load takes what was decoded ahead only for the bytes that its address names when it loads:
// a name registered again over other bytes loads those, and each load listed once takes its own.
TEST(DecodeAhead, ALoadTakesWhatWasDecodedForTheBytesItsAddressNamesNow) {
    const std::string box = "incbin::img/boxS.png", other = "incbin::img/cart.png";
    ASSERT_TRUE(IncbinAdd("img/boxS.png"));
    ASSERT_TRUE(IncbinAdd("img/cart.png"));
    const TImage boxAlone = LoadImage(box), cartAlone = LoadImage(other);
    ASSERT_FALSE(boxAlone->empty());
    ASSERT_FALSE(cartAlone->empty());

    DecodeAhead({box, box});
    // The cart's bytes under the box's name: the load decodes them, not the box decoded ahead.
    const EmbeddedBlob* cart = FindEmbedded("img/cart.png");
    IncbinAdd("img/boxS.png", cart->data, cart->size);
    EXPECT_EQ(Bytes(LoadImage(box)), Bytes(cartAlone));
    // The box's own bytes again: both loads decoded ahead are there, then one decoded on the spot.
    ASSERT_TRUE(IncbinAdd("img/boxS.png"));
    const TImage first = LoadImage(box), second = LoadImage(box), third = LoadImage(box);
    for (const TImage& img : {first, second, third}) EXPECT_EQ(Bytes(img), Bytes(boxAlone));
    EXPECT_NE(first, second);
    EXPECT_NE(first->pixels[0].data(), second->pixels[0].data());
    EndDecodeAhead();
}

}  // namespace
