// The built-in level: the shape of the world it builds and the line format of its file.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tamsket/game.h"
#include "tamsket/kinds/player.h"
#include "tests/support.h"
#include "tests/support_world.h"

namespace {

// Binary mode keeps the CR LF pairs exactly as they stand on disk, which levelLines has to see. A
// file that cannot be opened gives an empty string, and levelLines turns that into a false ok.
std::string levelBytes() {
    std::ifstream f(testing_support::Source("tamsket/fun.level"), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The lines of the file without their CR LF; `ok` is false if any line ends otherwise.
std::vector<std::string> levelLines(bool& ok) {
    std::string bytes = levelBytes();
    std::vector<std::string> lines;
    // The last line is judged here, by the final two bytes; the loop below judges each line at its
    // own LF.
    ok = !bytes.empty() && bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t lf = bytes.find('\n', start);
        if (lf == std::string::npos) {
            ok = false;
            lines.push_back(bytes.substr(start));
            break;
        }
        // The test for lf == start comes first, so an LF at the very start of the file never reads
        // the byte before index 0.
        if (lf == start || bytes[lf - 1] != '\r') ok = false;
        // The length leaves out the CR: for "ab\r\n" at start 0, lf is 3 and 3 - 1 - 0 keeps the
        // two letters.
        lines.push_back(bytes.substr(start, lf > start ? lf - 1 - start : 0));
        start = lf + 1;
    }
    return lines;
}

}  // namespace

// The expected figures are counted from the text of the file, then compared with the world that
// loading produces, so the level can grow without this test being edited.
TEST(BuiltInLevel, BuildsThePlayerFirstThenTheWorldInListOrderWithEveryHook) {
    bool ok = false;
    auto lines = levelLines(ok);
    int puts = 0, hooks = 0;
    for (const auto& l : lines) {
        if (l.find("=put(") != std::string::npos) puts++;
        if (l.rfind("hook(", 0) == 0) hooks++;
    }
    ASSERT_GT(puts, 1);

    testing_support::NewGame();
    game->Load("incbin::fun.level");

    EXPECT_EQ(game->player->id, 1);
    // The player has its own pointer outside the world list, so its put is taken off the count.
    EXPECT_EQ(static_cast<int>(game->Count()), puts - 1);
    // The player took id 1, so the list must run 2, 3, 4 and on without a gap.
    int expected = 2, listeners = 0;
    for (const auto& m : *game) {
        EXPECT_EQ(m->id, expected) << "list position " << expected - 2;
        expected++;
        listeners += static_cast<int>(m->listeners.Count());
    }
    EXPECT_EQ(listeners, hooks);
    // The count is checked before begin() is used, since an empty output has no first line to
    // show.
    EXPECT_EQ(game->output->Count(), 0u) << (game->output->Count() ? game->output->begin()->get()->text : "");
}

TEST(BuiltInLevel, FileKeepsTheLineFormat) {
    bool crlf = false;
    auto lines = levelLines(crlf);
    EXPECT_TRUE(crlf) << "every line, the last included, ends in CR LF";
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "player=put(\"player\",840,4152)");

    std::string bytes = levelBytes();
    // Reading as unsigned char matters: where char is signed, a byte such as 200 would be negative
    // and pass the test.
    for (unsigned char c : bytes) ASSERT_LT(c, 128) << "ASCII only";
    for (const char* banned : {" ", "\t", "--", "local", "get(", "echo("})
        EXPECT_EQ(bytes.find(banned), std::string::npos) << "found " << banned;

    // Group 1 is the whole variable, group 2 its number and group 3 the kind.
    const std::regex putRe(R"re((m([1-9][0-9]*))=put\("([a-z0-9]+)",-?[0-9]+,-?[0-9]+\))re");
    const std::regex setRe(R"re(set\((m[1-9][0-9]*),-?[0-9]+\))re");
    const std::regex hookRe(R"re(hook\((player|m[1-9][0-9]*),(player|m[1-9][0-9]*),-?[0-9]+,-?[0-9]+,-?[0-9]+\))re");
    std::map<std::string, int> created;  // variable -> creation index
    std::set<std::string> kinds;
    std::set<std::string> setDone;
    std::string lastPut;
    int next = 1;
    bool inHooks = false;
    int lastListener = -1;
    for (std::size_t i = 1; i < lines.size(); i++) {
        const std::string& l = lines[i];
        std::smatch m;
        ASSERT_FALSE(l.empty()) << "line " << i + 1 << " is empty";
        if (std::regex_match(l, m, putRe)) {
            EXPECT_FALSE(inHooks) << "line " << i + 1 << ": a put after the hooks";
            EXPECT_EQ(std::stoi(m[2]), next) << "line " << i + 1;
            // Counting resumes from the number found, so one gap gives one failure: m5 where 4 was
            // due sets next to 6, and m6 passes.
            next = std::stoi(m[2]) + 1;
            created[m[1]] = next - 1;
            kinds.insert(m[3]);
            lastPut = m[1];
        } else if (std::regex_match(l, m, setRe)) {
            EXPECT_FALSE(inHooks) << "line " << i + 1;
            EXPECT_EQ(m[1], lastPut) << "line " << i + 1 << ": a set must follow the put of its variable";
            EXPECT_TRUE(setDone.insert(m[1]).second) << "line " << i + 1 << ": second set";
        } else if (std::regex_match(l, m, hookRe)) {
            inHooks = true;
            ASSERT_TRUE(created.count(m[1])) << "line " << i + 1 << ": listener not put";
            ASSERT_TRUE(created.count(m[2])) << "line " << i + 1 << ": sender not put";
            // Equal is allowed because one listener may have several hooks in a row.
            EXPECT_GE(created[m[1]], lastListener) << "line " << i + 1 << ": hooks out of listener order";
            lastListener = created[m[1]];
        } else {
            ADD_FAILURE() << "line " << i + 1 << " is no put, set or hook: " << l;
        }
    }
    EXPECT_EQ(kinds.size() + 1, 69u) << "every kind but the player's, which line 1 puts";
}
