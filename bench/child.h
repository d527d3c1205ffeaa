#pragma once
// What the benchmarks share. The game starts once per process (its start-up guards against a second
// run), so every measurement that needs a started game runs in a fresh child process: the benchmark
// executable runs itself again as "<exe> --child MODE ...", the child prints "key=value" lines, and
// the parent hands the child's own timings to Google Benchmark as manual time.
//
// The level and the route can be swapped for others through the environment:
//   TAMSKET_BENCH_LEVEL  a level file (default: the built-in level)
//   TAMSKET_BENCH_ROUTE  an input script (default: tools/level/route.txt of the source tree)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "menu.h"
#include "platform/platform.h"
#include "shell.h"
#include "tamsket/game.h"
#include "tamsket/sounds.h"
#include "tools/sim/input_script.h"

namespace bench {

using Results = std::map<std::string, double>;

inline constexpr double kFrameSeconds = 1.0 / 60;  // one frame of the game's 60 a second

inline double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// ---- parent side ----

// The middle value (the upper one of the two middle values of an even count); 0 for none.
inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Google Benchmark's usual main, for a parent that has handled its child modes.
inline int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Runs this executable with "--child ARGS" and parses its "key=value" lines. Sets `error` when the
// child fails or prints no result.
inline Results RunChild(const std::string& args, std::string& error) {
    Results r;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string cmd = "'" + self + "' --child " + args;
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        error = "cannot start " + cmd;
        return r;
    }
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        std::string s(line);
        auto eq = s.find('=');
        if (eq != std::string::npos) r[s.substr(0, eq)] = std::strtod(s.c_str() + eq + 1, nullptr);
    }
    int status = pclose(p);
    if (status != 0 || r.empty()) error = "child \"" + args + "\" failed (status " + std::to_string(status) + ")";
    return r;
}

// ---- child side ----

inline void Put(const char* key, double v) { std::printf("%s=%.9g\n", key, v); }

// The command-line arguments the game gets: the level of TAMSKET_BENCH_LEVEL, or none (built-in).
inline std::vector<std::string> LevelArgs() {
    const char* level = std::getenv("TAMSKET_BENCH_LEVEL");
    if (level && *level) return {level};
    return {};
}

inline std::string RoutePath() {
    const char* route = std::getenv("TAMSKET_BENCH_ROUTE");
    if (route && *route) return route;
    return std::string(TAMSKET_SOURCE_DIR) + "/tools/level/route.txt";
}

// The route's events; exits the child when the script cannot be read.
inline std::vector<sim::InputEvent> LoadRoute() {
    std::vector<std::uint8_t> bytes;
    std::vector<sim::InputEvent> events;
    std::string error;
    if (!plat::LoadBytes(RoutePath(), bytes)) {
        std::fprintf(stderr, "bench: cannot read the route %s\n", RoutePath().c_str());
        std::exit(3);
    }
    if (!sim::ParseInputScript(std::string(bytes.begin(), bytes.end()), events, error)) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        std::exit(3);
    }
    return events;
}

// What tamsket-sim sets before the start-up: the headless back end, the clock at noon.
inline void UseHeadless() {
    plat::SetBackend(plat::Backend::Headless);
    plat::SetDrivenTime(12 * 3600);
}

// The start-up of tamsket-sim.
inline void StartGame() {
    UseHeadless();
    shell::StartUp(LevelArgs());
}

// One pass of shell::Frame, step for step, so that a benchmark can time a part of it: game->run()
// is timed into `runSeconds`, and `sync` goes to Flip (0 leaves the pacing to the caller).
inline bool LoopPass(int sync, double& runSeconds) {
    using namespace plat;
    if (AppTerminate()) return false;
    Cls();
    if (KeyHit(KEY_ESCAPE)) game->pause();
    if (game->over) return false;
    soundtrack->play();
    const double t0 = Now();
    game->run();
    runSeconds = Now() - t0;
    if (game->paused) menu->show();
    Flip(sync);
    if (Headless()) MixAudio(kMixRate / 60);
    return true;
}

// The last frame the route has an event for.
inline int RouteLength(const std::vector<sim::InputEvent>& events) {
    int last = 0;
    for (const sim::InputEvent& e : events) last = std::max(last, e.frame);
    return last;
}

// Unpaused, as "Play Game" (and tamsket-sim --play, which the route is written for) leaves it.
inline void Play() {
    if (game->paused) game->pause();
}

// Resident memory of this process, in bytes: total, anonymous and file-backed (from /proc/self/status).
struct Resident {
    double total = 0, anon = 0, file = 0, peak = 0;
};
inline Resident ResidentNow() {
    Resident r;
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return r;
    char line[256];
    auto field = [&](const char* name, double& out) {
        std::size_t n = std::char_traits<char>::length(name);
        if (std::strncmp(line, name, n) == 0) out = std::strtod(line + n, nullptr) * 1024;
    };
    while (std::fgets(line, sizeof line, f)) {
        field("VmRSS:", r.total);
        field("RssAnon:", r.anon);
        field("RssFile:", r.file);
        field("VmHWM:", r.peak);
    }
    std::fclose(f);
    return r;
}

}  // namespace bench
