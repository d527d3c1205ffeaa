// The Lua binding layer.
#include "lua/lua.h"

#include <cstdlib>

#include "platform/maths.h"

// Wraps Lua's stack API in small functions and turns lists of key and value strings into Lua
// tables. Lists are filled through lua_addfield or lua_addnode, then pushed as one new table, left
// on top of the stack. Scripts run through lua_dofile, which reports errors to the handler held
// here, if one is set.
lua_errorfn lua_showerror = nullptr;

// Only digits and dots count, so "12.5" is pushed as a number, while "-5" or "1e3" stays a string.
int lua_field::isnum() {
    for (char c : value)
        if ((c < '0' || c > '9') && c != '.') return 0;
    return 1;
}

// Lua returns null for a value with no string form, such as a table used as an error object, and
// std::string must not be built from null.
std::string lua_bytes(const char* s) { return s ? std::string(s) : std::string(); }

int lua_pop(lua_State* L, int n) {
    // With n = 1 this sets the top to -2, the element just below the old top.
    lua_settop(L, -n - 1);
    return 0;
}

int lua_isboolean(lua_State* L, int index) { return lua_type(L, index) == LUA_TBOOLEAN ? 1 : 0; }

int lua_istable(lua_State* L, int index) { return lua_type(L, index) == LUA_TTABLE ? 1 : 0; }

int lua_getglobal(lua_State* L, const std::string& name) {
    lua_pushstring(L, name.c_str());
    lua_gettable(L, LUA_GLOBALSINDEX);
    return 0;
}

int lua_pushcfunction(lua_State* L, lua_CFunction f) {
    lua_pushcclosure(L, f, 0);
    return 0;
}

int lua_setglobal(lua_State* L, const std::string& name) {
    lua_pushstring(L, name.c_str());
    // lua_settable wants the key below the value, but the caller's value was pushed first.
    lua_insert(L, -2);
    lua_settable(L, LUA_GLOBALSINDEX);
    return 0;
}

int lua_register(lua_State* L, const std::string& name, lua_CFunction f) {
    lua_pushstring(L, name.c_str());
    lua_pushcfunction(L, f);
    lua_settable(L, LUA_GLOBALSINDEX);
    return 0;
}

const char* luaL_checkstring(lua_State* L, int index) { return luaL_checklstring(L, index, nullptr); }

// Truncated toward zero; a number beyond the int range saturates instead of overflowing.
int luaL_checkint(lua_State* L, int index) { return plat::toInt(luaL_checknumber(L, index)); }

const char* lua_tostring(lua_State* L, int index) { return lua_tolstring(L, index, nullptr); }

int lua_newtable(lua_State* L) {
    lua_createtable(L, 0, 0);
    return 0;
}

namespace {

void pushValue(lua_State* L, lua_field& f) {
    if (f.isnum())
        lua_pushnumber(L, std::atof(f.value.c_str()));
    else
        lua_pushstring(L, f.value.c_str());
}

}  // namespace

int lua_pushstruct(lua_State* L, const lua_list& list) {
    lua_newtable(L);
    for (const auto& e : list) {
        auto* f = dynamic_cast<lua_field*>(e.get());
        if (!f) continue;
        lua_pushstring(L, f->key.c_str());
        // Pushes exactly one value, so the table is at -3 below.
        pushValue(L, *f);
        lua_settable(L, -3);
    }
    return 0;
}

int lua_pusharray(lua_State* L, const lua_list& list) {
    lua_newtable(L);
    int i = 1;
    for (const auto& e : list) {
        auto* f = dynamic_cast<lua_field*>(e.get());
        if (!f) continue;
        lua_pushnumber(L, i);
        pushValue(L, *f);
        lua_settable(L, -3);
        // Advances only for pushed fields, so the indices run from 1 without gaps.
        ++i;
    }
    lua_pushstring(L, "size");
    lua_pushnumber(L, static_cast<lua_Number>(list.Count()));
    lua_settable(L, -3);
    return 0;
}

int lua_addfield(const std::string& key, const std::string& value, lua_list& list) {
    auto f = std::make_shared<lua_field>();
    f->key = key;
    f->value = value;
    list.AddLast(f);
    return 0;
}

// The key stays empty because lua_pusharray numbers fields by position.
int lua_addnode(const std::string& value, lua_list& list) { return lua_addfield(std::string(), value, list); }

int lua_dofile(lua_State* L, const std::string& file) {
    if (luaL_loadfile(L, file.c_str()) != 0) {
        if (lua_showerror) lua_showerror(lua_bytes(lua_tostring(L, -1)), file);
        return 0;
    }
    if (lua_pcall(L, 0, 0, 0) != 0 && lua_showerror) lua_showerror(lua_bytes(lua_tostring(L, -1)), file);
    // Returns 0 on failure too; only the handler learns of it.
    return 0;
}

int lua_startup() { return 0; }
