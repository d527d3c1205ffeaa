// tamsket-sim's report of the world: the player, game, message and object records.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "tests/support.h"


using testing_support::SimBinary;
using testing_support::Source;

namespace {

// Runs the simulator as a separate process and judges it from outside, by its exit code, its
// output and the PNG it writes. The report is split into lines and checked by position, so a
// record added or moved shifts the later indexes. The map is checked twice, first from its raw
// header bytes and then through the game's own decoder.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(SimReport, ReportsThePlayerTheGameTheLinesAndWithDumpEveryObject) {
    auto r = testing_support::Run(SimBinary(), {Source("tests/levels/world_cycle.level"), "--frames", "2", "--dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto l = lines(r.out);
    // Five fixed lines and one for each of the four objects: 5 + 4 = 9. A fatal check, because
    // l[8] is read below.
    ASSERT_EQ(l.size(), 9u) << r.out;
    EXPECT_EQ(l[0], "frame 2");
    EXPECT_EQ(l[1].rfind("player id=0 x=0 y=0 state=0 supported=0 collection=0", 0), 0u) << l[1];
    EXPECT_EQ(l[2], "game paused=1 complete=0 over=0 objects=4 listeners=4");
    EXPECT_EQ(l[3], "message built");
    EXPECT_EQ(l[4].rfind("message ERROR - ", 0), 0u) << l[4];
    EXPECT_EQ(l[5], "object id=1 class=lever x=100 y=100 a=0 state=1 w=20 h=20 solid=1");
    EXPECT_EQ(l[8].rfind("object id=4 class=boxs x=500 y=100 a=0 state=4 ", 0), 0u) << l[8];

    auto plain = testing_support::Run(SimBinary(), {Source("tests/levels/world_cycle.level")});
    EXPECT_EQ(lines(plain.out).size(), 5u) << plain.out;  // no object records without --dump
}

// Runs a level given as text and returns the report's lines.
std::vector<std::string> reportOf(const std::string& level, const std::vector<std::string>& args) {
    const std::string path = testing_support::TempPath("report.level");
    std::ofstream(path, std::ios::binary) << level;
    std::vector<std::string> all = {path};
    all.insert(all.end(), args.begin(), args.end());
    auto r = testing_support::Run(SimBinary(), all);
    std::remove(path.c_str());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return lines(r.out);
}

// Every message is one report line whatever it holds, and its escapes read back unambiguously.
TEST(SimReport, MessagesStayOneLineWithControlCharactersEscaped) {
    const struct {
        const char* lua;    // the string literal the level echoes
        const char* shown;  // the message record's text
    } cases[] = {
        {R"(plain text)", "plain text"},
        {R"(one\ntwo)", R"(one\ntwo)"},  // a line break
        {R"(cr\r\nlf)", R"(cr\r\nlf)"},
        {R"(back\\n slash)", R"(back\\n slash)"},  // a backslash and an n, not a line break
        {R"(tab\tend)", R"(tab\tend)"},
        {R"(\1\31\127)", R"(\x01\x1f\x7f)"},
        {R"(\128\255)", "\x80\xff"},  // 8-bit text stays as it is
    };
    std::string level;
    for (const auto& c : cases) level += std::string("echo(\"") + c.lua + "\")\n";
    const auto l = reportOf(level, {});
    ASSERT_EQ(l.size(), 3 + std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)  // the newest line first
        EXPECT_EQ(l[2 + std::size(cases) - i], std::string("message ") + cases[i].shown);
}

// The cheese the owl brings back at the end was made by no put, but is named like any other.
TEST(SimReport, TheCheeseTheOwlDropsIsNamedByItsKind) {
    const auto l = reportOf("put(\"player\",100,4000)\no=put(\"owl\",500,-596)\nset(o,3)\n",
                            {"--play", "--frames", "3", "--dump"});
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[3].rfind("object id=2 class=owl ", 0), 0u) << l[3];
    EXPECT_EQ(l[4].rfind("object id=3 class=cheese x=500 ", 0), 0u) << l[4];  // the drop point
}

TEST(SimReport, MapOfTheWholeWorldFitsIn2048Pixels) {
    std::string png = testing_support::TempPath("world_map.png");
    std::remove(png.c_str());
    auto r = testing_support::Run(SimBinary(), {Source("tests/levels/world_ids.level"), "--map", png});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    std::FILE* f = std::fopen(png.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char head[24] = {};
    ASSERT_EQ(std::fread(head, 1, 24, f), 24u);
    std::fclose(f);
    // Width and height follow the 8-byte signature and the 8 bytes of chunk length and type, most
    // significant byte first: 0, 0, 8, 0 is 2048.
    int w = (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
    int h = (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23];
    EXPECT_GT(w, 0);
    EXPECT_LE(w, 2048);
    EXPECT_LE(h, 2048);
    // The world is in the picture: the ground's earth fills much of it.
    plat::TImage map = plat::LoadImage(png);
    ASSERT_FALSE(map->empty());
    std::size_t lit = 0;
    const auto& px = map->pixels[0];
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) lit += (px[i] + px[i + 1] + px[i + 2]) > 60;
    // Four bytes make a pixel, so more than a quarter of the pixels must be lit.
    EXPECT_GT(lit, px.size() / 4 / 4);
    std::remove(png.c_str());
}

}  // namespace
