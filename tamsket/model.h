#pragma once
// The world object model: points, the base of every object a level can place (Tmodel), the hook
// record (Tlistener) and the ten reaction codes.
//
// Arithmetic: float fields are 32-bit; every expression over them is computed in double and stored
// back as float. Integer halves (w / 2 on ints) and float->int conversions truncate toward zero.
// World y grows downwards; headings are whole degrees, 0 up, 90 right, 180 down, 270 left, and are
// never wrapped into 0..359. A step of v along heading a adds v*Sin(a) to x and subtracts v*Cos(a)
// from y. Screen position = world position - (game->camera->x, game->camera->y).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx.h"
#include "platform/list.h"
#include "platform/maths.h"

// The game converts and adds as plat does (saturating casts, wrapping sums).
using plat::toInt;
using plat::wrapAdd;
using plat::wrapSub;

// ---- reaction codes: what a hook makes its model do ----

inline constexpr int R_REMOVE = 0;     // leave the world list; the state stays
inline constexpr int R_SETSTATE = 1;   // setState(data)
inline constexpr int R_ADDSTATE = 2;   // setState(state + data)
inline constexpr int R_SUBSTATE = 3;   // setState(state - data)
inline constexpr int R_LOWER = 4;      // setState(1); a = 180; maxY = data
inline constexpr int R_RAISE = 5;      // setState(1); a = 0; minY = data
inline constexpr int R_LEFT = 6;       // setState(1); a = 270; minX = data
inline constexpr int R_RIGHT = 7;      // setState(1); a = 90; maxX = data
inline constexpr int R_REVOLVE = 8;    // setState(2); a = 90; turnspeed = data; back to the origin
inline constexpr int R_REVOLVECC = 9;  // setState(3); a = 270; turnspeed = data; back to the origin

// A point in world pixels with a heading. For a model and a particle (x, y) is the centre; for the
// camera the world position of the view's top-left corner; for the pointer a position in view pixels.
class Tpoint {
public:
    float x = 0.0f;
    float y = 0.0f;
    int a = 0;

    virtual ~Tpoint() = default;
    // Heading in whole degrees from here to p. Straight above/below divides by 1, so at 58 px or
    // more it gives 0 above and 179 below, never 90 off the vertical.
    virtual int ato(const Tpoint& p);
    // Distance from here to p.
    virtual float dto(const Tpoint& p);
    // x, y become the two ints.
    virtual int setXY(int x, int y);
    // One pixel at (x, y) taken as screen coordinates (no camera offset). Nobody calls it.
    virtual int draw();
};

// One hook, held by the model that reacts: when the model `forsender` broadcasts `forstate`, the
// holder performs `reaction` with `data`. Made only by Tmodel::listen.
class Tlistener {
public:
    int forsender = 0;
    int forstate = 0;
    int reaction = 0;
    int data = 0;
};

class Tmodel;
using TmodelPtr = std::shared_ptr<Tmodel>;

// A displacement in world pixels, in double: what a carrier moves its rider by.
struct Toffset {
    double dx = 0.0;
    double dy = 0.0;
};

// The base of every world object. Kinds derive from it (usually through Tmobile, Tsprite or
// Trotater), set their images and fields in their constructor (the constructor is the kind's
// `New`, the destructor its `Delete`) and override what they do differently.
//
// Contract with the game controller (Tgame, game.h), all on the frame loop's one thread:
// - The kind's constructor runs first (script `put`, or a machine); then Tgame::put gives the id,
//   calls setXY(x, y) and appends the model to the world list (the player is kept apart).
// - update(): called by Tgame::run once per frame for every listed model while the game is not
//   paused, in list order; right before it, run asks supports(*game->player) and, when it answers
//   1, snaps the player onto this model. update may move the model, change any of its fields,
//   change other models and the player, add models (Tgame::put) and remove models (game->Remove),
//   itself included; models appended are updated in the same pass.
// - draw(): called by Tgame::run for every listed model that camera->sees, paused or not, right
//   after the model's own update. It draws at world position - camera position and must leave the
//   drawing state white, alpha 1, scale 1, rotation 0. It must not change the world (animations
//   advance when drawn, which is the one exception the game relies on).
// - supports(m): asked with the player by Tgame::run each unpaused frame, by move() before each
//   step, and by machines. Answers only; no side effects in the base.
// - blocks(m, n): asked by the player's move and by the pushable box / cheese, always n = 0.
//   Answers; a pushable box also records that it was pushed.
// - setState(s): the one way a state change that others may hook is made: store state, then
//   game->broadcast(id, s), which runs every matching reaction at once, depth first, before
//   setState returns. Overrides repeat that order themselves (with a sound before, or after for
//   the clock) and do not call the base.
// - react(l): called by Tgame::broadcast for each listener of this model whose forsender/forstate
//   match. It calls setState before changing heading, bounds, turnspeed or position, so reactions
//   nested in that broadcast still see the old ones.
// - move(): one step of `speed` along `a`, carrying the player when this model supports him,
//   clamped to the four bounds with setState(0) on each clamp. The player is carried by the step
//   the model actually takes (boundedStep), so a carrier held back at a bound keeps its rider on
//   its top. Called by Tmobile::update and by machines.
// The base operations call setState, supports and drawFrame virtually, so overrides run from
// inside them. Every operation returns an int, 0 unless stated.
class Tmodel : public Tpoint {
public:
    std::array<plat::TImage, 8> img{};  // slot 0 is what the default draw shows
    plat::TList<Tlistener> listeners;   // the hooks this model reacts on, in the order added
    std::string class_;                 // the kind name written by the script's put ("class")
    std::string tempname;               // kept empty
    int solid = 1;                      // non-zero: takes part in support and blocking
    int state = 0;
    int id = 0;  // given by Tgame::put; hooks name models by it
    int w = 0;   // box, centred on (x, y)
    int h = 0;
    int speed = 1;  // pixels per move
    int minX = 0;
    int maxX = 6000;
    int minY = 0;
    int maxY = 6000;
    int ox = 0;  // origin: where setXY last placed the model
    int oy = 0;
    int turnspeed = 2;  // degrees per frame of a revolving Tmobile

    Tmodel() = default;
    Tmodel(const Tmodel&) = delete;
    Tmodel& operator=(const Tmodel&) = delete;
    ~Tmodel() override = default;

    // Places the model and records its origin (ox, oy).
    int setXY(int x, int y) override;
    // Image slot 0 at the centre, or the green outline with the id when slot 0 is empty.
    int draw() override;
    // Puts image into slot i (0..7); the box becomes the image's frame size, whatever the slot.
    virtual int setImg(const plat::TImage& image, int i);
    virtual int move();
    // The step that move() will take from here: `speed` along `a`, cut short on an axis where it
    // would cross a bound, so that it ends where the clamp puts the model. On an axis without a
    // clamp it is exactly the full step.
    Toffset boundedStep() const;
    // Moves a rider (the player standing on this model) by a step of this model.
    static void carry(Tmodel& rider, const Toffset& step);
    // Per-frame hook; nothing here.
    virtual int update();
    // Outlines the box in green.
    virtual int drawFrame();
    // 1 when m stands on this model: m's centre on or above this top edge and within half the
    // summed sizes (the sums are halved, as ints); both must be solid.
    virtual int supports(Tmodel& m);
    // 1 when this model stops m moving sideways. Only this model's solid counts.
    virtual int blocks(Tmodel& m, int n);
    virtual int setState(int s);
    // Adds a hook (duplicates allowed: a hook added twice reacts twice).
    virtual int listen(int sender, int state, int reaction, int data);
    virtual int react(Tlistener& l);

private:
    // Where a game's world list holds this model, kept by that game (Tgame::linked): taking a
    // model out, or finding the node of a model that gains a hook, then costs the same wherever it
    // stands in a world of any size.
    friend class Tgame;
    std::uint64_t worldTag_ = 0;  // the world (a game between two clears) the two below count in
    void* worldNode_ = nullptr;   // its first node there; null when that one has gone
    int worldNodes_ = 0;          // how many nodes of that world hold it
};
