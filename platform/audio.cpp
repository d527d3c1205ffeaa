// Loading sounds: the whole Ogg Vorbis stream decoded with libvorbisfile at load, then converted
// once to the mixer's format so that playing a sound never decodes or converts.
#include "platform/audio.h"

#include <SDL.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/files.h"
#include "platform/preload.h"

namespace plat {

namespace {

// ---- checks made on the raw pages before libvorbis sees the stream ----

// Reads the setup header LSB first, as Vorbis packs it.
class BitReader {
public:
    BitReader(const unsigned char* data, long size) : size_(size) {
        oggpack_readinit(&b_, const_cast<unsigned char*>(data), size);
    }
    long read(int bits) {
        if (bits == 0) return 0;
        return bits > 32 ? -1 : oggpack_read(&b_, bits);
    }
    // Passes over `bits` bits; false when the packet has fewer left.
    bool skip(long long bits) {
        long long left = size_ * 8 - oggpack_bits(&b_);
        if (bits > left) return false;
        while (bits > 0) {
            int n = bits > 32 ? 32 : static_cast<int>(bits);
            oggpack_adv(&b_, n);
            bits -= n;
        }
        return true;
    }

private:
    oggpack_buffer b_;
    long long size_;
};

int ilog(long v) {
    int n = 0;
    while (v > 0) {
        ++n;
        v >>= 1;
    }
    return n;
}

// The largest v with v^dim <= entries: the number of values of a lattice codebook.
long long QuantValues(long entries, long dim) {
    auto fits = [&](long long v) {
        long long p = 1;
        for (long d = 0; d < dim; ++d) {
            p *= v;
            if (p > entries) return false;
        }
        return true;
    };
    long long v = static_cast<long long>(std::floor(std::pow(static_cast<double>(entries), 1.0 / dim)));
    while (v > 0 && !fits(v)) --v;
    while (fits(v + 1)) ++v;
    return v;
}

// libvorbis 1.3.7 divides by a codebook's dimension while decoding residues (and loops forever on
// it elsewhere), and accepts a dimension of 0 in the setup header. A stream with such a codebook
// cannot be decoded, so it is refused before libvorbis runs it. Walks the codebooks of the setup
// packet; false when one has dimension 0 or the codebooks do not parse.
bool CodebooksUsable(const ogg_packet& setup) {
    if (setup.bytes < 7 || setup.packet[0] != 5 || std::memcmp(setup.packet + 1, "vorbis", 6) != 0) return false;
    BitReader br(setup.packet + 7, setup.bytes - 7);
    long books = br.read(8);
    if (books < 0) return false;
    for (long b = 0; b <= books; ++b) {
        if (br.read(24) != 0x564342) return false;
        long dim = br.read(16);
        long entries = br.read(24);
        if (dim <= 0 || entries < 0) return false;
        if (br.read(1)) {  // ordered lengths
            long entry = 0;
            if (br.read(5) < 0) return false;
            while (entry < entries) {
                long n = br.read(ilog(entries - entry));
                if (n < 0) return false;
                entry += n;
            }
            if (entry > entries) return false;
        } else {
            bool sparse = br.read(1) == 1;
            for (long e = 0; e < entries; ++e)
                if ((!sparse || br.read(1) == 1) && br.read(5) < 0) return false;
        }
        long lookup = br.read(4);
        if (lookup == 1 || lookup == 2) {
            br.read(32);
            br.read(32);
            long valueBits = br.read(4) + 1;
            if (br.read(1) < 0) return false;
            long long values = lookup == 1 ? QuantValues(entries, dim) : static_cast<long long>(entries) * dim;
            if (!br.skip(values * valueBits)) return false;
        } else if (lookup != 0) {
            return false;
        }
    }
    return true;
}

// The stream must be whole: every byte inside a page whose checksum holds, the last page marked
// as the end of its stream. A file cut short or damaged in transit fails here, before anything
// is decoded from it.
bool StreamIntact(std::span<const std::uint8_t> bytes) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buf = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    if (!bytes.empty()) std::memcpy(buf, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));

    ogg_stream_state stream;
    bool haveStream = false;
    int packets = 0;
    bool ok = true, lastEos = false, setupOk = false;
    ogg_page page;
    long r;
    while ((r = ogg_sync_pageseek(&sync, &page)) != 0) {
        if (r < 0) {  // bytes that belong to no valid page
            ok = false;
            break;
        }
        lastEos = ogg_page_eos(&page) != 0;
        if (!haveStream) {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            haveStream = true;
        }
        if (packets < 3 && ogg_page_serialno(&page) == stream.serialno) {
            ogg_stream_pagein(&stream, &page);
            ogg_packet packet;
            while (packets < 3 && ogg_stream_packetout(&stream, &packet) == 1)
                if (++packets == 3) setupOk = CodebooksUsable(packet);
        }
    }
    if (sync.fill != sync.returned) ok = false;  // an unfinished page at the end
    if (haveStream) ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return ok && lastEos && setupOk;
}

// ---- decoding ----

struct Memory {
    std::span<const std::uint8_t> bytes;
    std::size_t pos;
};

std::size_t memRead(void* dst, std::size_t size, std::size_t count, void* src) {
    auto* m = static_cast<Memory*>(src);
    if (size == 0) return 0;
    std::size_t n = std::min(count, (m->bytes.size() - m->pos) / size);
    std::memcpy(dst, m->bytes.data() + m->pos, n * size);
    m->pos += n * size;
    return n;
}

int memSeek(void* src, ogg_int64_t offset, int whence) {
    auto* m = static_cast<Memory*>(src);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->pos)
                                            : static_cast<ogg_int64_t>(m->bytes.size());
    ogg_int64_t p = base + offset;
    if (p < 0 || p > static_cast<ogg_int64_t>(m->bytes.size())) return -1;
    m->pos = static_cast<std::size_t>(p);
    return 0;
}

long memTell(void* src) { return static_cast<long>(static_cast<Memory*>(src)->pos); }

// Decodes the first link of the stream; false on any decoding error.
bool Decode(std::span<const std::uint8_t> bytes, Sound& out) {
    Memory mem{bytes, 0};
    ov_callbacks cb{memRead, memSeek, nullptr, memTell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&mem, &vf, nullptr, 0, cb) != 0) return false;
    bool ok = false;
    vorbis_info* info = ov_info(&vf, -1);
    if (info && info->channels > 0 && info->rate > 0 && info->rate <= INT_MAX) {
        out.channels = info->channels;
        out.rate = static_cast<int>(info->rate);
        ogg_int64_t total = ov_pcm_total(&vf, -1);
        if (total > 0) out.samples.reserve(static_cast<std::size_t>(total) * out.channels);
        char buf[16384];
        int link = -1, firstLink = -1;
        ok = true;
        while (true) {
            long n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &link);
            if (n == 0) break;
            if (n < 0) {
                ok = false;
                break;
            }
            if (firstLink < 0) firstLink = link;
            if (link != firstLink) break;  // a chained stream: the sound is its first part
            const auto* s = reinterpret_cast<const std::int16_t*>(buf);
            out.samples.insert(out.samples.end(), s, s + n / 2);
        }
    }
    ov_clear(&vf);
    return ok;
}

// Converts to stereo at kMixRate with SDL's converter; a sound already in that format keeps
// `converted` empty. SDL_AudioStream is not used: it drops the last frames of a one-shot
// conversion. Streams of more than two channels are mixed down in SDL's channel order.
bool Convert(Sound& s) {
    if (s.channels == 2 && s.rate == kMixRate) return true;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(s.channels), s.rate, AUDIO_S16SYS, 2, kMixRate) < 0)
        return false;
    const int len = static_cast<int>(s.samples.size() * sizeof(std::int16_t));
    std::vector<std::int16_t> buf((static_cast<std::size_t>(len) * cvt.len_mult + 1) / 2 + 8);
    std::memcpy(buf.data(), s.samples.data(), static_cast<std::size_t>(len));
    cvt.buf = reinterpret_cast<Uint8*>(buf.data());
    cvt.len = len;
    if (SDL_ConvertAudio(&cvt) != 0) return false;
    buf.resize(static_cast<std::size_t>(cvt.len_cvt) / 4 * 2);
    s.converted = std::move(buf);
    return !s.converted.empty();
}

}  // namespace

Sound DecodeSound(std::span<const std::uint8_t> bytes) {
    Sound sound;
    if (!StreamIntact(bytes) || !Decode(bytes, sound) || sound.samples.empty() || !Convert(sound)) return Sound();
    return sound;
}

TSound LoadSound(const std::string& address, int /*flags: the game never loops a sound*/) {
    auto sound = std::make_shared<Sound>();
    if (preload::TakeSound(address, *sound)) return sound;
    std::vector<std::uint8_t> bytes;
    if (LoadBytes(address, bytes)) *sound = DecodeSound(bytes);
    return sound;
}

}  // namespace plat
