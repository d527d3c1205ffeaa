#pragma once
// The five functions a level script can call (echo, put, get, set, hook), the error reporter, and
// the Lua state a game runs its level in. The functions act on the current game, the global `game`.
#include <chrono>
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
// "error 404"; a file that is not a regular file or is larger than kLevelBytes, a chunk that is not
// source text, fails to compile, fails while running, runs out of memory or is still loading when
// the load deadline passes gives one "Error - " line. What the script built before a failure stays.
void script_load(lua_State* L, const std::string& path);

// True while a level is loading and its deadline has passed. A cascade of reactions that the
// level's script started asks it, so that the cascade ends with the load.
bool script_overdue();

// Limits on what a level may do, all far beyond any real level (the built-in one has 2,553 objects
// and 246 hooks, loads in about 10 ms and is 82 KB):
// - Loading (reading, compiling, running and every cascade the script starts) ends after
//   kLoadDeadline of wall-clock time.
inline constexpr std::chrono::milliseconds kLoadDeadline{10'000};
// - The script state holds at most kScriptMemory bytes, and while the level runs no single block
//   of it (a string, a table's part) is larger than kScriptBlock, so no one Lua operation takes long.
inline constexpr std::size_t kScriptMemory = 256u << 20;
inline constexpr std::size_t kScriptBlock = 16u << 20;
// - A level file is at most kLevelBytes.
inline constexpr std::size_t kLevelBytes = 16u << 20;
// - The world holds at most kMaxObjects objects put by the script, and the script makes at most
//   kMaxHooks hooks; beyond them put and hook refuse, with one message line each.
inline constexpr std::size_t kMaxObjects = 250'000;
inline constexpr std::size_t kMaxHooks = 250'000;

// Sets the load deadline in force (kLoadDeadline unless a test sets another).
void script_setdeadline(std::chrono::milliseconds deadline);

class Tmodel;
// The kind whose put makes a model of m's very class ("cheese" for a Tcheese, also one the owl
// made), or "" for a class no kind makes. The model's `class_` holds the kind only when put made it.
const char* script_kindof(const Tmodel& m);

// How Lua's run-time messages name a chunk of this name, as in [string "x.level"]; the messages
// of a level add ":1:", since its whole chunk is line 1.
std::string script_chunkid(const std::string& name);
