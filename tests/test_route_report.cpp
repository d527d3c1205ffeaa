// The built-in route leaves the world exactly as recorded: tamsket-sim's full report (the player,
// the game's flags, the message lines and every object with its position, heading, state, size and
// solidity, in list order) at points along the route and after it. The recordings were made before
// the world pass was made faster, so any change in what the frame loop computes shows here.
//
// To record them again after a change that is meant to alter the world:
//   TAMSKET_RECORD_ROUTE=1 ./build/test_route_report
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support.h"

namespace {

// Along the route: the opening walk, the owl gone, mid-level, the ending, and past "the end".
const std::vector<int> kFrames = {1500, 4000, 7000, 10000, 12700};

std::string recordingPath(int frame) {
    return testing_support::Source("tests/fixtures/route/report_" + std::to_string(frame) + ".txt");
}

testing_support::RunResult reportAt(int frame) {
    return testing_support::Run(testing_support::SimBinary(),
                                {"--play", "--input", testing_support::Source("tools/level/route.txt"), "--frames",
                                 std::to_string(frame), "--dump"});
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream s(text);
    for (std::string line; std::getline(s, line);) out.push_back(line);
    return out;
}

}  // namespace

TEST(RouteReport, MatchesTheRecordingAlongTheRoute) {
    const bool record = std::getenv("TAMSKET_RECORD_ROUTE") != nullptr;
    std::vector<std::future<testing_support::RunResult>> runs;
    for (int f : kFrames) runs.push_back(std::async(std::launch::async, reportAt, f));
    for (std::size_t i = 0; i < kFrames.size(); i++) {
        const auto r = runs[i].get();
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string path = recordingPath(kFrames[i]);
        if (record) {
            std::ofstream(path, std::ios::binary) << r.out;
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << "no recording " << path;
        const std::string want((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto got = lines(r.out), expected = lines(want);
        // An object dump has thousands of lines: name the first that differs, not all of them.
        std::size_t n = 0;
        while (n < got.size() && n < expected.size() && got[n] == expected[n]) ++n;
        EXPECT_TRUE(n == got.size() && n == expected.size())
            << "frame " << kFrames[i] << ", report line " << n + 1
            << ":\n  recorded: " << (n < expected.size() ? expected[n] : "(end)")
            << "\n  now:      " << (n < got.size() ? got[n] : "(end)");
    }
}
