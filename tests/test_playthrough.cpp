// The built-in level can be played from the owl to "the end" with the arrows and space alone,
// by a person: the route still completes when every key event comes a few frames early or late.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support.h"

namespace {

const char kFrames[] = "12700";  // the route ends near frame 12600

struct Event {
    int frame;
    std::string rest;  // "down left", "press space", ...
};

std::vector<Event> routeEvents() {
    std::ifstream f(testing_support::Source("tools/level/route.txt"));
    std::vector<Event> out;
    std::string line;
    while (std::getline(f, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        Event e;
        s >> e.frame;
        std::getline(s >> std::ws, e.rest);
        out.push_back(e);
    }
    return out;
}

// Writes the route with every event moved by -3..+3 frames (seed 0: unmoved) and plays it.
testing_support::RunResult play(const std::vector<Event>& events, unsigned seed) {
    std::mt19937 rnd(seed);
    std::uniform_int_distribution<int> shift(-3, 3);
    const auto path = std::filesystem::temp_directory_path() /
                      ("tamsket_route_" + std::to_string(getpid()) + "_" + std::to_string(seed) + ".txt");
    {
        std::ofstream out(path);
        for (const auto& e : events) out << std::max(0, e.frame + (seed ? shift(rnd) : 0)) << ' ' << e.rest << '\n';
    }
    auto r = testing_support::Run(testing_support::SimBinary(),
                                  {"--play", "--input", path.string(), "--frames", kFrames});
    std::filesystem::remove(path);
    return r;
}

}  // namespace

TEST(Playthrough, RouteUsesOnlyTheArrowsAndSpace) {
    auto events = routeEvents();
    ASSERT_GT(events.size(), 50u);
    for (const auto& e : events) {
        EXPECT_TRUE(e.rest == "down left" || e.rest == "up left" || e.rest == "down right" ||
                    e.rest == "up right" || e.rest == "press space")
            << e.frame << " " << e.rest;
    }
}

TEST(Playthrough, CompletesOnTimeAndWithAPersonsTiming) {
    auto events = routeEvents();
    ASSERT_FALSE(events.empty());
    const std::vector<unsigned> seeds = {0, 11, 23, 37, 41, 59, 73, 89};
    std::vector<std::future<testing_support::RunResult>> runs;
    for (unsigned s : seeds) runs.push_back(std::async(std::launch::async, play, events, s));
    for (std::size_t i = 0; i < seeds.size(); i++) {
        auto r = runs[i].get();
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("complete=1"), std::string::npos)
            << "seed " << seeds[i] << (seeds[i] ? " (jittered)" : " (as written)") << ":\n"
            << r.out.substr(0, r.out.find("message") == std::string::npos ? r.out.size() : r.out.find("message"));
    }
}
