// The level script functions, the table of kinds and the script state a level runs in.
#include "tamsket/script.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "platform/files.h"
#include "tamsket/game.h"
#include "tamsket/model.h"
// The kinds' headers (one per family).
#include "tamsket/kinds/boxes.h"
#include "tamsket/kinds/clock.h"
#include "tamsket/kinds/coalline.h"
#include "tamsket/kinds/collectables.h"
#include "tamsket/kinds/fan.h"
#include "tamsket/kinds/floor.h"
#include "tamsket/kinds/indicators.h"
#include "tamsket/kinds/lever.h"
#include "tamsket/kinds/lift.h"
#include "tamsket/kinds/machines.h"
#include "tamsket/kinds/owl.h"
#include "tamsket/kinds/player.h"
#include "tamsket/kinds/scenery.h"
#include "tamsket/kinds/switches.h"
#include "tamsket/kinds/weights.h"

namespace {

// ---- the kinds a level can put ----

struct Kind {
    const char* name;
    std::function<TmodelPtr()> make;
};

// One row per kind, in the order the kinds are compared.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> table = {
        {"boiler", [] { return std::make_shared<Tboiler>(); }},
        {"boxl", [] { return std::make_shared<TboxL>(); }},
        {"boxs", [] { return std::make_shared<TboxS>(); }},
        {"brace", [] { return std::make_shared<Tbrace>(); }},
        {"brown", [] { return std::make_shared<Tbrown>(); }},
        {"button", [] { return std::make_shared<Tbutton>(); }},
        {"burrow", [] { return std::make_shared<Tburrow>(); }},
        {"burrowdoor", [] { return std::make_shared<TburrowDoor>(); }},
        {"cart", [] { return std::make_shared<Tcart>(); }},
        {"cheese", [] { return std::make_shared<Tcheese>(); }},
        {"chain", [] { return std::make_shared<Tchain>(); }},
        {"clearpipeh", [] { return std::make_shared<TclearpipeH>(); }},
        {"clearpipev", [] { return std::make_shared<TclearpipeV>(); }},
        {"clock", [] { return std::make_shared<Tclock>(); }},
        {"collector", [] { return std::make_shared<Tcollector>(); }},
        {"cylinder", [] { return std::make_shared<Tcylinder>(); }},
        {"crank", [] { return std::make_shared<Tcrank>(); }},
        {"dish", [] { return std::make_shared<Tdish>(); }},
        {"door", [] { return std::make_shared<Tdoor>(); }},
        {"floor1", [] { return std::make_shared<Tfloor1>(); }},
        {"floor2", [] { return std::make_shared<Tfloor2>(); }},
        {"furnace", [] { return std::make_shared<Tfurnace>(); }},
        {"gearl", [] { return std::make_shared<TgearL>(); }},
        {"gearm", [] { return std::make_shared<TgearM>(); }},
        {"gears", [] { return std::make_shared<TgearS>(); }},
        {"gearxl", [] { return std::make_shared<TgearXL>(); }},
        {"girder", [] { return std::make_shared<Tgirder>(); }},
        {"ground", [] { return std::make_shared<Tground>(); }},
        {"joint", [] { return std::make_shared<Tjoint>(); }},
        {"lever", [] { return std::make_shared<Tlever>(); }},
        {"lift", [] { return std::make_shared<Tlift>(); }},
        {"meter", [] { return std::make_shared<Tmeter>(); }},
        {"owl", [] { return std::make_shared<Towl>(); }},
        {"pipec1", [] { return std::make_shared<TpipeC1>(); }},
        {"pipec2", [] { return std::make_shared<TpipeC2>(); }},
        {"pipec3", [] { return std::make_shared<TpipeC3>(); }},
        {"pipec4", [] { return std::make_shared<TpipeC4>(); }},
        {"pipec5", [] { return std::make_shared<TpipeC5>(); }},
        {"pipec6", [] { return std::make_shared<TpipeC6>(); }},
        {"pipeh", [] { return std::make_shared<TpipeH>(); }},
        {"pipev", [] { return std::make_shared<TpipeV>(); }},
        {"piston", [] { return std::make_shared<Tpiston>(); }},
        {"plate", [] { return std::make_shared<Tplate>(); }},
        {"player", [] { return std::make_shared<Tplayer>(); }},
        {"pole", [] { return std::make_shared<Tpole>(); }},
        {"pushbox", [] { return std::make_shared<Tpushbox>(); }},
        {"rodl", [] { return std::make_shared<TrodL>(); }},
        {"rods", [] { return std::make_shared<TrodS>(); }},
        {"roof", [] { return std::make_shared<Troof>(); }},
        {"sheet", [] { return std::make_shared<Tsheet>(); }},
        {"shovel", [] { return std::make_shared<Tshovel>(); }},
        {"slot", [] { return std::make_shared<Tslot>(); }},
        {"smokestack", [] { return std::make_shared<Tsmokestack>(); }},
        {"spring", [] { return std::make_shared<Tspring>(); }},
        {"step", [] { return std::make_shared<Tstep>(); }},
        {"strut", [] { return std::make_shared<Tstrut>(); }},
        {"support", [] { return std::make_shared<Tsupport>(); }},
        {"tank", [] { return std::make_shared<Ttank>(); }},
        {"trackl", [] { return std::make_shared<TtrackL>(); }},
        {"trackm", [] { return std::make_shared<TtrackM>(); }},
        {"trackr", [] { return std::make_shared<TtrackR>(); }},
        {"truss", [] { return std::make_shared<Ttruss>(); }},
        {"turbine", [] { return std::make_shared<Tturbine>(); }},
        {"valve", [] { return std::make_shared<Tvalve>(); }},
        {"wall1", [] { return std::make_shared<Twall1>(); }},
        {"weightl", [] { return std::make_shared<TweightL>(); }},
        {"weightm", [] { return std::make_shared<TweightM>(); }},
        {"weights", [] { return std::make_shared<TweightS>(); }},
        {"wheel", [] { return std::make_shared<Twheel>(); }},
    };
    return table;
}

// ---- the script state's limits ----

// Book-keeping of one script state: the bytes it holds and the instructions its level has run.
// It lives exactly as long as the state: the allocator frees it with the state's last block, so a
// plain lua_close releases everything.
struct Limits {
    std::size_t used = 0;
    long steps = 0;
    int inCall = 0;  // inside a script function: see CallGuard
};

Limits& limits(lua_State* L) {
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    return *static_cast<Limits*>(ud);
}

void* capAlloc(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
    auto* lim = static_cast<Limits*>(ud);
    if (nsize == 0) {
        std::free(ptr);
        if (ptr) lim->used -= osize;
        if (lim->used == 0) delete lim;  // the state's own block was the last one
        return nullptr;
    }
    if (nsize > osize && lim->used - osize + nsize > kScriptMemory && !lim->inCall) return nullptr;
    void* p = std::realloc(ptr, nsize);
    if (!p) {
        if (lim->used == 0) delete lim;  // the state could not even be made
        return nullptr;
    }
    lim->used = lim->used - osize + nsize;
    return p;
}

constexpr int kHookEvery = 1000;  // instructions between two looks at the budget

void spend(lua_State* L, long steps) {
    Limits& lim = limits(L);
    lim.steps += steps;
    if (lim.steps > kScriptBudget) {
        lua_pushfstring(L, "the script ran past %d instructions", static_cast<int>(kScriptBudget));
        lua_error(L);
    }
}

void countHook(lua_State* L, lua_Debug*) { spend(L, kHookEvery); }

// A Lua error thrown across a C++ frame would skip its destructors. Inside a script function the
// only error Lua could raise is a refused allocation, so the memory cap lets those few bytes pass;
// the script meets the cap at its own next allocation instead.
class CallGuard {
public:
    explicit CallGuard(lua_State* L) : lim_(limits(L)) { ++lim_.inCall; }
    ~CallGuard() { --lim_.inCall; }
    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;

private:
    Limits& lim_;
};

// ---- reading arguments ----

// Truncated toward zero; beyond the int range the nearest end, and a NaN the lowest int.
int argInt(lua_State* L, int i) { return toInt(lua_tonumber(L, i)); }

std::string argString(lua_State* L, int i) { return lua_bytes(lua_tostring(L, i)); }

std::string lowerAtoZ(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The listed model with this id; none (and the function's message line) for any other id,
// the player's included.
TmodelPtr listed(int id, const char* function) {
    TmodelPtr m = game->get(id);
    if (!m) game->echo(std::string("ERROR - Called function ") + function + " on unknown object");
    return m;
}

std::string fixed9(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%#.9g", static_cast<double>(v));
    return buf;
}

}  // namespace

int api_echo(lua_State* L) {
    spend(L, kScriptCallCost);
    CallGuard guard(L);
    game->echo(argString(L, 1));
    return 0;
}

int api_put(lua_State* L) {
    spend(L, kScriptCallCost);
    CallGuard guard(L);
    const std::string k = lowerAtoZ(argString(L, 1));
    const Kind* kind = nullptr;
    for (const Kind& row : kinds())
        if (k == row.name) {
            kind = &row;
            break;
        }
    if (!kind) {
        game->echo("ERROR - Called function put on unknown object type \"" + k + "\"");
        return 0;
    }
    const int y = argInt(L, 3);
    const int x = argInt(L, 2);
    const int id = game->put(kind->make(), x, y);
    // The player is kept apart from the list, so it keeps an empty class.
    if (k != "player") {
        if (TmodelPtr last = game->Last()) last->class_ = k;
    }
    lua_pushnumber(L, id);
    return 1;
}

int api_get(lua_State* L) {
    spend(L, kScriptCallCost);
    CallGuard guard(L);
    lua_list list;
    if (TmodelPtr m = game->get(argInt(L, 1))) {
        lua_addfield("x", fixed9(m->x), list);
        lua_addfield("y", fixed9(m->y), list);
        lua_addfield("a", std::to_string(m->a), list);
        lua_addfield("id", std::to_string(m->id), list);
        lua_addfield("w", std::to_string(m->w), list);
        lua_addfield("h", std::to_string(m->h), list);
        lua_addfield("state", std::to_string(m->state), list);
        lua_addfield("class", m->class_, list);
    }
    lua_pushstruct(L, list);
    return 1;
}

int api_set(lua_State* L) {
    spend(L, kScriptCallCost);
    CallGuard guard(L);
    const int id = argInt(L, 1);
    const int s = argInt(L, 2);
    TmodelPtr m = listed(id, "set");
    if (!m) return 0;
    // Only a lever given 1 changes through its own logic: it flips and broadcasts, silently.
    if (auto* lever = dynamic_cast<Tlever*>(m.get()); lever && s == 1) {
        lever->toggle();
        return 0;
    }
    m->state = s;  // a starting state: no broadcast
    return 0;
}

int api_hook(lua_State* L) {
    spend(L, kScriptCallCost);
    CallGuard guard(L);
    const int listener = argInt(L, 1);
    const int sender = argInt(L, 2);
    const int state = argInt(L, 3);
    const int reaction = argInt(L, 4);
    const int data = argInt(L, 5);
    TmodelPtr m = listed(listener, "hook");
    if (!m) return 0;
    m->listen(sender, state, reaction, data);
    return 0;
}

int api_error(const std::string& message, const std::string& file) {
    game->echo("ERROR - " + message + " in file " + file);
    return 0;
}

lua_State* script_newstate() {
    lua_State* L = lua_newstate(capAlloc, new Limits);
    if (!L) return nullptr;
    lua_register(L, "echo", api_echo);
    lua_register(L, "put", api_put);
    lua_register(L, "get", api_get);
    lua_register(L, "set", api_set);
    lua_register(L, "hook", api_hook);
    lua_showerror = api_error;
    return L;
}

void script_load(lua_State* L, const std::string& path) {
    std::shared_ptr<plat::TStream> file = plat::ReadFile(path);
    if (!file) {
        game->echo("error 404");
        return;
    }
    // Every line end becomes ";": a statement may not run on to the next line, and a "--"
    // comment hides the rest of the file. Levels are written for exactly that.
    std::string chunk;
    while (!plat::Eof(file)) chunk += plat::ReadLine(file) + ";";
    // Lua would also run precompiled bytecode, which can break its virtual machine: only source
    // text is accepted.
    if (!chunk.empty() && chunk[0] == LUA_SIGNATURE[0]) {
        game->echo("Error - binary chunk refused: " + path);
        return;
    }
    if (luaL_loadbuffer(L, chunk.data(), chunk.size(), path.c_str()) != 0) {
        game->echo("Error - " + lua_bytes(lua_tostring(L, -1)));
        lua_pop(L, 1);
        return;
    }
    limits(L).steps = 0;
    lua_sethook(L, countHook, LUA_MASKCOUNT, kHookEvery);
    if (lua_pcall(L, 0, 0, 0) != 0) {
        game->echo("Error - " + lua_bytes(lua_tostring(L, -1)));
        lua_pop(L, 1);
    }
    lua_sethook(L, nullptr, 0, 0);
}
