#pragma once
// The five functions a level script can call (echo, put, get, set, hook), the error reporter, and
// the Lua state a game runs its level in. The functions act on the current game, the global `game`.
#include <cstddef>
#include <string>

#include "lua/lua.h"

// The Lua functions, registered under the names echo, put, get, set and hook.
int api_echo(lua_State* L);
int api_put(lua_State* L);
int api_get(lua_State* L);
int api_set(lua_State* L);
int api_hook(lua_State* L);
// The binding's lua_showerror: "ERROR - <message> in file <file>" as a message line. Returns 0.
int api_error(const std::string& message, const std::string& file);

// A new game's script state: no Lua library opened, only the five functions; its memory is capped
// at kScriptMemory bytes. Also makes api_error the binding's error reporter. Close with lua_close.
lua_State* script_newstate();

// Reads the level at `path` (a disk path or "incbin::NAME") and runs it in L: each line gets a ";"
// and the lines are joined into one chunk, named by the path. A file that cannot be opened gives
// "error 404"; a chunk that is not source text, fails to compile, fails while running, runs past
// kScriptBudget instructions or runs out of memory gives one "Error - " line. What the script built
// before a failure stays.
void script_load(lua_State* L, const std::string& path);

// Far above any real level: the built-in one needs well under a million. Every call of a script
// function costs kScriptCallCost of it, since a call does far more than one instruction (put, hook
// and echo make things on the game's side, get, set and hook search the world): a loop of calls is
// stopped before it fills the game's memory or holds the game up for long.
inline constexpr long kScriptBudget = 10'000'000;
inline constexpr long kScriptCallCost = 100;
inline constexpr std::size_t kScriptMemory = 256u << 20;
