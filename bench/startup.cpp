// Start-up to the first frame on the built-in level, against the floor of decoding the same PNG and
// Ogg files with libpng and libvorbisfile alone; and the resident memory after start-up, against
// the decoded size of the assets.
//
//   bench_startup [--benchmark_filter=...]
//
// The start-up runs in a fresh child process each time (see child.h); the floor runs here.
#include <benchmark/benchmark.h>
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <malloc.h>

#include <algorithm>
#include <csetjmp>
#include <memory>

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

Floor DecodeAll() {
    Floor f;
    for (const plat::EmbeddedBlob& b : plat::AllEmbedded()) {
        const std::string name = b.name;
        if (EndsWith(name, ".png")) {
            const std::size_t n = DecodePngAlone(b);
            f.ok = f.ok && n > 0;
            f.pictureBytes += static_cast<double>(n);
            ++f.pictures;
        } else if (EndsWith(name, ".ogg")) {
            const std::size_t n = DecodeOggAlone(b);
            f.ok = f.ok && n > 0;
            f.soundBytes += static_cast<double>(n);
            ++f.sounds;
        } else if (EndsWith(name, ".ttf")) {
            f.fontBytes += static_cast<double>(b.size);
        }
    }
    return f;
}

double MiB(double bytes) { return bytes / (1024.0 * 1024.0); }

// The floor's mean time, shared with the start-up's ratio; measured here if its own benchmark did
// not run first.
double floorSeconds = 0;
Floor floorSizes;

double FloorSeconds() {
    if (floorSeconds == 0) {
        constexpr int kRuns = 5;
        const double t0 = bench::Now();
        for (int i = 0; i < kRuns; ++i) floorSizes = DecodeAll();
        floorSeconds = (bench::Now() - t0) / kRuns;
    }
    return floorSeconds;
}

// ---- the child: one start-up ----

// "startup": the game's start-up to its first frame, timed in parts, and the memory after it.
int StartupChild() {
    const bench::Resident before = bench::ResidentNow();
    bench::UseHeadless();
    const double t0 = bench::Now();
    game_startup();  // StartUp's own call then finds the unit started
    const double t1 = bench::Now();
    shell::StartUp(bench::LevelArgs());
    const double t2 = bench::Now();
    if (!shell::Frame()) return 4;
    const double t3 = bench::Now();
    const bench::Resident after = bench::ResidentNow();
    bench::Put("startup", t3 - t0);
    bench::Put("game_startup", t1 - t0);
    bench::Put("rest_of_startup", t2 - t1);
    bench::Put("first_frame", t3 - t2);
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

// ---- benchmarks ----

void BM_DecodeFloor(benchmark::State& state) {
    Floor f;
    double sum = 0;
    for (auto _ : state) {
        const double t0 = bench::Now();
        f = DecodeAll();
        sum += bench::Now() - t0;
    }
    if (!f.ok) return state.SkipWithError("an embedded picture or sound did not decode");
    floorSeconds = sum / static_cast<double>(state.iterations());
    floorSizes = f;
    state.counters["pictures"] = f.pictures;
    state.counters["sounds"] = f.sounds;
    state.counters["pictures_MiB"] = MiB(f.pictureBytes);
    state.counters["sounds_MiB"] = MiB(f.soundBytes);
}
BENCHMARK(BM_DecodeFloor)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_StartUp(benchmark::State& state) {
    std::string error;
    bench::Results sum;
    for (auto _ : state) {
        bench::Results r = bench::RunChild("startup", error);
        if (!error.empty()) return state.SkipWithError(error.c_str());
        state.SetIterationTime(r["startup"]);
        for (const auto& [k, v] : r) sum[k] += v;
    }
    const double its = static_cast<double>(state.iterations());
    state.counters["objects"] = sum["objects"] / its;
    state.counters["game_startup_ms"] = sum["game_startup"] / its * 1e3;
    state.counters["rest_ms"] = sum["rest_of_startup"] / its * 1e3;
    state.counters["first_frame_ms"] = sum["first_frame"] / its * 1e3;
    state.counters["floor_ms"] = FloorSeconds() * 1e3;
    state.counters["x_floor"] = sum["startup"] / its / FloorSeconds();
}
BENCHMARK(BM_StartUp)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Resident memory after start-up (time: the start-up of that run).
void BM_ResidentMemory(benchmark::State& state) {
    std::string error;
    bench::Results r;
    for (auto _ : state) {
        r = bench::RunChild("startup", error);
        if (!error.empty()) return state.SkipWithError(error.c_str());
        state.SetIterationTime(r["startup"]);
    }
    FloorSeconds();  // fills the decoded sizes when the floor did not run first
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
        if (argc >= 3 && std::string(argv[2]) == "startup") return StartupChild();
        std::fprintf(stderr, "bench: unknown child mode\n");
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
