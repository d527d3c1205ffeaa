#pragma once
// The thin layer between the game's own types and the Lua 5.1 C interface: registering game
// functions as Lua globals, reading Lua values as byte strings, popping, building Lua tables from a
// list of key/value strings (lua_field) and running a script file with a replaceable error reporter.
//
// Lua's header defines macros under several of these names (lua_pop, lua_tostring, lua_register,
// ...). This header replaces those macros by the functions below, which behave the same, so any
// file that includes it calls the game's binding wherever it writes one of these names.
#include <lua.hpp>
#include <memory>
#include <string>

#include "platform/list.h"

#undef lua_pop
#undef lua_isboolean
#undef lua_getglobal
#undef lua_pushcfunction
#undef lua_setglobal
#undef lua_register
#undef luaL_checkstring
#undef luaL_checkint
#undef lua_istable
#undef lua_tostring
#undef lua_newtable

// Anything that can stand in a list handed to the table builders; only lua_field elements become
// table entries, the others are skipped.
class lua_object {
public:
    virtual ~lua_object() = default;
};

using lua_list = plat::TList<lua_object>;

// One key/value pair of strings for a Lua table entry.
class lua_field : public lua_object {
public:
    std::string key;    // the table key; lua_pusharray ignores it
    std::string value;  // handed to Lua as a number when isnum() says so, else as a string

    // 1 when value holds only the characters 0-9 and '.', else 0. The empty value counts as a
    // number, and so do "." and "1.2.3": the test is only on the characters used.
    virtual int isnum();
};

// Reports a script file's failure (message, file); unset (empty) until the first game sets it.
using lua_errorfn = int (*)(const std::string& message, const std::string& file);
extern lua_errorfn lua_showerror;

int lua_pop(lua_State* L, int n);                          // removes the top n values
int lua_isboolean(lua_State* L, int index);                // 1 when the value is a boolean
int lua_getglobal(lua_State* L, const std::string& name);  // pushes the global's value
int lua_pushcfunction(lua_State* L, lua_CFunction f);
int lua_setglobal(lua_State* L, const std::string& name);  // pops the top value into the global
int lua_register(lua_State* L, const std::string& name, lua_CFunction f);
const char* luaL_checkstring(lua_State* L, int index);  // Lua raises its argument error itself
int luaL_checkint(lua_State* L, int index);
int lua_istable(lua_State* L, int index);  // 1 when the value is a table
// The value's bytes: a number is turned into its text in its own stack slot; any value that is
// neither a string nor a number gives nullptr.
const char* lua_tostring(lua_State* L, int index);
// Loads and runs a script file; failures go to lua_showerror (when set) and leave Lua's error
// text on the stack.
int lua_dofile(lua_State* L, const std::string& file);
int lua_newtable(lua_State* L);
// Pushes one table keyed by the fields' keys; a later field with the same key wins.
int lua_pushstruct(lua_State* L, const lua_list& list);
int lua_addfield(const std::string& key, const std::string& value, lua_list& list);
// Pushes a table of the fields' values at 1, 2, 3 ... plus "size", the number of ALL elements of
// the list (fields or not).
int lua_pusharray(lua_State* L, const lua_list& list);
int lua_addnode(const std::string& value, lua_list& list);

// A game string from the bytes Lua returns: up to the first zero byte; nullptr reads as empty.
std::string lua_bytes(const char* s);

// The unit's start-up, run once by the game unit's start-up. lua_field needs no registering in
// C++ (its type is known to dynamic_cast), so there is nothing else to prepare. Returns 0.
int lua_startup();
