#pragma once
// The game controller (Tgame), its camera, pointer and message lines, and the game unit's shared
// globals and start-up. World models reach the controller only through the global `game`.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"
#include "platform/gfx.h"
#include "platform/list.h"
#include "tamsket/bases.h"
#include "tamsket/model.h"
#include "tamsket/world_index.h"

struct lua_State;
class Tplayer;  // tamsket/kinds/player.h

// The view onto the world. (x, y) is the world position of the view's top-left corner; every
// drawing subtracts it. The view follows the player (or the owl / cheese in the opening and ending).
class Tcamera : public Tpoint {
public:
    int w = 0;           // view size, the display's
    int h = 0;
    int speed = 10;      // drift per frame toward _y
    int _y = 0;          // vertical target: the view's top y the drift heads for
    int offset = 10;     // not consulted
    int lockrange = 20;  // how near the standing player must be to the view's middle to lock
    int b = 400;         // margin around the view within which sees() counts a point as visible

    // The view's left edge becomes x at once.
    virtual int tox(int x);
    // Sets the vertical target only.
    virtual int toy(int y);
    // Vertical follow (lock, drift, margins) and the centring of the opening and ending.
    virtual int update();
    // 1 when p's centre lies within the view widened by b on every side (inclusive).
    virtual int sees(const Tpoint& p);
};

// The pointer, in view pixels, and the left button.
class Tmouse : public Tpoint {
public:
    int hit = 0;   // presses since the previous update
    int down = 0;  // held now

    virtual int update();
};

// One message line.
class Tmessage {
public:
    std::string text;
    int time = 0;   // frames left
    int error = 0;  // non-zero: drawn orange
};

// The message lines, newest first. A line is drawn for dspTime + 1 frames, fading over the last 500.
class Toutput : public plat::TList<Tmessage> {
public:
    int dspTime = 1000;
    int dspHeight = 12;
    plat::TImageFont dspFont;  // none: the current font

    // A line keeps at most kMaxText characters of its text, then "..." marks the cut: far wider
    // than any view, and a level could otherwise hand over texts of hundreds of megabytes.
    static constexpr std::size_t kMaxText = 1000;
    // Lines are stacked upwards from the newest, and a newer line never dies before an older one,
    // so a line with more than kMaxLines newer ones stays far above the top of any view for its
    // whole life. At most twice that many are kept; a flood of lines cannot fill the memory.
    static constexpr std::size_t kMaxLines = 200;

    // Draws every live line (newest at (x, y), older ones higher), counts each down, drops the dead.
    virtual int show(int x, int y);
    // Adds a line at the front, its text cut to kMaxText.
    virtual int add(const std::string& text, int error);
};

// The running game: the world list of models (in the order they were put), the player apart from
// it, camera, pointer, message lines and the Lua state the level runs in. Exactly one is current,
// the global `game`; make it current *before* calling Load (the script functions act on `game`).
class Tgame : public plat::TList<Tmodel> {
public:
    lua_State* lua = nullptr;
    std::shared_ptr<Tcamera> camera;
    std::shared_ptr<Tmouse> mouse;
    std::shared_ptr<Tplayer> player;
    std::shared_ptr<Toutput> output;
    int polledInput = 1;  // input from the devices: run reads the pointer; put hands it to a player
    int paused = 0;
    int over = 0;       // the frame loop ends; set by kill
    int letterbox = 0;  // the 1024x768 full-screen mode with black bars
    int _uid = 0;       // the id most recently given out by put
    int debug = 0;      // diagnostic: no background, and broadcast echoes a trace line
    int complete = 0;   // the game is finished ("the end")
    // Diagnostic: false makes every scan of nearby() walk the whole list, as a check of the index.
    bool useIndex = true;

    // New: an empty game; the camera takes the open display's size; the script functions are
    // registered in a fresh Lua state.
    Tgame();
    ~Tgame() override;

    // Empties the world, makes a new player, reads and runs the level script at path (a disk path
    // or "incbin::NAME"). Failures become message lines. Returns 0.
    virtual int Load(const std::string& path);
    virtual int drawBg();
    virtual int kill();
    virtual int pause();
    // One frame of the world.
    virtual int run();
    // Gives m the next id, places it with m->setXY(x, y) and appends it to the world; a Tplayer
    // replaces `player` instead. Returns the id.
    virtual int put(const TmodelPtr& m, int x, int y);
    virtual int echo(const std::string& text);
    // The first listed model with this id, or null. Found through an index of the ids that put
    // gave (an id is not written after that; a model whose id was is still found, by a walk).
    virtual TmodelPtr get(int id);
    // Delivers (sender, state) to every matching listener, in list order and hook order, depth
    // first. A runaway cascade of hooks is cut with one "ERROR - " line when it nests
    // kMaxBroadcastDepth deep or, counting from its outermost broadcast, has made
    // kMaxCascadeReactions reactions (a few dozen hooks can branch into billions); a cascade that a
    // loading level started also ends when the load's deadline passes. All the broadcasts of one
    // frame (from the start of run to the start of the next), or of one load, make at most
    // kMaxFrameReactions reactions: the rest of that frame's or load's are cut, with one line the
    // first time in a game's play (and at each load that meets it), so that machines that set off
    // a cascade in every frame cannot stop the game.
    virtual int broadcast(int sender, int state);
    // Model m, listed or not, has just made a hook on sender (Tmodel::listen).
    void hookMade(Tmodel& m, int sender);

    static constexpr int kMaxBroadcastDepth = 1000;
    static constexpr long kMaxCascadeReactions = 100'000;
    static constexpr long kMaxFrameReactions = 1'000'000;

    // The scans that look for what supports or blocks a model, or rests on it: visit(m) for the
    // listed models that may come within reach of `around` (WorldIndex::kReach), in list order,
    // until visit returns true. While a frame runs these are the models near it; otherwise every
    // listed model. Either way a model left out would have answered no to supports and blocks.
    // A scan that asks only whether `around` supports a model passes its top edge as `above`: a
    // model whose centre lies lower may be left out too. The candidates are those of the world as
    // the scan begins, taken one at a time: visit may ask supports and blocks (and what they set
    // off), and move `around` in the step that ends the scan, but it adds, removes and moves no
    // other model. `around` itself may be left out (a model that has moved in its own update is
    // filed anew after it): no kind supports or blocks itself.
    template <class F>
    void nearby(const Tmodel& around, F&& visit, double above = WorldIndex::kAnywhere);
    // visit(m) for each listed model of one of the kinds kept apart (burrows, owls, cheeses,
    // carts), in list order, as a walk of the whole list would meet them: one of the kind put
    // meanwhile is reached, one removed before it is reached is not, and visit may remove the
    // model it is given (which lives until the walk ends).
    template <class F>
    void each(WorldIndex::Apart kind, F&& visit);

    // Builds without NDEBUG check answers of the world index, of `get` and of the hooks on a sender
    // against walks of the whole list. A walk costs what the index saves, so checking every answer
    // would make a long play quadratic in the world again: one answer in `checkEvery` is checked
    // (a prime, so that no loop's period keeps meeting only unchecked answers), and every answer of
    // the world index and `get` in a world of up to 256 models; 1 checks all, 0 none. (The hooks'
    // check walks every hook as well, and one model may hold 40,000 of them.)
    static inline unsigned checkEvery = 31;

protected:
    void linked(Node& n) override;
    void unlinking(Node& n) override;
    void cleared() override;
    Located locate(const Tmodel* m, Node*& n) const override;

private:
    // Whether this answer is one that builds without NDEBUG check (see checkEvery).
    bool checkThis(bool smallWorldsAll = true) {
        return checkEvery != 0 && ((smallWorldsAll && Count() <= 256) || ++answers_ % checkEvery == 0);
    }
    unsigned answers_ = 0;
    // Checks a whole answer of the index against the whole list (builds without NDEBUG).
    void checkNear(const Tmodel& around, const std::vector<Tmodel*>& found, double above);
    // Checks the list of a kind kept apart against the whole list (builds without NDEBUG).
    void checkApart(WorldIndex::Apart kind);

    std::uint64_t worldTag_;  // what the models of this world hold in Tmodel::worldTag_
    WorldIndex index_;
    std::unordered_map<int, Node*> byId_;  // id -> the first node put under it
    std::vector<int> slotId_;              // per index slot: the id its node is filed under
    bool indexing_ = false;                // a frame is running: nearby() asks the index

    // The listed models that hold a hook on a sender, in list order, each node once: all that a
    // broadcast from it has to look at. Kept as hooks are made and models join and leave the
    // world, so that a change costs what the model's own hooks cost, not a walk of the world. A
    // node whose model has left stays in the list, passed over, until the list drops the gone ones
    // (when they are half of it); an entry holds the node's place, which a node that is used again
    // does not keep. Hooks are made only while a level loads, in any order: the list is put in
    // order by the first broadcast that needs it.
    struct Hooked {
        std::vector<std::pair<std::int64_t, Node*>> nodes;
        std::size_t gone = 0;  // about how many entries are of models that have left
        bool ordered = true;
        static bool live(const std::pair<std::int64_t, Node*>& e) { return e.second->live && e.second->order == e.first; }
    };
    // The model in node n holds a hook on sender.
    void hook(int sender, Node& n);
    // The model in node n leaves the world.
    void unhook(Node& n);
    // The list for sender, to be held while a broadcast walks it (a change replaces the list
    // instead of changing one that is walked).
    std::shared_ptr<const Hooked> hookedOn(int sender);
    // The list for sender as one that may be changed: a copy when a broadcast holds it.
    Hooked& own(std::shared_ptr<Hooked>& list);
    // Checks hookedOn's answer against a walk of the world (builds without NDEBUG).
    void checkHooked(int sender, const Hooked& found);
    std::unordered_map<int, std::shared_ptr<Hooked>> hooked_;

    long spent_ = 0;           // reactions made in this frame or load
    bool spentOut_ = false;    // ... and it may make no more
    bool spentShown_ = false;  // the line of a frame that ran out has been shown
    bool loading_ = false;     // a level is loading
    int depth_ = 0;        // broadcasts nested now
    long reactions_ = 0;   // reactions made in the current cascade
    bool cut_ = false;     // the current cascade ran into a bound
    bool halted_ = false;  // the current cascade ran into the load's deadline: nothing more reacts
};

template <class F>
void Tgame::nearby(const Tmodel& around, F&& visit, double above) {
    if (!indexing_ || !std::isfinite(around.x) || !std::isfinite(around.y)) {
        // Out of a frame, or for a model that is nowhere, nothing is ruled out.
        for (const TmodelPtr& m : *this)
            if (m && visit(*m)) return;
        return;
    }
#ifndef NDEBUG
    if (checkThis()) {
        std::vector<Tmodel*> found;
        index_.near(around, found, above);
        checkNear(around, found, above);
        for (Tmodel* m : found)
            if (visit(*m)) return;
        return;
    }
#endif
    WorldIndex::Near scan;
    index_.near(around, scan, above);
    const std::pair<std::int64_t, Tmodel*>* end = nullptr;
    if (auto* m = scan.listed(end)) {
        for (; m != end; ++m)
            if (visit(*m->second)) return;
        return;
    }
    while (Tmodel* m = scan.next())
        if (visit(*m)) return;
}

template <class F>
void Tgame::each(WorldIndex::Apart kind, F&& visit) {
#ifndef NDEBUG
    if (checkThis()) checkApart(kind);
#endif
    const auto hold = begin();  // what visit removes lives until the walk ends
    std::int64_t after = std::numeric_limits<std::int64_t>::min();
    while (Tmodel* m = index_.nextApart(kind, after)) visit(*m);
}

// m as a T, or null: dynamic_cast's answer. The owl and the shovel ask it of every model in the
// frames in which they walk the world, where dynamic_cast cost more than the walk itself; a model's
// class never changes, so the answer is worked out once per class and looked up after that.
template <class T>
T* As(Tmodel* m) {
    if (!m) return nullptr;
    struct Known {
        const std::type_info* type = nullptr;
        bool is = false;
    };
    static std::array<Known, 256> known;  // open addressing on the type's address
    const std::type_info* type = &typeid(*m);
    std::size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 4) % known.size();
    for (std::size_t probes = 0; probes < known.size(); ++probes, i = (i + 1) % known.size()) {
        if (known[i].type == type) return known[i].is ? static_cast<T*>(m) : nullptr;
        if (!known[i].type) {
            known[i] = {type, dynamic_cast<T*>(m) != nullptr};
            return known[i].is ? static_cast<T*>(m) : nullptr;
        }
    }
    return dynamic_cast<T*>(m);  // more classes than the table holds
}

// ---- globals of the game unit ----
extern std::shared_ptr<Tgame> game;    // the current game
extern int GAMEWIDTH;                  // 800 until the display switch changes it
extern int GAMEHEIGHT;                 // 500
extern plat::TImageFont verdana;       // small text: menu and message lines
extern plat::TImageFont gameFont;      // large: "the end"
extern std::vector<std::string> REACTIONS;  // 16 names indexed by reaction code (10..15 empty)
// Class-wide sound channels, allocated once by the start-up. The fan and the sinking weight expose
// them as `Tturbine::tch` / `Tsinker::sinch` (static inline reference members bound to these).
extern plat::TChannel Tturbine_tch;
extern plat::TChannel Tsinker_sinch;

// The game unit's start-up: embedded fonts and level, the image, Lua binding and sound units,
// the two channels, REACTIONS and the fonts. Runs once (a second call does nothing); returns 0.
int game_startup();

// The player's class comes with its own unit; every user of the game sees it complete, because the
// frame loop and many machines read his fields through game->player.
#include "tamsket/kinds/player.h"
