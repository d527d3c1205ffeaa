// Loading a level into a fresh game: the built-in level, and two large levels of the kind a level
// maker might write (a loop of 200,000 puts; a loop of 50 million steps). Everything but the
// level's own work (the game unit's start-up, the display) is done once, before the timing.
//
//   bench_level_load [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include "bench/child.h"
#include "bench/worlds.h"

namespace {

void StartOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    bench::UseHeadless();
    game_startup();
    plat::Graphics(GAMEWIDTH, GAMEHEIGHT, 0, 60, 0);
}

void Load(benchmark::State& state, const std::string& path) {
    StartOnce();
    std::size_t objects = 0, messages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.reset();
        game = std::make_shared<Tgame>();
        state.ResumeTiming();
        game->Load(path);
        objects = game->Count();
        messages = game->output->Count();
    }
    game.reset();
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["messages"] = static_cast<double>(messages);
}

void BM_LoadBuiltIn(benchmark::State& state) { Load(state, "incbin::fun.level"); }
BENCHMARK(BM_LoadBuiltIn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoadPutLoop(benchmark::State& state) {
    Load(state, bench::WriteLevel("puts", "for i=1,200000 do put(\"wall1\",i%6000,(i*7)%6000) end"));
}
BENCHMARK(BM_LoadPutLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadLongLoop(benchmark::State& state) {
    Load(state, bench::WriteLevel("loop", "n=0 for i=1,50000000 do n=n+1 end"));
}
BENCHMARK(BM_LoadLongLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
