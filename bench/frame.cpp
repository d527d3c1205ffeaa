// Frame cost on the built-in level: the world pass of a frame without drawing, averaged over the
// first 3,600 frames of the playthrough route, and whole frames with drawing (captured, so the
// headless back end rasterises them) at the opening position and at the middle of the world.
//
//   bench_frame [--benchmark_filter=...]
//
// Every measurement runs in a fresh child process (see child.h); the figures are the child's own.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/replay.h"

namespace {

constexpr int kRouteFrames = 3600;

// ---- children ----

// "route mirror|shell N": the first N frames of the route, played from the start as tamsket-sim
// --play --input route.txt plays it; mirror times game->run() alone,
// shell times the whole frame loop pass.
int RouteChild(bool mirror, int frames) {
    bench::StartGame();
    bench::Play();
    return bench::PlayFrames(mirror, frames, true);
}

// "drawn opening|middle K": K captured frames of the running game, after one captured frame to
// warm up. At the opening the view is where the level puts it; in the middle the view is held on
// the middle of the world (the middle of the models' positions) before every frame.
int DrawnChild(bool middle, int frames) {
    bench::StartGame();
    bench::Play();
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    for (const auto& m : *game) {
        x0 = std::min(x0, double(m->x)), x1 = std::max(x1, double(m->x));
        y0 = std::min(y0, double(m->y)), y1 = std::max(y1, double(m->y));
    }
    double sum = 0, worst = 0, viewX = 0, viewY = 0;
    int seen = 0;
    for (int i = 0; i <= frames; ++i) {
        if (middle) {
            game->camera->x = static_cast<float>((x0 + x1) / 2 - game->camera->w / 2.0);
            game->camera->y = static_cast<float>((y0 + y1) / 2 - game->camera->h / 2.0);
        }
        seen = 0;
        for (const auto& m : *game) seen += game->camera->sees(*m);
        viewX = game->camera->x, viewY = game->camera->y;
        plat::CaptureNextFrame();
        const double t0 = bench::Now();
        if (!shell::Frame()) return 4;
        const double t = bench::Now() - t0;
        if (!plat::FrameCaptured()) return 5;
        if (i == 0) continue;
        sum += t;
        worst = std::max(worst, t);
    }
    bench::Put("drawn_mean", sum / frames);
    bench::Put("drawn_max", worst);
    bench::Put("models_in_view", seen);
    bench::Put("camera_x", viewX);  // the view the last timed frame drew
    bench::Put("camera_y", viewY);
    return 0;
}

int ChildMain(int argc, char** argv) {
    const std::string mode = argv[0];
    const std::string kind = argc > 1 ? argv[1] : "";
    const int n = argc > 2 ? std::atoi(argv[2]) : 0;
    if (mode == "route" && n > 0) return RouteChild(kind == "mirror", n);
    if (mode == "drawn" && n > 0) return DrawnChild(kind == "middle", n);
    std::fprintf(stderr, "bench: unknown child mode\n");
    return 2;
}

// ---- benchmarks ----

// Mean world pass per frame over the route. Time = mean game->run() per frame.
void BM_WorldPass(benchmark::State& state) {
    std::string error;
    const std::string n = std::to_string(kRouteFrames);
    // Once: the real frame loop, to check that the mirrored replay ends in the same place.
    bench::Results ref = bench::RunChild("route shell " + n, error);
    double runSum = 0, frameSum = 0, worst = 0, worstFrame = 0;
    bench::Results r;
    for (auto _ : state) {
        r = bench::RunChild("route mirror " + n, error);
        if (!error.empty()) break;
        state.SetIterationTime(r["run_mean"]);
        runSum += r["run_mean"];
        frameSum += r["frame_mean"];
        if (r["run_max"] > worst) worst = r["run_max"], worstFrame = r["run_max_frame"];
    }
    if (!error.empty()) return state.SkipWithError(error.c_str());
    for (const char* key : {"frames", "player_x", "player_y", "player_state", "objects", "paused", "rand_draws"})
        if (r[key] != ref[key]) return state.SkipWithError((std::string("mirrored replay differs in ") + key).c_str());
    const double its = static_cast<double>(state.iterations());
    state.counters["frames"] = r["frames"];
    state.counters["objects"] = r["objects"];
    state.counters["run_us"] = runSum / its * 1e6;
    state.counters["run_max_us"] = worst * 1e6;
    state.counters["run_max_frame"] = worstFrame;
    state.counters["share_of_frame_pct"] = runSum / its / bench::kFrameSeconds * 100;
    state.counters["whole_frame_us"] = frameSum / its * 1e6;
    state.counters["shell_frame_us"] = ref["frame_mean"] * 1e6;
}
BENCHMARK(BM_WorldPass)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

// Mean captured frame (Cls, world, drawing rasterised, menu, flip, audio mix).
void BM_DrawnFrame(benchmark::State& state, bool middle) {
    std::string error;
    constexpr int kFrames = 30;
    double sum = 0, worst = 0;
    bench::Results r;
    for (auto _ : state) {
        r = bench::RunChild(std::string("drawn ") + (middle ? "middle " : "opening ") + std::to_string(kFrames), error);
        if (!error.empty()) return state.SkipWithError(error.c_str());
        state.SetIterationTime(r["drawn_mean"]);
        sum += r["drawn_mean"];
        worst = std::max(worst, r["drawn_max"]);
    }
    state.counters["drawn_ms"] = sum / static_cast<double>(state.iterations()) * 1e3;
    state.counters["drawn_max_ms"] = worst * 1e3;
    state.counters["models_in_view"] = r["models_in_view"];
    state.counters["camera_x"] = r["camera_x"];
    state.counters["camera_y"] = r["camera_y"];
}
BENCHMARK_CAPTURE(BM_DrawnFrame, opening, false)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawnFrame, middle, true)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--child") return ChildMain(argc - 2, argv + 2);
    return bench::RunBenchmarks(argc, argv);
}
