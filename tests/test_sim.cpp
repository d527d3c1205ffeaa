// tamsket-sim's command line: the contract scripts rely on.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support.h"

using testing_support::SimBinary;

// Runs the simulator as a separate process and judges it by exit code and its two output streams:
// 0 with a report for a good run, 2 with a message on the error stream for bad arguments or a bad
// input script.
TEST(Sim, RunsFramesAndReports) {
    auto r = testing_support::Run(SimBinary(), {"--frames", "3"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("frame 3\n", 0), 0u) << r.out;
}

TEST(Sim, BadArgumentsExitWithTwo) {
    std::vector<std::vector<std::string>> bad = {
        {"--input", "missing.txt"}, {"--frames"}, {"--frames", "x"}, {"--frames", "-1"}, {"--time", "25:00:00"},
        {"--shot", "3"},          {"--bogus"},  {"notalevel"},
    };
    for (const auto& args : bad) {
        auto r = testing_support::Run(SimBinary(), args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_FALSE(r.err.empty()) << args[0];
        EXPECT_TRUE(r.out.empty()) << args[0];
    }
}

TEST(Sim, BadInputScriptLineExitsWithTwo) {
    std::string path = testing_support::TempPath("bad_input.txt");
    for (const char* text : {"5 jump space\n", "x down left\n", "3 down up\n", "4 mouse 1\n", "2 click now\n"}) {
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::fputs(text, f);
        std::fclose(f);
        auto r = testing_support::Run(SimBinary(), {"--input", path, "--frames", "1"});
        EXPECT_EQ(r.exitCode, 2) << text;
        EXPECT_NE(r.err.find("line 1"), std::string::npos) << r.err;
    }
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fputs("# a comment\n1 down right  # hold\n\n2 press space\n3 mouse 10 20\n4 click\n6 up right\n", f);
    std::fclose(f);
    // Seven frames, so that the last event, on frame 6, falls within the run. The script also
    // covers a comment line, a trailing comment and a blank line.
    auto r = testing_support::Run(SimBinary(), {"--input", path, "--frames", "7"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::remove(path.c_str());
}
