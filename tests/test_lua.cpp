// The Lua binding layer: table builders, value reading, globals and the file runner.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>

#include "lua/lua.h"

namespace {

// Gives each test a fresh Lua state. The field helpers and tableSize expect a table on top of the
// stack and leave the stack as they found it, so they can be called one after another.
class LuaTest : public ::testing::Test {
protected:
    void SetUp() override { L = luaL_newstate(); }
    void TearDown() override {
        lua_close(L);
        // The reporter is global, so it is unset here; otherwise one installed by a test would
        // stay in place for the next.
        lua_showerror = nullptr;
    }
    // The entry `key` of the table on top of the stack: its Lua type and its text.
    int fieldType(const char* key) {
        lua_getfield(L, -1, key);
        int t = lua_type(L, -1);
        lua_pop(L, 1);
        return t;
    }
    double fieldNumber(const char* key) {
        lua_getfield(L, -1, key);
        // lua_tonumber gives 0 for a missing or non-numeric value too, so an expected 0 proves
        // little unless the type is checked as well.
        double v = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return v;
    }
    std::string fieldString(const char* key) {
        lua_getfield(L, -1, key);
        std::string v = lua_bytes(lua_tolstring(L, -1, nullptr));
        lua_pop(L, 1);
        return v;
    }
    int tableSize() {
        int n = 0;
        lua_pushnil(L);
        // lua_next takes the key off the stack and pushes the next key and value, which leaves the
        // table at -2 on each call. Popping only the value keeps the key for the next step; at the
        // end nothing is pushed, so the stack is level again.
        while (lua_next(L, -2)) {
            ++n;
            lua_pop(L, 1);
        }
        return n;
    }
    lua_State* L = nullptr;
};

// Text counts as numeric when it holds nothing but digits and dots, whether or not it forms a
// valid number. A sign, an exponent or a space rules it out, and empty text passes because it has
// no offending character.
TEST(LuaField, IsnumLooksOnlyAtTheCharacters) {
    struct Case {
        const char* value;
        int isnum;
    } cases[] = {{"", 1},       {".", 1},   {"840.000000", 1}, {"1.2.3", 1}, {"0123", 1},
                 {"-362.0", 0}, {"1e5", 0}, {" 5", 0},         {"5 ", 0},    {"boiler", 0}};
    for (const Case& c : cases) {
        lua_field f;
        f.value = c.value;
        EXPECT_EQ(f.isnum(), c.isnum) << '"' << c.value << '"';
    }
}

// Fields whose text passes isnum are stored as numbers and the others as strings, so a negative
// coordinate such as "-362.000000" arrives in Lua as a string.
TEST_F(LuaTest, PushstructTurnsNumericTextIntoNumbers) {
    lua_list list;
    lua_addfield("x", "840.000000", list);
    lua_addfield("y", "-362.000000", list);
    lua_addfield("class", "boiler", list);
    lua_addfield("empty", "", list);
    lua_addfield("dots", "1.2.3", list);
    lua_addfield("point", ".", list);
    lua_addfield("twice", "first", list);
    lua_addfield("twice", "second", list);
    const int top = lua_gettop(L);
    lua_pushstruct(L, list);
    ASSERT_EQ(lua_gettop(L), top + 1);
    ASSERT_EQ(lua_type(L, -1), LUA_TTABLE);
    EXPECT_EQ(fieldType("x"), LUA_TNUMBER);
    EXPECT_EQ(fieldNumber("x"), 840.0);
    EXPECT_EQ(fieldType("y"), LUA_TSTRING);
    EXPECT_EQ(fieldString("y"), "-362.000000");
    EXPECT_EQ(fieldType("class"), LUA_TSTRING);
    EXPECT_EQ(fieldString("class"), "boiler");
    EXPECT_EQ(fieldType("empty"), LUA_TNUMBER);
    EXPECT_EQ(fieldNumber("empty"), 0.0);
    // Only a stored number can give 1.2 here: lua_tonumber would read the string "1.2.3" as 0. The
    // leading valid part is what gets converted.
    EXPECT_EQ(fieldNumber("dots"), 1.2);
    EXPECT_EQ(fieldType("point"), LUA_TNUMBER);
    EXPECT_EQ(fieldNumber("point"), 0.0);
    EXPECT_EQ(fieldString("twice"), "second");
    // Eight fields went in, but the two named "twice" share one key and the later value replaced
    // the earlier.
    EXPECT_EQ(tableSize(), 7);
    EXPECT_EQ(list.Count(), 8u) << "the builder must not change the list";
}

TEST_F(LuaTest, PushstructOfAnEmptyListIsAnEmptyTable) {
    lua_list list;
    lua_pushstruct(L, list);
    ASSERT_EQ(lua_type(L, -1), LUA_TTABLE);
    EXPECT_EQ(tableSize(), 0);
}

TEST_F(LuaTest, PusharrayNumbersTheFieldsAndCountsEveryElement) {
    lua_list empty;
    lua_pusharray(L, empty);
    // Even an empty array has one entry, its size.
    EXPECT_EQ(tableSize(), 1);
    EXPECT_EQ(fieldNumber("size"), 0.0);
    lua_pop(L, 1);

    lua_list list;
    lua_addnode("7", list);
    list.AddLast(std::make_shared<lua_object>());  // not a field: skipped, but counted in size
    lua_addfield("ignored", "-1", list);
    lua_addnode("boiler", list);
    lua_pusharray(L, list);
    // The entries are 1, 2, 3 and "size". The skipped object uses up no index, so size is 4 while
    // the last filled index is 3, and a script looping up to size meets a nil.
    EXPECT_EQ(tableSize(), 4);
    EXPECT_EQ(fieldNumber("size"), 4.0);
    // Each lua_rawgeti leaves its value on the stack, so the table sinks by one and is addressed
    // as -1, -2, -3 and then -4.
    lua_rawgeti(L, -1, 1);
    EXPECT_EQ(lua_tonumber(L, -1), 7.0);
    EXPECT_EQ(lua_type(L, -1), LUA_TNUMBER);
    lua_rawgeti(L, -2, 2);
    EXPECT_EQ(lua_bytes(lua_tolstring(L, -1, nullptr)), "-1");
    lua_rawgeti(L, -3, 3);
    EXPECT_EQ(lua_bytes(lua_tolstring(L, -1, nullptr)), "boiler");
    lua_rawgeti(L, -4, 4);
    EXPECT_TRUE(lua_isnil(L, -1));
}

TEST_F(LuaTest, TostringConvertsNumbersInPlaceAndRefusesOtherValues) {
    lua_pushnumber(L, 1.5);
    lua_pushnil(L);
    lua_pushboolean(L, 1);
    lua_newtable(L);
    lua_pushstring(L, "text");
    EXPECT_STREQ(lua_tostring(L, 1), "1.5");
    EXPECT_EQ(lua_type(L, 1), LUA_TSTRING) << "the number's own slot becomes a string";
    EXPECT_EQ(lua_tostring(L, 2), nullptr);
    EXPECT_EQ(lua_tostring(L, 3), nullptr);
    EXPECT_EQ(lua_tostring(L, 4), nullptr);
    EXPECT_STREQ(lua_tostring(L, 5), "text");
    // Index 9 lies above the five values pushed; it reads as no value, not as an error.
    EXPECT_EQ(lua_tostring(L, 9), nullptr);
    EXPECT_EQ(lua_bytes(nullptr), "");
    EXPECT_EQ(lua_isboolean(L, 3), 1);
    EXPECT_EQ(lua_isboolean(L, 2), 0);
    EXPECT_EQ(lua_istable(L, 4), 1);
    EXPECT_EQ(lua_istable(L, 5), 0);
    lua_pop(L, 2);
    EXPECT_EQ(lua_gettop(L), 3);
}

int returnsOne(lua_State* L) {
    lua_pushnumber(L, 1);
    return 1;
}
// What a C function returns to Lua is its number of results, so this is 1 here as well; the 2 is
// the result itself.
int returnsTwo(lua_State* L) {
    lua_pushnumber(L, 2);
    return 1;
}
// Reads its arguments with the checking readers; a bad argument raises Lua's error.
int checked(lua_State* L) {
    int n = luaL_checkint(L, 1);
    std::string s = luaL_checkstring(L, 2);
    lua_pushstring(L, (std::to_string(n) + s).c_str());
    return 1;
}

// Fractions are dropped, so -2.9 becomes -2 and not -3. 3e9 exceeds the int range and is held at
// INT_MAX, where a plain C++ cast would be undefined.
TEST_F(LuaTest, CheckintTruncatesTowardZeroAndSaturatesBeyondTheIntRange) {
    const struct {
        double number;
        int read;
    } cases[] = {{2.9, 2}, {-2.9, -2}, {3e9, INT_MAX}, {-3e9, INT_MIN}};
    for (const auto& c : cases) {
        lua_pushnumber(L, c.number);
        EXPECT_EQ(luaL_checkint(L, -1), c.read) << c.number;
        lua_pop(L, 1);
    }
}

TEST_F(LuaTest, RegisterAndGlobals) {
    lua_register(L, "f", returnsOne);
    lua_register(L, "f", returnsTwo);
    lua_register(L, "check", checked);
    // check reads -7.9 as the int -7 and accepts the number 5 as the string "5"; joined they give
    // "-75".
    ASSERT_EQ(luaL_loadstring(L, "r = f(); c = check(-7.9, 5)"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
    lua_getglobal(L, "r");
    EXPECT_EQ(lua_tonumber(L, -1), 2.0) << "the second registration wins";
    lua_getglobal(L, "c");
    EXPECT_STREQ(lua_tostring(L, -1), "-75");
    lua_pop(L, 2);

    lua_pushstring(L, "value");
    lua_setglobal(L, "g");
    // lua_setglobal pops the value it stores, so nothing is left over from the steps above.
    EXPECT_EQ(lua_gettop(L), 0);
    lua_getglobal(L, "g");
    EXPECT_STREQ(lua_tostring(L, -1), "value");
    lua_pop(L, 1);

    // A failed call leaves one message on the stack, popped before the next case. Here 'x' is no
    // number; in the next case the first argument is good and the table fails as a string.
    ASSERT_EQ(luaL_loadstring(L, "check('x', 5)"), 0);
    ASSERT_NE(lua_pcall(L, 0, 0, 0), 0);
    EXPECT_NE(lua_bytes(lua_tostring(L, -1)).find("bad argument #1"), std::string::npos);
    lua_pop(L, 1);
    ASSERT_EQ(luaL_loadstring(L, "check(1, {})"), 0);
    ASSERT_NE(lua_pcall(L, 0, 0, 0), 0);
    EXPECT_NE(lua_bytes(lua_tostring(L, -1)).find("bad argument #2"), std::string::npos);
    lua_pop(L, 1);
}

struct Reported {
    int calls = 0;
    std::string message, file;
};
// The reporter callback receives only the message and the path, so it leaves its record in this
// global, which a test must reset before each run it wants to count.
Reported reported;
int record(const std::string& message, const std::string& file) {
    ++reported.calls;
    reported.message = message;
    reported.file = file;
    return 0;
}

std::string writeScript(const std::string& name, const std::string& text) {
    std::string path = ::testing::TempDir() + name;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned. Binary mode keeps the newlines as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Each failing script is run twice, with a reporter and without. A syntax error stops the file
// before any line runs, so ran stays nil; a runtime error comes after the first line has set it.
TEST_F(LuaTest, DofileReportsEachFailureOnceAndLeavesTheText) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file at all
        const char* expected;
        bool runs;
    } cases[] = {
        {"missing.lua", nullptr, "cannot open", false},
        {"syntax.lua", "ran = 1\nx = = 2\n", "unexpected symbol", false},
        {"runtime.lua", "ran = 1\nnothere()\n", "attempt to call global 'nothere'", true},
    };
    for (const Case& c : cases) {
        std::string path = ::testing::TempDir() + c.name;
        // A file left by an earlier run would spoil the "missing" case.
        std::remove(path.c_str());
        if (c.text) writeScript(c.name, c.text);
        // All cases share one Lua state, so ran is cleared to keep one case's value from passing
        // for the next one's.
        lua_pushnil(L);
        lua_setglobal(L, "ran");
        lua_settop(L, 0);
        reported = {};
        lua_showerror = record;
        // The result is 0 even though the script failed; failure shows only through the reporter
        // and the text left on the stack.
        EXPECT_EQ(lua_dofile(L, path), 0);
        EXPECT_EQ(reported.calls, 1) << c.name;
        EXPECT_NE(reported.message.find(c.expected), std::string::npos) << reported.message;
        EXPECT_EQ(reported.file, path);
        EXPECT_EQ(lua_gettop(L), 1) << "the error text stays on the stack";
        lua_getglobal(L, "ran");
        EXPECT_EQ(!lua_isnil(L, -1), c.runs) << c.name;

        lua_settop(L, 0);
        reported = {};
        lua_showerror = nullptr;
        EXPECT_EQ(lua_dofile(L, path), 0);
        EXPECT_EQ(reported.calls, 0) << "unset reporter: silent";
    }

    std::string good = writeScript("good.lua", "ran = 42\n");
    reported = {};
    lua_showerror = record;
    lua_settop(L, 0);
    lua_dofile(L, good);
    EXPECT_EQ(reported.calls, 0);
    // A successful run leaves nothing on the stack, unlike a failed one.
    EXPECT_EQ(lua_gettop(L), 0);
    lua_getglobal(L, "ran");
    EXPECT_EQ(lua_tonumber(L, -1), 42.0);
}

}  // namespace
