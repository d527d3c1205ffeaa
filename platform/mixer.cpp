// Channels and the software mixer. Every sound is already in the mixer's format (stereo at
// kMixRate, converted at load), so mixing is adding samples. The window back end runs the mixer in
// SDL's audio callback; the game thread changes channel state only under the device lock, and
// the callback never allocates, frees or decodes: a voice that ends keeps its sound until the game
// thread replaces it.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/audio.h"
#include "platform/backend.h"

namespace plat {

struct ChannelState {
    TSound sound;                 // what the channel holds (kept alive while it plays)
    const std::int16_t* data = nullptr;  // sound->output(), stereo frames
    std::size_t frames = 0;
    std::size_t pos = 0;
    bool active = false;  // started and not yet at its end
    bool paused = false;
    bool owned = false;  // a handle to the channel exists
};

namespace {

struct Mixer {
    std::vector<ChannelState> slots;
    SDL_AudioDeviceID device = 0;
    bool deviceTried = false;
    // Silent running: since when, and how far the mixer has been advanced.
    bool silent = false;
    std::chrono::steady_clock::time_point silentStart{};
    std::uint64_t silentFrames = 0;
    // Where the search for a free slot goes on, and whether a slot before it may have come free
    // since: with thousands of sounds started in one frame, each start would otherwise look at
    // every busy slot again.
    std::size_t searchFrom = 0;
    bool freedBefore = false;
    Mixer() { slots.reserve(64); }
};

// Never destroyed: channel handles held by globals may outlive every other static.
Mixer& mixer() {
    static Mixer* m = new Mixer;
    return *m;
}

// Holds the audio device's lock (nothing to hold while no device is open).
class Lock {
public:
    Lock() : dev_(mixer().device) {
        if (dev_) SDL_LockAudioDevice(dev_);
    }
    ~Lock() {
        if (dev_) SDL_UnlockAudioDevice(dev_);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    SDL_AudioDeviceID dev_;
};


// A slot that nobody holds and that plays nothing; a new one when all are busy.
int TakeFreeSlot() {
    Mixer& m = mixer();
    Lock lock;
    auto take = [&m](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            ChannelState& s = m.slots[i];
            if (!s.owned && !s.active) {
                s = ChannelState();
                s.owned = true;
                m.searchFrom = i + 1;
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    int i = take(m.searchFrom, m.slots.size());
    if (i < 0 && m.freedBefore) {
        m.freedBefore = false;
        i = take(0, std::min(m.searchFrom, m.slots.size()));
    }
    if (i >= 0) return i;
    m.slots.emplace_back();
    m.slots.back().owned = true;
    m.searchFrom = m.slots.size();
    return static_cast<int>(m.slots.size() - 1);
}

// A slot has come free, perhaps behind where the search goes on.
void Freed() { mixer().freedBefore = true; }

void Start(ChannelState& s, const TSound& sound) {
    s.sound = sound;
    s.data = sound->output().data();
    s.frames = sound->output().size() / 2;
    s.pos = 0;
    s.active = s.frames > 0;
    s.paused = false;
}

// Adds every playing channel into `out` (`frames` stereo frames), saturating at 16 bits, and
// advances them. With no `out`, only advances them.
void MixInto(std::int16_t* out, std::size_t frames) {
    constexpr std::size_t kBlock = 512;
    std::int32_t acc[kBlock * 2];
    std::vector<ChannelState>& slots = mixer().slots;
    for (std::size_t done = 0; done < frames;) {
        const std::size_t n = std::min(kBlock, frames - done);
        if (out) std::fill(acc, acc + n * 2, 0);
        for (ChannelState& s : slots) {
            if (!s.active || s.paused) continue;
            const std::size_t take = std::min(n, s.frames - s.pos);
            if (out) {
                const std::int16_t* src = s.data + s.pos * 2;
                for (std::size_t i = 0; i < take * 2; ++i) acc[i] += src[i];
            }
            s.pos += take;
            if (s.pos == s.frames) {
                s.active = false;
                Freed();
            }
        }
        if (out)
            for (std::size_t i = 0; i < n * 2; ++i)
                out[done * 2 + i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(acc[i], -32768, 32767));
        done += n;
    }
}

// Running silent in a window (no device opened): channels still end when their sound would have,
// by the wall clock, so that owners waiting for a channel to finish go on as with sound.
void CatchUp() {
    Mixer& m = mixer();
    if (!m.silent || Headless()) return;
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - m.silentStart).count();
    const std::uint64_t total = static_cast<std::uint64_t>(ns) * kMixRate / 1000000000ull;
    MixInto(nullptr, static_cast<std::size_t>(total - m.silentFrames));
    m.silentFrames = total;
}

void SDLCALL DeviceCallback(void*, Uint8* stream, int len) {
    // SDL holds the device lock around the callback.
    MixInto(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / 4);
}

void EnsureDevice() {
    if (!Headless()) OpenAudioDevice();
}

}  // namespace

Channel::Channel() : id_(TakeFreeSlot()) {}

Channel::~Channel() {
    Mixer& m = mixer();
    Lock lock;
    ChannelState& s = m.slots[static_cast<std::size_t>(id_)];
    s.owned = false;
    // A paused channel nobody holds can never play again.
    if (s.paused) s.active = false;
    if (!s.active) Freed();
}

TChannel AllocChannel() {
    EnsureDevice();
    return std::make_shared<Channel>();
}

TChannel PlaySound(const TSound& sound) { return PlaySound(sound, nullptr); }

TChannel PlaySound(const TSound& sound, const TChannel& channel) {
    if (!sound || sound->empty()) return nullptr;
    TChannel ch = channel ? channel : AllocChannel();
    EnsureDevice();
    CatchUp();
    TSound old;  // released after the lock, outside the audio thread's way
    {
        Lock lock;
        ChannelState& s = mixer().slots[static_cast<std::size_t>(ch->id())];
        old = std::move(s.sound);
        Start(s, sound);
    }
    return ch;
}

bool ChannelPlaying(const TChannel& channel) {
    if (!channel) return false;
    CatchUp();
    Lock lock;
    const ChannelState& s = mixer().slots[static_cast<std::size_t>(channel->id())];
    return s.active && !s.paused;
}

void PauseChannel(const TChannel& channel) {
    if (!channel) return;
    CatchUp();
    Lock lock;
    ChannelState& s = mixer().slots[static_cast<std::size_t>(channel->id())];
    if (s.active) s.paused = true;
}

std::vector<std::int16_t> MixAudio(std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2);
    Lock lock;
    MixInto(out.data(), frames);
    return out;
}

// Runs `f` with standard error sent nowhere: the sound libraries under SDL (ALSA) print lines of
// their own while probing a machine without sound; the game says it once, in its own words.
template <class F>
auto Quietly(F f) {
    std::fflush(stderr);
    const int saved = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, 2);
    auto result = f();
    if (saved >= 0 && null >= 0) dup2(saved, 2);
    if (null >= 0) close(null);
    if (saved >= 0) close(saved);
    return result;
}

void OpenAudioDevice() {
    Mixer& m = mixer();
    if (m.deviceTried) return;
    m.deviceTried = true;
    std::string error;
    const SDL_AudioDeviceID dev = Quietly([&]() -> SDL_AudioDeviceID {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return 0;
        }
        SDL_AudioSpec want{};
        want.freq = kMixRate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = DeviceCallback;
        SDL_AudioSpec have{};
        // Flags 0: SDL converts our format to the hardware's if they differ.
        SDL_AudioDeviceID d = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        // On failure the subsystem stays up: shutting ALSA's down costs a tenth of a second, and
        // the game never tries again.
        if (d == 0) error = SDL_GetError();
        return d;
    });
    if (dev == 0) {
        std::fprintf(stderr, "tamsket: no audio device (%s); running without sound\n", error.c_str());
        m.silent = true;
        m.silentStart = std::chrono::steady_clock::now();
        return;
    }
    m.device = dev;
    SDL_PauseAudioDevice(dev, 0);
}

void CloseAudioDevice() {
    Mixer& m = mixer();
    if (!m.device) return;
    SDL_CloseAudioDevice(m.device);
    m.device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void ResetAudio() {
    std::vector<TSound> held;  // freed after the lock
    Lock lock;
    for (ChannelState& s : mixer().slots) {
        held.push_back(std::move(s.sound));
        s.data = nullptr;
        s.frames = s.pos = 0;
        s.active = s.paused = false;
    }
    Freed();
}

}  // namespace plat
