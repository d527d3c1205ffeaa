#pragma once
// Sounds decoded whole at load, played on channels, mixed in software. The window back end mixes
// in the audio device's callback; the headless back end mixes on demand (MixAudio), so tests
// advance audio time exactly.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace plat {

// Output format of the mixer: 16-bit signed stereo at this rate, in the window and headless.
constexpr int kMixRate = 44100;

struct Sound {
    int channels = 0;  // as the stream has them: 1 (mono) or 2 (stereo) for the game's sounds
    int rate = 0;      // the stream's own rate
    std::vector<std::int16_t> samples;  // interleaved, frames * channels
    // The same audio as the mixer plays it: stereo at kMixRate, made once at load. Empty when
    // `samples` already are in that format.
    std::vector<std::int16_t> converted;

    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
    bool empty() const { return samples.empty(); }
    const std::vector<std::int16_t>& output() const { return converted.empty() ? samples : converted; }
};
using TSound = std::shared_ptr<Sound>;

struct ChannelState;
// A channel: the handle an owner keeps to restart, pause or test its sound. Dropping the last
// handle frees the channel; a sound still playing on it plays on to its end.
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

// The whole Ogg Vorbis stream at `address` ("incbin::NAME" or a disk path) decoded (flags 0: no
// loop). A missing file, bytes that are not Ogg Vorbis, and a corrupt or truncated stream give an
// empty sound (never null).
TSound LoadSound(const std::string& address, int flags = 0);
// The sound in `bytes`, a whole Ogg Vorbis stream, decoded and converted as LoadSound does it; an
// empty sound when the bytes do not decode.
Sound DecodeSound(std::span<const std::uint8_t> bytes);
TChannel AllocChannel();
// Plays on a fresh free channel and returns it; an empty sound plays nothing and returns null.
TChannel PlaySound(const TSound& sound);
// Starts the sound from its beginning on `channel`, replacing what it held and ending a pause, and
// returns the channel. An empty sound does nothing and returns null; a null channel is a fresh one.
TChannel PlaySound(const TSound& sound, const TChannel& channel);
// False for a channel that has finished, never played, or is paused.
bool ChannelPlaying(const TChannel& channel);
void PauseChannel(const TChannel& channel);

// Mixes `frames` stereo frames at kMixRate (advancing every channel) and returns them interleaved.
// The headless frame loop calls it with 735 frames (a sixtieth of a second) per frame; tests drive
// audio time with it. The window back end's device callback uses the same mixer.
std::vector<std::int16_t> MixAudio(std::size_t frames);
// Opens the default audio output (window back end); PlaySound and AllocChannel open it on first use
// there. When no device opens, the game runs silent and says so once on standard error. The
// headless back end never opens a device.
void OpenAudioDevice();
void CloseAudioDevice();
// Stops every channel (tests use it to start clean).
void ResetAudio();

}  // namespace plat
