// Level scripts through Tgame::Load: the five script functions and the line rules of a level file.
// (Levels that try to break the game: test_hostile.cpp.)
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/platform.h"
#include "support.h"
#include "tamsket/game.h"
#include "tamsket/kinds/boxes.h"
#include "tamsket/kinds/lever.h"
#include "tamsket/kinds/player.h"
#include "tamsket/script.h"
#include "tamsket/sounds.h"

namespace {

using testing_support::Source;

// Loads small level files into a new Tgame for each test and compares what the level left behind:
// message lines, models and the player, which is kept outside the model list. The suite starts the
// game once and opens graphics only if none is open yet. The fixture declares no game of its own,
// so load(), messages() and world() all work on the shared pointer that SetUp fills and TearDown
// clears. A test loads first and reads after. One that loads several levels makes a new Tgame
// between them, because messages, models and ids would otherwise carry over.
class ScriptLevel : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        game_startup();
        if (!plat::GraphicsOpen()) plat::Graphics(800, 500);
    }
    void SetUp() override { game = std::make_shared<Tgame>(); }
    void TearDown() override { game.reset(); }

    static std::string level(const std::string& name) { return Source("tests/levels/" + name); }
    void load(const std::string& name) { game->Load(level(name)); }

    // The message lines, oldest first.
    static std::vector<std::string> messages() {
        std::vector<std::string> out;
        // The output list runs newest first, so each text goes in at the front to turn the order
        // round.
        for (const auto& m : *game->output) out.insert(out.begin(), m->text);
        return out;
    }
    static std::vector<TmodelPtr> world() {
        std::vector<TmodelPtr> out;
        for (const auto& m : *game) out.push_back(m);
        return out;
    }
};

TEST_F(ScriptLevel, PutLowerCasesMatchesWholeKindsAndReadsNumbers) {
    load("script_put.level");
    // A kind must match as a whole: a trailing space, an underscore or a leading byte 0xC4 each
    // makes an unknown type. In that last literal the hex escape ends at p, which is no hex digit.
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "ERROR - Called function put on unknown object type \"pushbox \"",
                              "ERROR - Called function put on unknown object type \"\"",
                              "ERROR - Called function put on unknown object type \"\"",
                              "ERROR - Called function put on unknown object type \"push_box\"",
                              "ERROR - Called function put on unknown object type \"\xC4pushbox\"",
                              "f is nil",
                              "ERROR - Called function hook on unknown object",
                              "1",
                              "",
                          }));
    // A failed put uses no id: the five boxes are 1 to 5.
    const std::vector<TmodelPtr> w = world();
    // The loop runs to w.size() but indexes the five rows of expected, so a larger count must end
    // the test here rather than read past the array.
    ASSERT_EQ(w.size(), 5u);
    // Beyond the int range a coordinate reads as the nearest end; NaN as the lowest int.
    struct Expected {
        int x, y;
    } expected[] = {{10, -10}, {12, 7}, {0, 0}, {INT_MAX, INT_MIN}, {INT_MIN, 1}};
    for (std::size_t i = 0; i < w.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w[i]->id, static_cast<int>(i) + 1);
        EXPECT_EQ(w[i]->class_, "pushbox");
        EXPECT_EQ(w[i]->x, static_cast<float>(expected[i].x));
        EXPECT_EQ(w[i]->y, static_cast<float>(expected[i].y));
        // The origin is the float position read back as an int: 2147483647 stored as a float is
        // 2^31, which saturates rather than overflowing.
        EXPECT_EQ(w[i]->ox, expected[i].x);
        // INT_MIN is minus 2^31, which a float holds exactly, so that end comes back unchanged
        // without saturating.
        EXPECT_EQ(w[i]->oy, expected[i].y);
        EXPECT_NE(dynamic_cast<Tpushbox*>(w[i].get()), nullptr);
    }
    // A hook call was refused with a message above, and the first box must not have gained a
    // listener from it.
    EXPECT_TRUE(w[0]->listeners.IsEmpty());
}

TEST_F(ScriptLevel, GetGivesTextFormsThatArriveAsNumbersOrStrings) {
    load("script_get.level");
    // The text form decides the Lua type: the value written as 1.00000000e+09 reaches the script
    // as a string, while an x of zero is written as 0 and arrives as a number.
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "-516.000000",
                              "4152",
                              "0",
                              "1",
                              "0",
                              "pushbox",
                              "x is a string",
                              "y is a number",
                              "a is a number",
                              "class is a string",
                              "negative state is a string",
                              "1.00000000e+09",
                              "big x is a string",
                              "0",
                              "zero x is a number",
                              "unknown id: empty table",
                              "42",
                              "1.5",
                              "",
                              "",
                              "",
                          }));
    // A model put by the game itself (the owl's cheese) has no class: it arrives as the number 0.
    auto cheese = std::make_shared<Tcheese>();
    const int id = game->put(cheese, 3, 4);
    // The chunk assigns t without local, so it stays behind as a global that can be fetched after
    // the call. Loading pushes the chunk, and lua_pcall with no arguments and no results takes it
    // off the stack again.
    ASSERT_EQ(luaL_loadstring(game->lua, ("t = get(" + std::to_string(id) + ")").c_str()), 0);
    ASSERT_EQ(lua_pcall(game->lua, 0, 0, 0), 0);
    lua_getglobal(game->lua, "t");
    lua_getfield(game->lua, -1, "class");
    // lua_tonumber also gives 0 for a value that is not a number, so the type is checked first;
    // without this a text class would pass the next line.
    EXPECT_EQ(lua_type(game->lua, -1), LUA_TNUMBER);
    EXPECT_EQ(lua_tonumber(game->lua, -1), 0.0);
    // Drops the field and the table below it, which leaves the stack balanced.
    lua_pop(game->lua, 2);
}

TEST_F(ScriptLevel, SetWritesTheStateQuietlyAndHookWiresTheListener) {
    load("script_set.level");
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "ERROR - Called function set on unknown object",
                              "ERROR - Called function hook on unknown object",
                              "ERROR - Called function set on unknown object",
                              "ERROR - Called function hook on unknown object",
                              "player: empty table",
                          }));
    const std::vector<TmodelPtr> w = world();
    ASSERT_EQ(w.size(), 2u);
    const TmodelPtr a = w[0], b = w[1];
    EXPECT_EQ(a->state, 5);
    EXPECT_EQ(b->state, 0) << "set must not broadcast";
    // The player took the third id but stays out of the list, with an empty class.
    EXPECT_EQ(game->player->id, 3);
    EXPECT_EQ(game->player->class_, "");
    EXPECT_FLOAT_EQ(game->player->x, 5.0f);
    // hook(a, b, 1, 1, 2): a takes state 2 whenever b takes state 1.
    b->setState(1);
    EXPECT_EQ(a->state, 2);
    // The level's set also left a at 5, and b stayed at 0. Through setState the same value is
    // broadcast, and b takes 9.
    a->setState(5);
    EXPECT_EQ(b->state, 9);
}

TEST_F(ScriptLevel, SetOneTogglesALeverWithABroadcastAndNoSound) {
    ASSERT_FALSE(Slever->empty()) << "the lever's sound must be loaded, or silence proves nothing";
    plat::MixAudio(4096);  // whatever the start-up left playing
    // Each message shows a state and then the pushbox's sum. State 1 gives 1 and 0 gives 1 + 10 =
    // 11. The first 2 leaves 11, so it was written without a broadcast. Then 3 gives 111, the
    // second 2 gives 1111, and -1 again leaves the sum alone.
    load("script_lever.level");
    // The pushbox adds 1, 10, 100 or 1000 when the lever broadcasts 1, 0, 3 or 2.
    EXPECT_EQ(messages(), (std::vector<std::string>{"1 1", "0 11", "2 11", "3 111", "2 1111", "-1 1111", "0"}));
    // A sound started by the load would be heard in these 4096 frames, so a single sample other
    // than zero fails the test.
    std::vector<std::int16_t> mixed = plat::MixAudio(4096);
    EXPECT_EQ(std::count(mixed.begin(), mixed.end(), 0), static_cast<long>(mixed.size())) << "set played a sound";
    // set(m, 0) on a lever that is on writes 0 but leaves it drawn on.
    Tlever fresh;
    // The vector from world() is gone after this line, but the game's list still holds the model,
    // so the raw pointer stays valid.
    auto* m = dynamic_cast<Tlever*>(world().at(2).get());
    ASSERT_NE(m, nullptr);
    // An untouched lever shows its off picture. Its place in anim is taken as an index, so the
    // check looks at m's own pictures and not at those of fresh.
    const auto off = std::find(fresh.anim.begin(), fresh.anim.end(), fresh.canim) - fresh.anim.begin();
    EXPECT_EQ(m->state, 0);
    EXPECT_NE(m->canim, m->anim[off]);
}

TEST_F(ScriptLevel, EveryKindCreatesItsOwnClass) {
    // The rows stand in the order in which the level puts the kinds, because a row's place is also
    // the id expected of its model. A new kind needs its line at the same place in both.
    struct Kind {
        const char* kind;
        const char* cls;
    } kinds[] = {
        {"boiler", "Tboiler"},
        {"boxl", "TboxL"},
        {"boxs", "TboxS"},
        {"brace", "Tbrace"},
        {"brown", "Tbrown"},
        {"button", "Tbutton"},
        {"burrow", "Tburrow"},
        {"burrowdoor", "TburrowDoor"},
        {"cart", "Tcart"},
        {"cheese", "Tcheese"},
        {"chain", "Tchain"},
        {"clearpipeh", "TclearpipeH"},
        {"clearpipev", "TclearpipeV"},
        {"clock", "Tclock"},
        {"collector", "Tcollector"},
        {"cylinder", "Tcylinder"},
        {"crank", "Tcrank"},
        {"dish", "Tdish"},
        {"door", "Tdoor"},
        {"floor1", "Tfloor1"},
        {"floor2", "Tfloor2"},
        {"furnace", "Tfurnace"},
        {"gearl", "TgearL"},
        {"gearm", "TgearM"},
        {"gears", "TgearS"},
        {"gearxl", "TgearXL"},
        {"girder", "Tgirder"},
        {"ground", "Tground"},
        {"joint", "Tjoint"},
        {"lever", "Tlever"},
        {"lift", "Tlift"},
        {"meter", "Tmeter"},
        {"owl", "Towl"},
        {"pipec1", "TpipeC1"},
        {"pipec2", "TpipeC2"},
        {"pipec3", "TpipeC3"},
        {"pipec4", "TpipeC4"},
        {"pipec5", "TpipeC5"},
        {"pipec6", "TpipeC6"},
        {"pipeh", "TpipeH"},
        {"pipev", "TpipeV"},
        {"piston", "Tpiston"},
        {"plate", "Tplate"},
        {"player", "Tplayer"},
        {"pole", "Tpole"},
        {"pushbox", "Tpushbox"},
        {"rodl", "TrodL"},
        {"rods", "TrodS"},
        {"roof", "Troof"},
        {"sheet", "Tsheet"},
        {"shovel", "Tshovel"},
        {"slot", "Tslot"},
        {"smokestack", "Tsmokestack"},
        {"spring", "Tspring"},
        {"step", "Tstep"},
        {"strut", "Tstrut"},
        {"support", "Tsupport"},
        {"tank", "Ttank"},
        {"trackl", "TtrackL"},
        {"trackm", "TtrackM"},
        {"trackr", "TtrackR"},
        {"truss", "Ttruss"},
        {"turbine", "Tturbine"},
        {"valve", "Tvalve"},
        {"wall1", "Twall1"},
        {"weightl", "TweightL"},
        {"weightm", "TweightM"},
        {"weights", "TweightS"},
        {"wheel", "Twheel"},
    };
    load("script_kinds.level");
    // Every kind is known to put and makes exactly its class.
    EXPECT_EQ(messages(), std::vector<std::string>{});
    const std::vector<TmodelPtr> w = world();
    std::size_t next = 0;
    int id = 0;
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        ++id;
        // The player uses up an id but is not in the list, so next stands still for it. It is row
        // 44, and pole after it has id 45 but is w[43].
        Tmodel* m =
            std::string(k.kind) == "player" ? game->player.get() : (next < w.size() ? w[next++].get() : nullptr);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->id, id);
        EXPECT_EQ(m->class_, std::string(k.kind) == "player" ? "" : k.kind);
        int status = 0;
        // typeid on the dereferenced pointer gives the exact dynamic class, where a dynamic_cast
        // would also accept a derived one. The demangled name is allocated with malloc, so it must
        // be released with free.
        char* name = abi::__cxa_demangle(typeid(*m).name(), nullptr, nullptr, &status);
        EXPECT_STREQ(name, k.cls);
        std::free(name);
    }
    EXPECT_EQ(id, 69);
    // With 69 ids and the player left out, the list must hold 68 models; a leftover one would mean
    // the level puts something the table lacks.
    EXPECT_EQ(next, w.size());
}

TEST_F(ScriptLevel, LfAndCrLfLevelsRunAlike) {
    struct Snapshot {
        std::vector<std::string> messages;
        std::vector<std::string> objects;
    };
    auto snapshot = [] {
        // Everything is copied into strings, so the first snapshot outlives the game that is
        // replaced before the second load.
        Snapshot s{messages(), {}};
        for (const TmodelPtr& m : world())
            s.objects.push_back(m->class_ + " " + std::to_string(m->id) + " " + std::to_string(m->ox) + "," +
                                std::to_string(m->oy) + " " + std::to_string(m->state));
        return s;
    };
    load("script_lines_lf.level");
    const Snapshot lf = snapshot();
    // A new game starts its ids at 1 again; in the old one the second level's objects could not
    // match the first's.
    game = std::make_shared<Tgame>();
    load("script_lines_crlf.level");
    const Snapshot crlf = snapshot();
    // The LF run is checked against written values first, since two runs that fail alike would
    // still equal each other. The first object reads as kind, id 1, origin 1,2 and state 7.
    EXPECT_EQ(lf.messages, (std::vector<std::string>{"two", "lines"}));
    EXPECT_EQ(lf.objects, (std::vector<std::string>{"pushbox 1 1,2 7", "pushbox 2 3,4 0"}));
    EXPECT_EQ(crlf.messages, lf.messages);
    EXPECT_EQ(crlf.objects, lf.objects);
}

TEST_F(ScriptLevel, LineRulesOfALevelFile) {
    struct Case {
        const char* file;
        // Models in the list after Load. A run-time error keeps what was put before it, as the one
        // object of script_print.level shows, while a syntax error leaves none because the chunk
        // never runs.
        std::size_t objects;
        const char* message;  // nullptr: no message line at all
        const char* within;   // a part of that message
    } cases[] = {
        {"script_trailing_blank.level", 0, "Error - ", "unexpected symbol near ';'"},
        {"script_comment.level", 10, nullptr, nullptr},
        {"script_print.level", 1, "Error - ", "]:1: attempt to call global 'print' (a nil value)"},
        {"script_no_such_file.level", 0, "error 404", "error 404"},
        {"script_empty.level", 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        game = std::make_shared<Tgame>();
        load(c.file);
        EXPECT_EQ(world().size(), c.objects);
        const std::vector<std::string> lines = messages();
        if (!c.message) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            // rfind with position 0 can match only at the start, so this tests for a prefix.
            EXPECT_EQ(lines[0].rfind(c.message, 0), 0u) << lines[0];
            EXPECT_NE(lines[0].find(c.within), std::string::npos) << lines[0];
        }
        // The player made by Load stays at the origin with id 0 when the level puts none.
        EXPECT_EQ(game->player->id, 0);
        EXPECT_EQ(game->player->x, 0.0f);
        EXPECT_EQ(game->player->y, 0.0f);
    }
    // The chunk is named by the level's path and everything is on its line 1. (Lua shortens a
    // long chunk name with "...", so this reads a copy at a short path: the checkout's own path
    // could be any length.)
    const std::string shortPath = "/tmp/tamsket_print.level";
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(plat::LoadBytes(level("script_print.level"), bytes));
    std::FILE* f = std::fopen(shortPath.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Closing flushes the buffer; without it Load could read an incomplete file.
    std::fclose(f);
    game = std::make_shared<Tgame>();
    game->Load(shortPath);
    // The copy is removed before the check, so a failure does not leave it behind.
    std::remove(shortPath.c_str());
    EXPECT_EQ(messages().at(0),
              "Error - [string \"" + shortPath + "\"]:1: attempt to call global 'print' (a nil value)");
}

TEST_F(ScriptLevel, ALevelFourTimesTheBuiltInOneLoadsWithoutMeetingALimit) {
    // The shape of the built-in level: the player, 2,553 puts, 24 sets, 246 hooks, in CR LF lines.
    std::string text = "player=put(\"player\",840,4152)\r\n";
    const int puts = 4 * 2553, hooks = 4 * 246;
    // There are 10,212 puts, with x from -516 to 5483 and y from -362 to 6637. Every hundredth
    // model also gets a set, 102 in all.
    for (int i = 1; i <= puts; ++i) {
        text += "m" + std::to_string(i) + "=put(\"wall1\"," + std::to_string(i % 6000 - 516) + "," +
                std::to_string(i % 7000 - 362) + ")\r\n";
        if (i % 100 == 0) text += "set(m" + std::to_string(i) + ",2)\r\n";
    }
    // Each hook joins two neighbours. The last one names m985, far below the highest model, so no
    // hook meets a nil.
    for (int i = 1; i <= hooks; ++i)
        text += "hook(m" + std::to_string(i) + ",m" + std::to_string(i + 1) + ",1,1,1)\r\n";
    const std::string path = testing_support::TempPath("script_big.level");
    // Binary mode keeps the CR LF pairs as written. The unnamed stream closes at the end of the
    // statement, so the file is complete before Load opens it.
    std::ofstream(path, std::ios::binary) << text;
    game->Load(path);
    // The text after << is evaluated only when the check fails, so at(0) is not reached with an
    // empty list.
    EXPECT_TRUE(messages().empty()) << messages().at(0);
    EXPECT_EQ(world().size(), static_cast<std::size_t>(puts));
    EXPECT_EQ(game->player->id, 1);
}

TEST_F(ScriptLevel, TheFileRunnerReportsThroughTheGame) {
    // Only the binding's file runner calls the error reporter; a new game installs it.
    lua_showerror = nullptr;
    // SetUp's game was made before the reporter was cleared, so a second one is needed to show
    // that construction puts it back.
    game = std::make_shared<Tgame>();
    const std::string missing = level("script_no_such_file.level");
    lua_dofile(game->lua, missing);
    lua_pop(game->lua, 1);
    const std::vector<std::string> lines = messages();
    ASSERT_EQ(lines.size(), 1u);
    // The path appears twice, once in the cause and once after "in file". Load answers the same
    // missing file with error 404 instead.
    EXPECT_EQ(lines[0], "ERROR - cannot open " + missing + ": No such file or directory in file " + missing);
}

}  // namespace
