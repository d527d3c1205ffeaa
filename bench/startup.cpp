// Start-up to the first frame on the built-in level, headless and in the window, against the floor
// of decoding the same PNG and Ogg files with libpng and libvorbisfile alone (on one thread, and on
// all cores); and the resident memory after start-up, against the decoded size of the assets.
//
//   bench_startup [--benchmark_filter=...]                  headless only (the window is skipped)
//   xvfb-run -a -s "-screen 0 1024x768x24" bench_startup    the window too
//
// The start-up runs in a fresh child process each time (see child.h); the floor runs here.
#include <benchmark/benchmark.h>
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <memory>
#include <thread>

#include "bench/child.h"

namespace {

// ---- the floor: the embedded pictures and sounds decoded by the libraries alone ----

struct Floor {
    int pictures = 0, sounds = 0;
    double pictureBytes = 0, soundBytes = 0, fontBytes = 0;  // decoded sizes; fonts are kept as they are
    bool ok = true;
};

bool EndsWith(const std::string& s, const char* tail) {
    const std::size_t n = std::char_traits<char>::length(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

struct PngSource {
    const unsigned char* data;
    std::size_t size, pos;
};

// 8-bit RGBA, the form the game keeps. Returns the decoded size, 0 on failure.
std::size_t DecodePngAlone(const plat::EmbeddedBlob& blob) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PngSource src{blob.data, blob.size, 0};
    std::unique_ptr<png_byte[]> pixels;
    std::unique_ptr<png_bytep[]> rows;
    std::size_t bytes = 0;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &src, [](png_structp p, png_bytep out, png_size_t n) {
            auto* s = static_cast<PngSource*>(png_get_io_ptr(p));
            if (n > s->size - s->pos) png_error(p, "truncated");
            std::memcpy(out, s->data + s->pos, n);
            s->pos += n;
        });
        png_read_info(png, info);
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
        const std::size_t stride = png_get_rowbytes(png, info);
        pixels.reset(new png_byte[stride * h]);
        rows.reset(new png_bytep[h]);
        for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.get() + y * stride;
        png_read_image(png, rows.get());
        png_read_end(png, nullptr);
        bytes = static_cast<std::size_t>(w) * h * 4;
        benchmark::DoNotOptimize(pixels.get());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return bytes;
}

struct OggSource {
    const unsigned char* data;
    std::size_t size, pos;
};

// 16-bit PCM at the file's own rate and channels. Returns the decoded size, 0 on failure.
std::size_t DecodeOggAlone(const plat::EmbeddedBlob& blob) {
    OggSource src{blob.data, blob.size, 0};
    ov_callbacks cb{};
    cb.read_func = [](void* dst, std::size_t size, std::size_t count, void* p) -> std::size_t {
        auto* s = static_cast<OggSource*>(p);
        const std::size_t n = size ? std::min(count, (s->size - s->pos) / size) : 0;
        std::memcpy(dst, s->data + s->pos, n * size);
        s->pos += n * size;
        return n;
    };
    cb.seek_func = [](void* p, ogg_int64_t off, int whence) -> int {
        auto* s = static_cast<OggSource*>(p);
        const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(s->pos) : ogg_int64_t(s->size);
        if (base + off < 0 || base + off > ogg_int64_t(s->size)) return -1;
        s->pos = static_cast<std::size_t>(base + off);
        return 0;
    };
    cb.tell_func = [](void* p) -> long { return static_cast<long>(static_cast<OggSource*>(p)->pos); };
    OggVorbis_File vf;
    if (ov_open_callbacks(&src, &vf, nullptr, 0, cb) != 0) return 0;
    const vorbis_info* vi = ov_info(&vf, -1);
    const std::size_t total = static_cast<std::size_t>(ov_pcm_total(&vf, -1)) * vi->channels * 2;
    std::unique_ptr<char[]> pcm(new char[total + 4096]);
    std::size_t got = 0;
    int link = 0;
    for (long n; got < total && (n = ov_read(&vf, pcm.get() + got, static_cast<int>(total + 4096 - got), 0, 2, 1, &link)) > 0;)
        got += static_cast<std::size_t>(n);
    benchmark::DoNotOptimize(pcm.get());
    ov_clear(&vf);
    return got;
}

// Every embedded picture and sound decoded once, on `threads` threads taking the files in turn.
Floor DecodeAll(unsigned threads = 1) {
    const std::vector<plat::EmbeddedBlob>& blobs = plat::AllEmbedded();
    std::vector<std::size_t> decoded(blobs.size(), 0);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < blobs.size();) {
            const std::string name = blobs[i].name;
            if (EndsWith(name, ".png")) decoded[i] = DecodePngAlone(blobs[i]);
            if (EndsWith(name, ".ogg")) decoded[i] = DecodeOggAlone(blobs[i]);
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    Floor f;
    for (std::size_t i = 0; i < blobs.size(); ++i) {
        const std::string name = blobs[i].name;
        if (EndsWith(name, ".png")) {
            f.ok = f.ok && decoded[i] > 0;
            f.pictureBytes += static_cast<double>(decoded[i]);
            ++f.pictures;
        } else if (EndsWith(name, ".ogg")) {
            f.ok = f.ok && decoded[i] > 0;
            f.soundBytes += static_cast<double>(decoded[i]);
            ++f.sounds;
        } else if (EndsWith(name, ".ttf")) {
            f.fontBytes += static_cast<double>(blobs[i].size);
        }
    }
    return f;
}

double MiB(double bytes) { return bytes / (1024.0 * 1024.0); }

// The decoded sizes of the floor's files, kept from the last time they were decoded here.
Floor floorSizes;

// ---- the child: one start-up ----

// "startup headless|window T": the game's start-up to its first frame shown, and the memory after
// it. T is the parent's clock just before it started the child, so `from_exec` also holds
// starting the process (through /bin/sh) and loading its libraries.
int StartupChild(bool window, double parentClock) {
    const double t0 = bench::Now();
    const bench::Resident before = bench::ResidentNow();
    bench::UseHeadless();
    if (window) plat::SetBackend(plat::Backend::Window);
    try {
        shell::StartUp(bench::LevelArgs());
    } catch (const plat::GraphicsError& e) {
        std::fprintf(stderr, "bench: %s\n", e.what());
        return 4;
    }
    const double t1 = bench::Now();
    double run = 0;
    // The frame loop's first pass without the wait for the next frame: the frame is shown when
    // the present returns.
    if (!bench::LoopPass(0, run)) return 4;
    const double t2 = bench::Now();
    const bench::Resident after = bench::ResidentNow();
    bench::Put("startup", t2 - t0);
    bench::Put("from_exec", t2 - parentClock);
    bench::Put("first_frame", t2 - t1);
    bench::Put("objects", static_cast<double>(game->Count()));
    bench::Put("rss_before", before.total);
    bench::Put("rss", after.total);
    bench::Put("rss_anon", after.anon);
    bench::Put("rss_file", after.file);
    bench::Put("rss_peak", after.peak);
    // The allocator's view: bytes in use, and bytes it holds free without giving them back.
    const struct mallinfo2 mi = mallinfo2();
    bench::Put("heap_used", static_cast<double>(mi.uordblks + mi.hblkhd));
    bench::Put("heap_free", static_cast<double>(mi.fordblks));
    // TAMSKET_BENCH_SMAPS=FILE: where the resident pages are, mapping by mapping.
    if (const char* smaps = std::getenv("TAMSKET_BENCH_SMAPS")) {
        std::vector<std::uint8_t> text;
        if (plat::LoadBytes("/proc/self/smaps", text))
            if (std::FILE* f = std::fopen(smaps, "w")) std::fwrite(text.data(), 1, text.size(), f), std::fclose(f);
    }
    return 0;
}

bench::Results RunStartup(bool window, std::string& error) {
    char clock[64];
    std::snprintf(clock, sizeof clock, "%.9f", bench::Now());
    return bench::RunChild(std::string("startup ") + (window ? "window " : "headless ") + clock, error);
}

// ---- benchmarks ----

void BM_DecodeFloor(benchmark::State& state) {
    Floor f;
    for (auto _ : state) f = DecodeAll();
    if (!f.ok) return state.SkipWithError("an embedded picture or sound did not decode");
    floorSizes = f;
    state.counters["pictures"] = f.pictures;
    state.counters["sounds"] = f.sounds;
    state.counters["pictures_MiB"] = MiB(f.pictureBytes);
    state.counters["sounds_MiB"] = MiB(f.soundBytes);
}
BENCHMARK(BM_DecodeFloor)->Iterations(5)->Unit(benchmark::kMillisecond);

// The floor on every core of the machine, for comparison.
void BM_DecodeFloorAllCores(benchmark::State& state) {
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    Floor f;
    for (auto _ : state) f = DecodeAll(threads);
    if (!f.ok) return state.SkipWithError("an embedded picture or sound did not decode");
    state.counters["threads"] = threads;
}
BENCHMARK(BM_DecodeFloorAllCores)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Time: from before shell::StartUp to the first frame shown. Each start-up is paired with a one-thread
// floor decoded just before it, so that the ratios hold on a machine whose load drifts; x_floor and
// from_exec_x_floor are the medians of those ratios.
void BM_StartUp(benchmark::State& state, bool window) {
    if (window && !std::getenv("DISPLAY")) return state.SkipWithError("needs an X display: run it under xvfb-run");
    std::string error;
    bench::Results sum;
    std::vector<double> floors, ratios, execRatios;
    for (auto _ : state) {
        const double f0 = bench::Now();
        floorSizes = DecodeAll();
        floors.push_back(bench::Now() - f0);
        bench::Results r = RunStartup(window, error);
        if (!error.empty()) return state.SkipWithError(error.c_str());
        state.SetIterationTime(r["startup"]);
        for (const auto& [k, v] : r) sum[k] += v;
        ratios.push_back(r["startup"] / floors.back());
        execRatios.push_back(r["from_exec"] / floors.back());
    }
    const double its = static_cast<double>(state.iterations());
    state.counters["objects"] = sum["objects"] / its;
    state.counters["from_exec_ms"] = sum["from_exec"] / its * 1e3;
    state.counters["first_frame_ms"] = sum["first_frame"] / its * 1e3;
    state.counters["floor_ms"] = bench::Median(floors) * 1e3;
    state.counters["x_floor"] = bench::Median(ratios);
    state.counters["from_exec_x_floor"] = bench::Median(execRatios);
}
BENCHMARK_CAPTURE(BM_StartUp, headless, false)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartUp, window, true)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

// Resident memory after start-up (time: the start-up of that run).
void BM_ResidentMemory(benchmark::State& state) {
    std::string error;
    bench::Results r;
    for (auto _ : state) {
        r = RunStartup(false, error);
        if (!error.empty()) return state.SkipWithError(error.c_str());
        state.SetIterationTime(r["startup"]);
    }
    if (floorSizes.pictures == 0) floorSizes = DecodeAll();  // when no floor ran first
    const double decoded = floorSizes.pictureBytes + floorSizes.soundBytes + floorSizes.fontBytes;
    state.counters["rss_MiB"] = MiB(r["rss"]);
    state.counters["anon_MiB"] = MiB(r["rss_anon"]);
    state.counters["file_MiB"] = MiB(r["rss_file"]);
    state.counters["peak_MiB"] = MiB(r["rss_peak"]);
    state.counters["before_MiB"] = MiB(r["rss_before"]);
    state.counters["heap_used_MiB"] = MiB(r["heap_used"]);
    state.counters["heap_free_MiB"] = MiB(r["heap_free"]);
    state.counters["decoded_MiB"] = MiB(decoded);
    state.counters["x_decoded"] = r["rss"] / decoded;
}
BENCHMARK(BM_ResidentMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--child") {
        if (argc >= 5 && std::string(argv[2]) == "startup")
            return StartupChild(std::string(argv[3]) == "window", std::atof(argv[4]));
        std::fprintf(stderr, "bench: unknown child mode\n");
        return 2;
    }
    return bench::RunBenchmarks(argc, argv);
}
