// The level script functions, the table of kinds and the script state a level runs in.
#include "tamsket/script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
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
    std::type_index type;  // the class its put makes
    std::function<TmodelPtr()> make;
};

template <class T>
Kind entry(const char* name) {
    return {name, typeid(T), [] { return std::make_shared<T>(); }};
}

// One row per kind, in the order the kinds are compared.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> table = {
        entry<Tboiler>("boiler"),
        entry<TboxL>("boxl"),
        entry<TboxS>("boxs"),
        entry<Tbrace>("brace"),
        entry<Tbrown>("brown"),
        entry<Tbutton>("button"),
        entry<Tburrow>("burrow"),
        entry<TburrowDoor>("burrowdoor"),
        entry<Tcart>("cart"),
        entry<Tcheese>("cheese"),
        entry<Tchain>("chain"),
        entry<TclearpipeH>("clearpipeh"),
        entry<TclearpipeV>("clearpipev"),
        entry<Tclock>("clock"),
        entry<Tcollector>("collector"),
        entry<Tcylinder>("cylinder"),
        entry<Tcrank>("crank"),
        entry<Tdish>("dish"),
        entry<Tdoor>("door"),
        entry<Tfloor1>("floor1"),
        entry<Tfloor2>("floor2"),
        entry<Tfurnace>("furnace"),
        entry<TgearL>("gearl"),
        entry<TgearM>("gearm"),
        entry<TgearS>("gears"),
        entry<TgearXL>("gearxl"),
        entry<Tgirder>("girder"),
        entry<Tground>("ground"),
        entry<Tjoint>("joint"),
        entry<Tlever>("lever"),
        entry<Tlift>("lift"),
        entry<Tmeter>("meter"),
        entry<Towl>("owl"),
        entry<TpipeC1>("pipec1"),
        entry<TpipeC2>("pipec2"),
        entry<TpipeC3>("pipec3"),
        entry<TpipeC4>("pipec4"),
        entry<TpipeC5>("pipec5"),
        entry<TpipeC6>("pipec6"),
        entry<TpipeH>("pipeh"),
        entry<TpipeV>("pipev"),
        entry<Tpiston>("piston"),
        entry<Tplate>("plate"),
        entry<Tplayer>("player"),
        entry<Tpole>("pole"),
        entry<Tpushbox>("pushbox"),
        entry<TrodL>("rodl"),
        entry<TrodS>("rods"),
        entry<Troof>("roof"),
        entry<Tsheet>("sheet"),
        entry<Tshovel>("shovel"),
        entry<Tslot>("slot"),
        entry<Tsmokestack>("smokestack"),
        entry<Tspring>("spring"),
        entry<Tstep>("step"),
        entry<Tstrut>("strut"),
        entry<Tsupport>("support"),
        entry<Ttank>("tank"),
        entry<TtrackL>("trackl"),
        entry<TtrackM>("trackm"),
        entry<TtrackR>("trackr"),
        entry<Ttruss>("truss"),
        entry<Tturbine>("turbine"),
        entry<Tvalve>("valve"),
        entry<Twall1>("wall1"),
        entry<TweightL>("weightl"),
        entry<TweightM>("weightm"),
        entry<TweightS>("weights"),
        entry<Twheel>("wheel"),
    };
    return table;
}

// ---- the script state's limits ----

using Clock = std::chrono::steady_clock;

constexpr int kHookEvery = 1000;              // instructions between two looks at the clock
constexpr std::size_t kBigBlock = 16u << 10;  // blocks from this size on can make one instruction slow
// While big blocks exist the clock is looked at every kWindowBytes / (their bytes) instructions, so
// that the instructions between two looks touch at most about kWindowBytes of strings together
// (comparing strings of zero bytes, the slowest case, takes about 12 ns a byte: 0.2 s).
constexpr std::size_t kWindowBytes = 16u << 20;

// Book-keeping of one script state. It lives exactly as long as the state: the allocator frees it
// with the state's last block, so a plain lua_close releases everything.
struct Limits {
    std::size_t used = 0;      // bytes the state holds
    std::size_t bigBytes = 0;  // of which in blocks of kBigBlock or more
    lua_State* L = nullptr;    // the state, for the count hook
    int inCall = 0;            // inside a script function: see CallGuard
    // While a level loads:
    bool running = false;  // its chunk runs (compiled, hooked)
    int hookEvery = kHookEvery;
    Clock::time_point deadline;
    bool stopped = false;     // the deadline stopped it
    std::string stopMessage;  // the deadline's error
    std::size_t hooks = 0;    // hooks its script has made
    bool toldObjects = false, toldHooks = false;
};

Limits& limits(lua_State* L) {
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    return *static_cast<Limits*>(ud);
}

Limits* loading = nullptr;  // the state whose level is loading now, if any
std::chrono::milliseconds deadline = kLoadDeadline;

bool overdue(Limits& lim) {
    if (!lim.stopped && Clock::now() >= lim.deadline) lim.stopped = true;
    return lim.stopped;
}

std::size_t big(std::size_t n) { return n >= kBigBlock ? n : 0; }

void countHook(lua_State* L, lua_Debug*);

void* capAlloc(void* ud, void* ptr, std::size_t osize, std::size_t nsize) {
    auto* lim = static_cast<Limits*>(ud);
    if (nsize == 0) {
        std::free(ptr);
        if (ptr) {
            lim->used -= osize;
            lim->bigBytes -= big(osize);
        }
        if (lim->used == 0) delete lim;  // the state's own block was the last one
        return nullptr;
    }
    if (nsize > osize && !lim->inCall) {
        if (lim->used - osize + nsize > kScriptMemory) return nullptr;
        if (lim->running && nsize > kScriptBlock) return nullptr;
    }
    void* p = std::realloc(ptr, nsize);
    if (!p) {
        if (lim->used == 0) delete lim;  // the state could not even be made
        return nullptr;
    }
    lim->used = lim->used - osize + nsize;
    lim->bigBytes = lim->bigBytes - big(osize) + big(nsize);
    // A new big block may make the next instructions slow: look at the clock after the next one,
    // and let the hook choose how often from then on. (Lua allows setting the hook at any time.)
    if (lim->running && big(nsize) > big(osize)) {
        lim->hookEvery = 1;
        lua_sethook(lim->L, countHook, LUA_MASKCOUNT, 1);
    }
    return p;
}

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

std::string secondsText(std::chrono::milliseconds d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(d.count()) / 1000.0);
    return buf;
}

// Ends the running level with the deadline's error. Called only where no C++ object is alive in
// between, since a Lua error skips C++ destructors.
[[noreturn]] void stopLevel(lua_State* L) {
    Limits& lim = limits(L);
    lim.stopped = true;
    {
        CallGuard guard(L);  // the message's few bytes are never refused
        lua_pushlstring(L, lim.stopMessage.data(), lim.stopMessage.size());
    }
    lua_error(L);
    std::abort();  // lua_error does not return
}

// Sets the count hook to look at the clock as often as the big blocks held now ask.
void watch(lua_State* L, Limits& lim) {
    int every = kHookEvery;
    if (lim.bigBytes > 0) every = static_cast<int>(std::clamp<std::size_t>(kWindowBytes / lim.bigBytes, 1, kHookEvery));
    if (every == lim.hookEvery) return;
    lim.hookEvery = every;
    lua_sethook(L, countHook, LUA_MASKCOUNT, every);
}

void countHook(lua_State* L, lua_Debug*) {
    Limits& lim = limits(L);
    if (overdue(lim)) stopLevel(L);
    watch(L, lim);
}

// Runs the work of one script function; then, with the work's C++ objects gone, ends the level if
// its time is up (a cascade the work started may have run into the deadline).
int scriptFunction(lua_State* L, int (*work)(lua_State*)) {
    int results = 0;
    {
        CallGuard guard(L);
        results = work(L);
    }
    Limits& lim = limits(L);
    if (lim.running && overdue(lim)) stopLevel(L);
    return results;
}

// The level's source handed to the compiler a piece at a time, so that the clock is looked at
// while it compiles: some short sources take the compiler minutes. When the time is up the source
// simply ends there; the load then reports the deadline whatever the compiler made of it.
struct Source {
    const std::string& text;
    std::size_t pos;
    Limits& lim;
};

constexpr std::size_t kSourcePiece = 4096;

const char* nextPiece(lua_State*, void* ud, std::size_t* size) {
    auto* src = static_cast<Source*>(ud);
    *size = 0;
    if (src->pos >= src->text.size() || overdue(src->lim)) return nullptr;
    *size = std::min(kSourcePiece, src->text.size() - src->pos);
    const char* piece = src->text.data() + src->pos;
    src->pos += *size;
    return piece;
}

// ---- reading arguments ----

// Truncated toward zero; beyond the int range the nearest end, and a NaN the lowest int.
int argInt(lua_State* L, int i) { return toInt(lua_tonumber(L, i)); }

// The argument's text up to its first zero byte, but no more than a message line can show: a
// script's string may be as long as its memory allows, and copying it whole would cost the game
// as much again. One byte more than a line holds is read, so the line knows it was cut.
std::string argString(lua_State* L, int i) {
    std::size_t len = 0;
    const char* s = lua_tolstring(L, i, &len);
    if (!s) return std::string();
    const std::size_t n = std::min(len, Toutput::kMaxText + 1);
    const void* zero = std::memchr(s, 0, n);
    return std::string(s, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - s) : n);
}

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

// A refusal at one of the world's bounds: its line is shown the first time only, so a loop that
// keeps meeting the bound leaves one line.
void refuse(bool& told, const std::string& line) {
    if (told) return;
    told = true;
    game->echo(line);
}

std::string fixed9(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%#.9g", static_cast<double>(v));
    return buf;
}

int echoWork(lua_State* L) {
    game->echo(argString(L, 1));
    return 0;
}

int putWork(lua_State* L) {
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
    if (k != "player" && game->Count() >= kMaxObjects) {
        refuse(limits(L).toldObjects,
               "ERROR - Called function put with the world full (" + std::to_string(kMaxObjects) + " objects)");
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

int getWork(lua_State* L) {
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

int setWork(lua_State* L) {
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

int hookWork(lua_State* L) {
    Limits& lim = limits(L);
    if (lim.hooks >= kMaxHooks) {
        refuse(lim.toldHooks,
               "ERROR - Called function hook with the world full (" + std::to_string(kMaxHooks) + " hooks)");
        return 0;
    }
    const int listener = argInt(L, 1);
    const int sender = argInt(L, 2);
    const int state = argInt(L, 3);
    const int reaction = argInt(L, 4);
    const int data = argInt(L, 5);
    TmodelPtr m = listed(listener, "hook");
    if (!m) return 0;
    m->listen(sender, state, reaction, data);
    ++lim.hooks;
    return 0;
}

}  // namespace

int api_echo(lua_State* L) { return scriptFunction(L, echoWork); }
int api_put(lua_State* L) { return scriptFunction(L, putWork); }
int api_get(lua_State* L) { return scriptFunction(L, getWork); }
int api_set(lua_State* L) { return scriptFunction(L, setWork); }
int api_hook(lua_State* L) { return scriptFunction(L, hookWork); }

int api_error(const std::string& message, const std::string& file) {
    game->echo("ERROR - " + message + " in file " + file);
    return 0;
}

lua_State* script_newstate() {
    auto* lim = new Limits;
    lua_State* L = lua_newstate(capAlloc, lim);
    if (!L) return nullptr;
    lim->L = L;
    lua_register(L, "echo", api_echo);
    lua_register(L, "put", api_put);
    lua_register(L, "get", api_get);
    lua_register(L, "set", api_set);
    lua_register(L, "hook", api_hook);
    lua_showerror = api_error;
    return L;
}

bool script_overdue() { return loading && overdue(*loading); }

void script_setdeadline(std::chrono::milliseconds d) { deadline = d; }

const char* script_kindof(const Tmodel& m) {
    for (const Kind& row : kinds())
        if (row.type == typeid(m)) return row.name;
    return "";
}

std::string script_chunkid(const std::string& name) {
    // Lua's rules: "=name" is shown as name, "@file" as the file's name, anything else as
    // [string "text"], cut at a line break; each kept within LUA_IDSIZE bytes with "..." marking a cut.
    std::size_t room = LUA_IDSIZE - 1;
    if (!name.empty() && name[0] == '=') return name.substr(1, room);
    if (!name.empty() && name[0] == '@') {
        room -= std::strlen(" '...' ");
        const std::string file = name.substr(1);
        return file.size() > room ? "..." + file.substr(file.size() - room) : file;
    }
    room -= std::strlen(" [string \"...\"] ");
    std::size_t len = std::min(name.find_first_of("\r\n"), name.size());
    if (len > room) len = room;
    return "[string \"" + name.substr(0, len) + (len < name.size() ? "..." : "") + "\"]";
}

void script_load(lua_State* L, const std::string& path) {
    Limits& lim = limits(L);
    lim.deadline = Clock::now() + deadline;
    lim.stopped = false;
    lim.hooks = 0;
    lim.toldObjects = lim.toldHooks = false;
    std::string refusal;
    std::shared_ptr<plat::TStream> file = plat::ReadFile(path, kLevelBytes, refusal);
    if (!file) {
        game->echo(refusal.empty() ? "error 404" : "Error - cannot read " + path + ": " + refusal);
        return;
    }
    // Every line end becomes ";": a statement may not run on to the next line, and a "--"
    // comment hides the rest of the file. Levels are written for exactly that.
    std::string chunk;
    while (!plat::Eof(file)) chunk += plat::ReadLine(file) + ";";
    file.reset();
    // Lua would also run precompiled bytecode, which can break its virtual machine: only source
    // text is accepted.
    if (!chunk.empty() && chunk[0] == LUA_SIGNATURE[0]) {
        game->echo("Error - binary chunk refused: " + path);
        return;
    }
    // Begun as Lua begins the chunk's own messages: [string "path"]:1:
    lim.stopMessage = script_chunkid(path) + ":1: the level ran for more than " + secondsText(deadline) + " seconds";
    const int top = lua_gettop(L);
    loading = &lim;
    Source source{chunk, 0, lim};
    int failed = lua_load(L, nextPiece, &source, path.c_str());
    if (!failed && !lim.stopped) {
        lim.running = true;
        lim.hookEvery = 0;
        watch(L, lim);  // the chunk's own constants may be big already
        failed = lua_pcall(L, 0, 0, 0);
        lua_sethook(L, nullptr, 0, 0);
        lim.running = false;
    }
    loading = nullptr;
    // Once the deadline has passed its line is the one shown, whatever else went wrong at the end:
    // the compiler met the end of what it was given, or the error could not be made in the memory
    // left.
    if (lim.stopped)
        game->echo("Error - " + lim.stopMessage);
    else if (failed)
        game->echo("Error - " + lua_bytes(lua_tostring(L, -1)));
    lua_settop(L, top);
}
