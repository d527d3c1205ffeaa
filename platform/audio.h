#pragma once
// Sounds decoded whole at load, played on channels, mixed in software. The window back end mixes
// in the audio device's callback; the headless back end mixes on demand (MixAudio), so tests
// advance audio time exactly.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

struct Sound {
    int channels = 0;  // 1 or 2
    int rate = 0;
    std::vector<std::int16_t> samples;  // interleaved, frames * channels
    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
    bool empty() const { return samples.empty(); }
};
using TSound = std::shared_ptr<Sound>;

struct ChannelState;
// A channel: the handle an owner keeps to restart, pause or test its sound. Dropping the last
// handle frees the channel.
class Channel {
public:
    Channel();
    ~Channel();
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;
    int id() const { return id_; }

private:
    int id_;
};
using TChannel = std::shared_ptr<Channel>;

// The whole Ogg Vorbis stream decoded (flags 0: no loop). Corrupt or missing data gives an empty
// sound (never null).
TSound LoadSound(const std::string& address, int flags = 0);
TChannel AllocChannel();
// Plays on a fresh free channel and returns it; an empty sound plays nothing and returns null.
TChannel PlaySound(const TSound& sound);
// Starts the sound from its beginning on `channel`, replacing what it held and ending a pause.
TChannel PlaySound(const TSound& sound, const TChannel& channel);
// False for a channel that has finished, never played, or is paused.
bool ChannelPlaying(const TChannel& channel);
void PauseChannel(const TChannel& channel);

// Output format of the mixer.
constexpr int kMixRate = 44100;
// Headless: mixes `frames` stereo frames at kMixRate (advancing every channel); returns them
// interleaved. Tests and the headless frame loop drive audio time with it.
std::vector<std::int16_t> MixAudio(std::size_t frames);
// Opens the audio device (window back end); silent with one line on stderr when none opens.
void OpenAudioDevice();
void CloseAudioDevice();
// Stops every channel (tests use it to start clean).
void ResetAudio();

}  // namespace plat
