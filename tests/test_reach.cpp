// tamsket-reach on small levels: a pit that nothing leads out of is named, and a pit with steps,
// a spring or a written way out passes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support.h"

using testing_support::ReachBinary;
using testing_support::Source;

namespace {

// The route of the small levels stands him still at frame 120, marked "start".
const std::string kRoute = Source("tests/levels/reach_route.txt");

struct Case {
    const char* level;
    const char* ways;  // a folder under tests/levels, or ""
    int exitCode;
    std::vector<const char*> lines;  // each must stand in the output, whole lines
};

std::vector<std::string> Args(const Case& c) {
    std::vector<std::string> args = {Source(std::string("tests/levels/") + c.level), "--route", kRoute, "--verbose"};
    if (*c.ways) args.insert(args.end(), {"--ways", Source(std::string("tests/levels/") + c.ways)});
    return args;
}

bool HasLine(const std::string& out, const std::string& line) {
    return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
}

void Write(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr) << path;
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

}  // namespace

TEST(Reach, NamesWhatHasNoWayBack) {
    const Case cases[] = {
        // The floor's hole drops him into a closed pit 412 px deep; over the hole he can jump.
        {"reach_pit.level", "", 1,
         {"checkpoint start frame 120: 3 places reached, 2 with a way back", "  no way back from x 420..580 top 900 (floor2 15)"}},
        // Steps up the pit, one-way: each is jumped through from below.
        {"reach_steps.level", "", 0, {"checkpoint start frame 120: 7 places reached, 7 with a way back"}},
        // A pit 212 px deep, out of a jump's reach; a spring on its floor throws him out.
        {"reach_spring.level", "", 0, {"checkpoint start frame 120: 3 places reached, 3 with a way back"}},
        // The way out is the lift, which its lever sends up: no single move finds it...
        {"reach_lift.level", "", 1,
         {"checkpoint start frame 120: 3 places reached, 1 with a way back", "  no way back from x 420..720 top 839 (lift 18)",
          "  no way back from x 728..772 top 819 (lever 19)"}},
        // ...the written ways do, and a move onto the lift's far end leads to one of them.
        {"reach_lift.level", "reach_lift_ways", 0, {"checkpoint start frame 120: 3 places reached, 3 with a way back"}},
        // A room closed on every side by walls that never move, a short jump away: no flight gets
        // in, so it is not reached and needs no way back.
        {"reach_room.level", "", 0, {"checkpoint start frame 120: 1 places reached, 1 with a way back"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.ways);
        auto r = testing_support::Run(ReachBinary(), Args(c), 120);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
        for (const char* line : c.lines) EXPECT_TRUE(HasLine(r.out, line)) << line << "\n" << r.out;
        if (c.exitCode == 0) EXPECT_EQ(r.out.find("no way back"), std::string::npos) << r.out;
    }
}

TEST(Reach, VerboseShowsEachWayBackAsItsMoves) {
    auto r = testing_support::Run(ReachBinary(), Args({"reach_steps.level", "", 0, {}}), 120);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(HasLine(r.out, "  stands on x -12..412 top 488 (floor2 3)")) << r.out;
    // From the pit's floor the last move is always the one from the top step to where he stood.
    const auto from = r.out.find("  way back from x 420..580 top 900 (floor2 15): at x ");
    ASSERT_NE(from, std::string::npos) << r.out;
    const std::string line = r.out.substr(from, r.out.find('\n', from) - from);
    EXPECT_NE(line.find("-> x 524..576 top 580 (step 19); at x "), std::string::npos) << line;
    const std::string end = "-> x -12..412 top 488 (floor2 3)";
    EXPECT_EQ(line.substr(line.size() - end.size()), end) << line;
}

TEST(Reach, WrittenWaysServeTheirCheckpointsOnly) {
    // A route without marks: the checkpoint comes from the command line, with its name.
    const std::string route = testing_support::TempPath("reach_route.txt");
    Write(route, "# nothing pressed\n");
    const std::string dir = testing_support::TempPath("reach_ways");
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    const std::string lever = "1 down right\n20 up right\n22 press space\n26 down right\n32 up right\n240 down left\n340 up left\n";
    const std::string ride = "200 down left\n300 up left\n";
    const struct {
        const char* at;
        int exitCode;
    } cases[] = {{"top", 0}, {"all", 0}, {"elsewhere, other", 1}, {"elsewhere,top", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        Write(dir + "/lever.txt", "# from 650 819\n# at " + std::string(c.at) + "\n" + lever);
        Write(dir + "/ride.txt", "# from 750 799\n# at " + std::string(c.at) + "\n" + ride);
        auto r = testing_support::Run(ReachBinary(),
                     {Source("tests/levels/reach_lift.level"), "--route", route, "--checkpoint", "120:top", "--ways", dir}, 120);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
        EXPECT_EQ(r.out.rfind("checkpoint top frame 120: 3 places reached, ", 0), 0u) << r.out;
    }
    for (const char* f : {"/lever.txt", "/ride.txt"}) std::remove((dir + f).c_str());
    rmdir(dir.c_str());
}

TEST(Reach, BadArgumentsExitWithTwo) {
    const std::string level = Source("tests/levels/reach_pit.level");
    const std::string unmarked = testing_support::TempPath("reach_unmarked.txt");
    Write(unmarked, "10 down left\n");
    const std::string badMark = testing_support::TempPath("reach_badmark.txt");
    Write(badMark, "# @checkpoint soon\n");
    const std::string dir = testing_support::TempPath("reach_badways");
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    Write(dir + "/headless.txt", "1 down left\n");
    const std::vector<std::vector<std::string>> bad = {
        {level},                                                    // no route
        {level, "--route", Source("tests/levels/missing.txt")},     // no such route
        {level, "--route", unmarked},                               // no checkpoint anywhere
        {level, "--route", badMark},                                // a mark without its frame
        {level, "--route", kRoute, "--checkpoint", "x"},            //
        {level, "--route", kRoute, "--checkpoint", "5:"},           //
        {level, "--route", kRoute, "--jobs", "0"},                  //
        {level, "--route", kRoute, "--ways", dir + "/none"},        // no such folder
        {level, "--route", kRoute, "--ways", dir},                  // a way without "# from" and "# at"
        {level, "--route", kRoute, "--bogus"},                      //
    };
    for (const auto& args : bad) {
        auto r = testing_support::Run(ReachBinary(), args, 60);
        EXPECT_EQ(r.exitCode, 2) << args.back() << "\n" << r.out;
        EXPECT_FALSE(r.err.empty()) << args.back();
        EXPECT_TRUE(r.out.empty()) << args.back() << "\n" << r.out;
    }
    std::remove((dir + "/headless.txt").c_str());
    rmdir(dir.c_str());
}
