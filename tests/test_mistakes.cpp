// The built-in level forgives: each script in tools/level/mistakes/ is the playthrough with a
// mistake that once lost the level for good, then an ordinary recovery and the rest of the route.
// Its "# @expect" lines show the mistake was really made (read from tamsket-sim's report at that
// frame); after "# @frames" the cheese must be home.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support.h"

namespace {

struct Expect {
    int frame = 0;
    std::string who, field, op;
    long value = 0;
};

struct Case {
    std::string path;
    std::vector<Expect> expects;
    int frames = 0;
};

std::string mistakesDir() { return testing_support::Source("tools/level/mistakes"); }

std::vector<std::string> caseNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(mistakesDir()))
        if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

Case readCase(const std::string& name) {
    Case c;
    c.path = mistakesDir() + "/" + name + ".txt";
    std::ifstream f(c.path);
    for (std::string line; std::getline(f, line);) {
        std::istringstream s(line);
        std::string hash, tag;
        s >> hash >> tag;
        if (hash != "#") continue;
        if (tag == "@frames") s >> c.frames;
        if (tag == "@expect") {
            Expect e;
            s >> e.frame >> e.who >> e.field >> e.op >> e.value;
            c.expects.push_back(e);
        }
    }
    return c;
}

// The report line that WHO names: "player", "game" or an object's id.
std::string reportLine(const std::string& report, const std::string& who) {
    const std::string prefix = who == "player" ? "player " : who == "game" ? "game " : "object id=" + who + " ";
    std::istringstream s(report);
    for (std::string line; std::getline(s, line);)
        if (line.rfind(prefix, 0) == 0) return line;
    return "";
}

// The value of " FIELD=" on a report line, or false when it is not there.
bool field(const std::string& line, const std::string& name, long& value) {
    const auto at = line.find(" " + name + "=");
    if (at == std::string::npos) return false;
    value = std::stol(line.substr(at + name.size() + 2));
    return true;
}

testing_support::RunResult playTo(const Case& c, int frame) {
    return testing_support::Run(testing_support::SimBinary(),
                                {"--play", "--input", c.path, "--frames", std::to_string(frame), "--dump"});
}

class Mistake : public testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(Mistake, IsMadeThenUndoneAndTheCheeseGetsHome) {
    const Case c = readCase(GetParam());
    ASSERT_FALSE(c.expects.empty()) << c.path << ": nothing shows the mistake was made";
    ASSERT_GT(c.frames, 0) << c.path << ": no @frames line";

    std::map<int, std::future<testing_support::RunResult>> runs;
    for (const auto& e : c.expects)
        if (!runs.count(e.frame)) runs.emplace(e.frame, std::async(std::launch::async, playTo, c, e.frame));
    auto last = std::async(std::launch::async, playTo, c, c.frames);

    std::map<int, testing_support::RunResult> reports;
    for (auto& [frame, run] : runs) reports.emplace(frame, run.get());
    for (const auto& e : c.expects) {
        const auto& r = reports.at(e.frame);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string line = reportLine(r.out, e.who);
        long v = 0;
        ASSERT_TRUE(field(line, e.field, v)) << "frame " << e.frame << ": no " << e.who << " " << e.field;
        const bool holds = e.op == "=" ? v == e.value : e.op == "<" ? v < e.value : v > e.value;
        EXPECT_TRUE(holds) << "after frame " << e.frame << ": " << e.who << " " << e.field << " is " << v
                           << ", not " << e.op << " " << e.value << "\n  " << line;
    }
    const auto end = last.get();
    ASSERT_EQ(end.exitCode, 0) << end.err;
    long complete = 0;
    ASSERT_TRUE(field(reportLine(end.out, "game"), "complete", complete));
    EXPECT_EQ(complete, 1) << "after frame " << c.frames << " the cheese is not home\n"
                           << reportLine(end.out, "player");
}

INSTANTIATE_TEST_SUITE_P(BuiltInLevel, Mistake, testing::ValuesIn(caseNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });
