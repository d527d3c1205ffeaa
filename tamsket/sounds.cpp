#include "tamsket/sounds.h"

#include "platform/files.h"
#include "platform/maths.h"

using namespace plat;

TSound Sdoor, Slever, Scrank, Sclank, Sbounce, Scollapse, Sbutton, Scoins, Sbells, Sturbo, Swater, Smachine, Smachine2,
    Sowl, Smouse, Sroll, Sbuzz, Sflap, Stap, Stick, Sshovel, Sfan, Sfurnace, Sevil;

std::shared_ptr<Tsounds> sounds;
std::shared_ptr<TsoundTrack> soundtrack;

namespace {

struct CatalogueEntry {
    const char* name;
    TSound* global;  // the effect loaded from it at start-up; null for the music's own tracks
};

// Registration order; the effects are loaded in this same order.
const CatalogueEntry kCatalogue[] = {
    {"sounds/door.ogg", &Sdoor},         {"sounds/lever.ogg", &Slever},     {"sounds/crank.ogg", &Scrank},
    {"sounds/clank.ogg", &Sclank},       {"sounds/spring.ogg", &Sbounce},   {"sounds/collapse.ogg", &Scollapse},
    {"sounds/button.ogg", &Sbutton},     {"sounds/coins.ogg", &Scoins},     {"sounds/bells.ogg", &Sbells},
    {"sounds/turbo.ogg", &Sturbo},       {"sounds/water.ogg", &Swater},     {"sounds/machine.ogg", &Smachine},
    {"sounds/machine2.ogg", &Smachine2}, {"sounds/owl.ogg", &Sowl},         {"sounds/mouse.ogg", &Smouse},
    {"sounds/roll.ogg", &Sroll},         {"sounds/buzz.ogg", &Sbuzz},       {"sounds/flap.ogg", &Sflap},
    {"sounds/tap.ogg", &Stap},           {"sounds/tick.ogg", &Stick},       {"sounds/shovel.ogg", &Sshovel},
    {"sounds/fan.ogg", &Sfan},           {"sounds/furnace.ogg", &Sfurnace}, {"sounds/evil.ogg", &Sevil},
    {"sounds/ambient.ogg", nullptr},     {"sounds/organ.ogg", nullptr},     {"sounds/drums1.ogg", nullptr},
    {"sounds/drums2.ogg", nullptr},      {"sounds/bass.ogg", nullptr},      {"sounds/vibes.ogg", nullptr},
};

// The music's tracks by number: the base, the five random layers, the ticking layer.
const char* const kTracks[] = {
    "incbin::sounds/ambient.ogg", "incbin::sounds/organ.ogg", "incbin::sounds/drums1.ogg",
    "incbin::sounds/drums2.ogg",  "incbin::sounds/bass.ogg",  "incbin::sounds/vibes.ogg",
    "incbin::sounds/tick.ogg",
};

}  // namespace

std::vector<std::string> sounds_addresses() {
    std::vector<std::string> out;
    for (const CatalogueEntry& e : kCatalogue)
        if (e.global) out.push_back(std::string("incbin::") + e.name);
    out.insert(out.end(), std::begin(kTracks), std::end(kTracks));
    return out;
}

int sounds_startup() {
    static bool done = false;
    if (done) return 0;
    done = true;
    for (const CatalogueEntry& e : kCatalogue) IncbinAdd(e.name);
    // The classes need no registration with a runtime: C++ knows them.
    for (const CatalogueEntry& e : kCatalogue)
        if (e.global) *e.global = LoadSound(std::string("incbin::") + e.name, 0);
    return 0;
}

Tsounds::Tsounds() : range(1000) {}

int Tsounds::play(const TSound& sound) {
    if (!sound) return 0;
    PlaySound(sound);  // the channel is not kept: the effect plays to its end
    return 0;
}

TsoundTrack::TsoundTrack() {
    tracks = 7;
    _s.assign(tracks, nullptr);
    _c.assign(tracks, nullptr);
    off = 0;
    ticker = 0;
    for (int i = 0; i < tracks; ++i) _s[i] = LoadSound(kTracks[i], 0);
    for (int i = 0; i < tracks; ++i) _c[i] = AllocChannel();
}

TsoundTrack::~TsoundTrack() {
    // The channels go first, then the tracks; nothing is stopped.
    _c.clear();
    _s.clear();
}

int TsoundTrack::play() {
    if (off != 0) return 0;
    if (!ChannelPlaying(_c[0])) {
        PlaySound(_s[0], _c[0]);
        for (int i = 1; i <= tracks - 2; ++i)
            if (Rand(1, 0) == 1) PlaySound(_s[i], _c[i]);
        if (ticker != 0) PlaySound(_s[6], _c[6]);
    }
    if (Rand(1500, 1) == 1) PlaySound(Sevil);
    return 0;
}

int TsoundTrack::pause() {
    off = 1;
    for (int i = 1; i <= tracks - 1; ++i) PauseChannel(_c[i]);
    return 0;
}

int TsoundTrack::toggle() {
    if (off != 0) {
        off = 0;
        play();
    } else {
        off = 1;
        pause();
    }
    return 0;
}
