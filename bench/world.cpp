// The world pass and loading as the world grows: the built-in level once, twice, four and eight
// times side by side (worlds.h says how the copies are made), and crowds of 30,000 pressure plates
// and 30,000 pushable boxes.
//
//   bench_world [--benchmark_filter=...]
//
// Every measurement runs in a fresh child process (see child.h); the figures are the child's own.
// The children can be run by hand, for a profile or with fewer frames:
//   bench_world --child pass LEVEL FRAMES route|still
//   bench_world --child load LEVEL REPEATS [REFERENCE]
// The level files are written to $TMPDIR/tamsket_bench_levels by the benchmarks, or by
//   bench_world --write-levels
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "bench/replay.h"
#include "bench/worlds.h"

namespace {

constexpr int kScaledFrames = 3600;  // the first minute of the route, as bench_frame plays it
constexpr int kCrowdFrames = 120;

// ---- children ----

// "pass LEVEL FRAMES route|still": the level started as tamsket-sim starts it, unpaused, and
// FRAMES frames of it with game->run() timed alone; with "route" the route's events are played
// (in a scaled level the route walks through copy 0, as in the built-in level).
int PassChild(const std::string& level, int frames, bool route) {
    bench::UseHeadless();
    shell::StartUp({level});
    if (level.find("scaled") != std::string::npos) bench::ShiftCopyBounds();
    bench::Play();
    return bench::PlayFrames(true, frames, route);
}

// "load LEVEL REPEATS [REFERENCE]": after the start-up (on the built-in level), a new game made
// current and LEVEL loaded into it, REPEATS times; only Load is timed. With a REFERENCE level, it
// is loaded in turn with LEVEL (ref_min, ref_mean), so that the two meet the same machine.
int LoadChild(const std::string& level, int repeats, const std::string& reference) {
    bench::StartGame();
    struct Times {
        double sum = 0, best = 1e30;
    } times, ref;
    auto load = [](const std::string& path, Times& t) {
        game = std::make_shared<Tgame>();
        const double t0 = bench::Now();
        game->Load(path);
        const double took = bench::Now() - t0;
        t.sum += took;
        t.best = std::min(t.best, took);
    };
    for (int i = 0; i < repeats; ++i) {
        if (!reference.empty()) load(reference, ref);
        load(level, times);
    }
    bench::Put("load_mean", times.sum / repeats);
    bench::Put("load_min", times.best);
    if (!reference.empty()) {
        bench::Put("ref_mean", ref.sum / repeats);
        bench::Put("ref_min", ref.best);
    }
    bench::Put("objects", static_cast<double>(game->Count()));
    bench::Put("messages", static_cast<double>(game->output->Count()));
    return 0;
}

int ChildMain(int argc, char** argv) {
    const std::string mode = argv[0];
    const std::string level = argc > 1 ? argv[1] : "";
    const int n = argc > 2 ? std::atoi(argv[2]) : 0;
    const std::string how = argc > 3 ? argv[3] : "";
    if (mode == "pass" && n > 0) return PassChild(level, n, how == "route");
    if (mode == "load" && n > 0) return LoadChild(level, n, how);
    std::fprintf(stderr, "bench: unknown child mode\n");
    return 2;
}

// ---- benchmarks ----

void CountersFromPass(benchmark::State& state, const bench::Results& r, double runSum, double worst,
                      double worstLater) {
    const double its = static_cast<double>(state.iterations());
    state.counters["frames"] = r.at("frames");
    state.counters["objects"] = r.at("objects");
    state.counters["run_us"] = runSum / its * 1e6;
    state.counters["run_max_us"] = worst * 1e6;
    state.counters["run_max_after_first_us"] = worstLater * 1e6;
    state.counters["frames_over_16ms"] = r.at("run_over_frame");  // in the last child
    state.counters["share_of_frame_pct"] = runSum / its / bench::kFrameSeconds * 100;
    state.counters["player_x"] = r.at("player_x");
    state.counters["player_y"] = r.at("player_y");
}

// Returns the last child's results (empty after an error).
bench::Results PassBenchmark(benchmark::State& state, const std::string& level, int frames, bool route) {
    std::string error;
    double runSum = 0, worst = 0, worstLater = 0;
    bench::Results r;
    for (auto _ : state) {
        r = bench::RunChild("pass '" + level + "' " + std::to_string(frames) + (route ? " route" : " still"), error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return {};
        }
        state.SetIterationTime(r["run_mean"]);
        runSum += r["run_mean"];
        worst = std::max(worst, r["run_max"]);
        worstLater = std::max(worstLater, r["run_max_after_first"]);
    }
    CountersFromPass(state, r, runSum, worst, worstLater);
    return r;
}

// Mean world pass per frame over the first minute of the route, in the level n times over. The
// route plays in copy 0: the player must end where he ends in the built-in level, or the copies
// have reached into the game.
void BM_WorldPassScaled(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    const bench::Results r = PassBenchmark(state, bench::Scaled(copies), kScaledFrames, true);
    if (copies == 1 || r.empty()) return;
    std::string error;
    const std::string frames = std::to_string(kScaledFrames);
    bench::Results alone = bench::RunChild("pass '" + bench::Scaled(1) + "' " + frames + " route", error);
    if (!error.empty()) return state.SkipWithError(error.c_str());
    for (const char* key : {"frames", "player_x", "player_y", "player_state"})
        if (alone[key] != r.at(key))
            return state.SkipWithError((std::string("the copies changed the route's ") + key).c_str());
}
BENCHMARK(BM_WorldPassScaled)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMicrosecond);

// Mean world pass per frame of the 30,000 plates or boxes standing still.
void BM_WorldPassPlates(benchmark::State& state) { PassBenchmark(state, bench::Plates(), kCrowdFrames, false); }
void BM_WorldPassBoxes(benchmark::State& state) { PassBenchmark(state, bench::Boxes(), kCrowdFrames, false); }
BENCHMARK(BM_WorldPassPlates)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldPassBoxes)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Loading the level n times over into a fresh game (Load alone, the best of 10 in each child: a
// load takes milliseconds, and on a shared machine single ones vary by half). The built-in level
// is loaded in turn with it, and `ratio` is the level's time over the built-in level's.
void BM_LoadScaled(benchmark::State& state) {
    std::string error;
    const std::string level = bench::Scaled(static_cast<int>(state.range(0)));
    const std::string reference = bench::Scaled(1);
    double sum = 0, best = 1e30, refSum = 0, ratioSum = 0;
    bench::Results r;
    for (auto _ : state) {
        r = bench::RunChild("load '" + level + "' 10 '" + reference + "'", error);
        if (!error.empty()) return state.SkipWithError(error.c_str());
        state.SetIterationTime(r["load_min"]);
        sum += r["load_min"];
        best = std::min(best, r["load_min"]);
        refSum += r["ref_min"];
        ratioSum += r["load_min"] / r["ref_min"];
    }
    const double its = static_cast<double>(state.iterations());
    state.counters["load_ms"] = sum / its * 1e3;
    state.counters["load_best_ms"] = best * 1e3;
    state.counters["builtin_ms"] = refSum / its * 1e3;
    state.counters["ratio"] = ratioSum / its;
    state.counters["objects"] = r["objects"];
    state.counters["messages"] = r["messages"];
}
BENCHMARK(BM_LoadScaled)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--child") return ChildMain(argc - 2, argv + 2);
    if (argc >= 2 && std::string(argv[1]) == "--write-levels") {
        for (int n : {1, 2, 4, 8}) std::printf("%s\n", bench::Scaled(n).c_str());
        std::printf("%s\n%s\n", bench::Plates().c_str(), bench::Boxes().c_str());
        return 0;
    }
    return bench::RunBenchmarks(argc, argv);
}
