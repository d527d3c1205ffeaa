#pragma once
// Loose objects the player moves by walking into them, falling under their own gravity: the
// pushable box and the cheese, the goal of the game.
//
// A push, frame by frame: the player's move steps into the box, the box's blocks answers yes and
// records `pushed`, and the player steps back. In the box's next update it moves `speed` (2) pixels
// away from the player, carrying a player standing on it. Boxes ask every model whether it blocks
// them, so a box pushed into another pushes that one in turn.
//
// Falling: there is no snap onto a supporter. The box adds 1 to its fall speed each frame and a
// supporter cancels it; once the fall is faster than about half its own height it can pass through
// a floor in one step. The fall has no limit other than maxY.
#include "tamsket/bases.h"

class Tpushbox : public Tmobile {
public:
    int pushed = 0;       // answered yes to a blocking test since the last update
    float gforce = 0.0f;  // falling velocity
    int maxgforce = 16;   // kept, but nothing reads it: the fall is not limited

    Tpushbox();

    // Tmodel::blocks, and a yes also marks the box as pushed.
    int blocks(Tmodel& m, int n) override;
    // Ignores the state: the push step, gravity, support (never from a Tsupport) and the step back
    // from a model that blocks it.
    int update() override;

protected:
    // The push step, gravity, support and blocking, and the fall, clamped at maxY. Returns 1 when
    // the clamp happened. A Tsupport holds the object only when supportsHold is set.
    int fall(bool supportsHold);
};

// The goal: a box that rests on supports too, never goes below 4160 (where it hands control back to
// a player held while it falls) and completes the game once its centre is left of x = 20.
class Tcheese : public Tpushbox {
public:
    Tcheese();

    int update() override;
};
