#pragma once
// The game controller (Tgame), its camera, pointer and message lines, and the game unit's shared
// globals and start-up. World models reach the controller only through the global `game`.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/gfx.h"
#include "platform/list.h"
#include "tamsket/bases.h"
#include "tamsket/model.h"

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
    // The first listed model with this id, or null.
    virtual TmodelPtr get(int id);
    // Delivers (sender, state) to every matching listener, in list order and hook order, depth
    // first. A runaway cascade of hooks is cut with one "ERROR - " line when it nests
    // kMaxBroadcastDepth deep or, counting from its outermost broadcast, has made
    // kMaxCascadeReactions reactions (a few dozen hooks can branch into billions); a cascade that a
    // loading level started also ends when the load's deadline passes.
    virtual int broadcast(int sender, int state);

    static constexpr int kMaxBroadcastDepth = 1000;
    static constexpr long kMaxCascadeReactions = 100'000;

private:
    int depth_ = 0;        // broadcasts nested now
    long reactions_ = 0;   // reactions made in the current cascade
    bool cut_ = false;     // the current cascade ran into a bound
    bool halted_ = false;  // the current cascade ran into the load's deadline: nothing more reacts
};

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
