// Frames of worlds that a level of a few hundred bytes can build to stop the game: models piled on
// one spot, many models removed or unhooked in one frame, many owls or shovels looking for their
// kind, and lifts that set off a full cascade of hooks in every frame.
//
//   bench_crowds [--benchmark_filter=...]
//
// Each world is a level file written by the child itself; the child starts the game on it as
// tamsket-sim does, unpauses it and times game->run() of every frame (see replay.h). Children can
// be run by hand, for a profile or with fewer frames:
//   bench_crowds --child WORLD N FRAMES
//   bench_crowds --write WORLD N          (prints the level's path)
// WORLD is one of pile-pushbox, pile-plate, pile-lever, remove, rehook, rehook-walls, owls, shovels,
// lifts; N is the size of the crowd.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/replay.h"

namespace {

// ---- the worlds, as level text ----

std::string N(long n) { return std::to_string(n); }

// The hooks that a removed or re-hooked box makes, behind `walls` walls, on a lift that stops in
// the first frame (one step above its upper bound).
std::string Unhooked(long boxes, long walls, bool twice) {
    return "for i=1," + N(walls) + " do put(\"wall1\",i%6000,1) end l=put(\"lift\",100,1) set(l,1) for i=1," +
           N(boxes) + " do b=put(\"boxs\",10,10) hook(b,l,0,0,0)" + (twice ? " hook(b,l,0,1,5)" : "") + " end";
}

// The level text of WORLD with a crowd of n, or "" for an unknown world.
std::string Level(const std::string& world, long n) {
    const std::string pile = "pile-";
    if (world.rfind(pile, 0) == 0)
        return "g=put(\"ground\",400,600) for i=1," + N(n) + " do put(\"" + world.substr(pile.size()) +
               "\",400,500) end";
    // 100,000 boxes behind 140,000 walls removed in the first frame, for n = 100,000.
    if (world == "remove") return Unhooked(n, n * 14 / 10, false);
    if (world == "rehook") return Unhooked(n, 0, true);
    if (world == "rehook-walls") return Unhooked(n, 2 * n, true);
    // Owls over one cheese: every owl looks for cheeses in each of its updates.
    if (world == "owls") return "c=put(\"cheese\",400,500) for i=1," + N(n) + " do put(\"owl\",400,100) end";
    // Shovels lowered by one lever at load: every moving shovel looks for carts in each update.
    if (world == "shovels")
        return "v=put(\"lever\",0,0) for i=1," + N(n) + " do hook(put(\"shovel\",400,100),v,1,4,6000) end set(v,1)";
    // Lifts that stop in every frame and raise themselves again, each stop setting off 40 boxes
    // hooked twice each to the one before: a cascade of 2^40 reactions, cut at its bound.
    if (world == "lifts")
        return "for k=1," + N(n) +
               " do l=put(\"lift\",100,1) set(l,1) hook(l,l,0,5,0) p=l for i=1,40 do b=put(\"boxs\",10,10) "
               "hook(b,p,i==1 and 0 or 1,1,1) hook(b,p,i==1 and 0 or 1,1,1) p=b end end";
    return "";
}

std::string Write(const std::string& world, long n) {
    const std::string text = Level(world, n);
    if (text.empty()) return "";
    const auto dir = std::filesystem::temp_directory_path() / "tamsket_bench_levels";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / ("crowd_" + world + "_" + N(n) + ".level")).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

// ---- child ----

// "WORLD N FRAMES": the game started on the world and FRAMES frames of it played.
int CrowdChild(const std::string& world, long n, int frames) {
    const std::string path = Write(world, n);
    if (path.empty()) {
        std::fprintf(stderr, "bench: unknown world %s\n", world.c_str());
        return 2;
    }
    bench::UseHeadless();
    const double t0 = bench::Now();
    shell::StartUp({path});
    bench::Put("startup_s", bench::Now() - t0);
    bench::Play();
    const int status = bench::PlayFrames(true, frames, false);
    bench::Put("messages", static_cast<double>(game->output->Count()));
    return status;
}

// ---- benchmarks ----

void BM_Crowd(benchmark::State& state, const char* world, long n, int frames) {
    std::string error;
    bench::Results r;
    for (auto _ : state) {
        r = bench::RunChild(std::string(world) + " " + N(n) + " " + std::to_string(frames), error);
        if (!error.empty()) return state.SkipWithError(error.c_str());
        state.SetIterationTime(r["run_max"]);
    }
    state.counters["frames"] = r["frames"];
    state.counters["objects"] = r["objects"];
    state.counters["frame_mean_ms"] = r["run_mean"] * 1e3;
    state.counters["frame_max_ms"] = r["run_max"] * 1e3;
    state.counters["slowest_frame"] = r["run_max_frame"];
    state.counters["frames_over_16ms"] = r["run_over_frame"];
    state.counters["messages"] = r["messages"];
}

// The time given to Google Benchmark is the slowest frame of the run.
#define CROWD(name, world, n, frames)                                                         \
    BENCHMARK_CAPTURE(BM_Crowd, name, world, n, frames)                                       \
        ->UseManualTime()                                                                     \
        ->Iterations(1)                                                                       \
        ->Unit(benchmark::kMillisecond)

// The piles: the boxes fall through the ground to the world's floor within 120 frames.
CROWD(pushboxes_2000, "pile-pushbox", 2'000, 240);
CROWD(pushboxes_10000, "pile-pushbox", 10'000, 240);
CROWD(pushboxes_20000, "pile-pushbox", 20'000, 240);
CROWD(pushboxes_100000, "pile-pushbox", 100'000, 60);
CROWD(plates_20000, "pile-plate", 20'000, 120);
CROWD(levers_20000, "pile-lever", 20'000, 120);
// 100,000 boxes behind 140,000 walls removed in the first frame.
CROWD(remove_100000, "remove", 100'000, 3);
// Boxes hooked twice (REMOVE, then SETSTATE) to a lift that stops in the first frame.
CROWD(rehook_20000, "rehook", 20'000, 3);
CROWD(rehook_50000_walls_100000, "rehook-walls", 50'000, 3);
CROWD(owls_10000, "owls", 10'000, 120);
CROWD(shovels_10000, "shovels", 10'000, 120);
CROWD(lifts_1, "lifts", 1, 60);
CROWD(lifts_300, "lifts", 300, 20);
CROWD(lifts_2500, "lifts", 2'500, 20);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--child")
        return CrowdChild(argv[2], std::atol(argv[3]), std::atoi(argv[4]));
    if (argc == 4 && std::string(argv[1]) == "--write") {
        const std::string path = Write(argv[2], std::atol(argv[3]));
        if (path.empty()) return 2;
        std::printf("%s\n", path.c_str());
        return 0;
    }
    return bench::RunBenchmarks(argc, argv);
}
