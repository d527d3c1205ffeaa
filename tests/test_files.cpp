/*
 * Checks reading from two sources behind one call: names starting with incbin:: look in a registry
 * of in-memory data, other paths go to disk. Text goes through a stream line by line, binary
 * content through LoadBytes into a vector. The registry outlives a single test, so tests that
 * count on a name being absent clear it first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support.h"

using namespace plat;

namespace {
// Registers the text under one fixed name, so each call relies on the new entry replacing the
// last. Passing the size keeps embedded zero bytes.
std::vector<std::string> lines(const std::string& text) {
    IncbinAdd("t.txt", text.data(), text.size());
    auto s = ReadFile("incbin::t.txt");
    std::vector<std::string> out;
    while (!Eof(s)) out.push_back(ReadLine(s));
    return out;
}
}  // namespace

TEST(ReadLine, LineEndsAndZeroBytes) {
    using V = std::vector<std::string>;
    // A final line end closes its line and opens no further one: two bare line ends give two empty
    // lines, and empty text gives none.
    struct Case {
        std::string text;
        V expected;
    } cases[] = {
        {"a\nbc\n", V{"a", "bc"}},
        {"a\r\nbc\r\n", V{"a", "bc"}},
        {"a\nbc", V{"a", "bc"}},                            // last line without a line end
        {std::string("ab\0cd\n", 6), V{"ab", "cd"}},        // a zero byte ends a line
        {"a\r\r\nb\rc\n", V{"a", "bc"}},                    // every CR is dropped
        {"\n\n", V{"", ""}},
        {"", V{}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(c.text), c.expected) << "text: " << c.text;
}

TEST(ReadLine, BytesAboveAsciiPassThrough) {
    EXPECT_EQ(lines("\xe9t\xe9\n"), std::vector<std::string>{"\xe9t\xe9"});
}

TEST(Incbin, NamesMatchCaseSensitively) {
    IncbinClear();
    const char data[] = "x=1";
    // Length 3 leaves out the array's terminating zero.
    IncbinAdd("levels/Fun.level", data, 3);
    EXPECT_NE(ReadFile("incbin::levels/Fun.level"), nullptr);
    EXPECT_EQ(ReadFile("incbin::levels/fun.level"), nullptr);
    EXPECT_EQ(ReadFile("incbin::LEVELS/Fun.level"), nullptr);
    EXPECT_EQ(ReadFile("incbin::never-registered"), nullptr);
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(LoadBytes("incbin::levels/Fun.level", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "x=1");
}

TEST(Incbin, BuiltInFilesOpenOnlyOnceRegistered) {
    IncbinClear();
    ASSERT_FALSE(AllEmbedded().empty()) << "the build embeds the game's files";
    const EmbeddedBlob& b = AllEmbedded().front();
    // Being embedded is not enough: after the clear, the name opens only once the one-argument
    // IncbinAdd has registered it.
    EXPECT_EQ(ReadFile(std::string("incbin::") + b.name), nullptr);
    EXPECT_TRUE(IncbinAdd(b.name));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(LoadBytes(std::string("incbin::") + b.name, bytes));
    EXPECT_EQ(bytes.size(), b.size);
    EXPECT_FALSE(IncbinAdd("img/no-such-picture.png"));
}

TEST(Files, DiskPathsAndMissingFiles) {
    std::string path = testing_support::TempPath("files_test.txt");
    // Binary mode keeps the CR LF pair as written on every platform.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("one\r\ntwo", f);
    std::fclose(f);
    auto s = ReadFile(path);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ReadLine(), "one");
    EXPECT_EQ(s->ReadLine(), "two");
    EXPECT_TRUE(s->Eof());
    std::remove(path.c_str());
    EXPECT_EQ(ReadFile(path), nullptr);
    EXPECT_EQ(ReadFile("/no/such/dir/x.level"), nullptr);
    EXPECT_EQ(ReadFile(""), nullptr);
    EXPECT_EQ(ReadFile("/"), nullptr) << "a directory is not a readable file";
}
