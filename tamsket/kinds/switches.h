#pragma once
// The switches the player works with his body. The valve counts landings up to fully open, the
// crank reports whether he is turning it, the button latches once, the plate reports whether
// anything rests on it; each state change is broadcast to the machines hooked to it. The spring
// broadcasts nothing: it throws the player upward.
//
// Each update finds the player already snapped onto the switch by the frame loop when it supports
// him. Valve, crank and spring never block him sideways; button and plate stop him like any solid.
#include "tamsket/bases.h"

// States 0..5: opened by so many notches; 6 (maxstate): fully open, landings do nothing.
class Tvalve : public Tsprite {
public:
    int maxstate = 6;
    int sensitive = 0;  // 1 while the player is off the valve; a landing turns it only then

    Tvalve();
    int update() override;
    int blocks(Tmodel& m, int n) override;
    // One notch: the wheel animation restarts, and the new state is broadcast.
    virtual int turn();
};

// State 0 idle, 1 turning while the player walks right on it (held in place, the wheel turns).
// States other than 0 and 1 are never changed by the crank.
class Tcrank : public Tmodel {
public:
    int wheela = 0;   // wheel rotation in degrees
    int wheelo = 20;  // how far above the centre the wheel is drawn

    Tcrank();
    int draw() override;
    int update() override;
    int blocks(Tmodel& m, int n) override;
};

// State 0 armed, 1 pressed for good (drawn glowing); any other state ignores the player.
class Tbutton : public Tmodel {
public:
    Tbutton();
    int draw() override;
    int update() override;
};

// State 0 released, 1 pressed by the player or any solid model resting on it; -1 inert and drawn
// pressed; any other state inert and drawn released.
class Tplate : public Tmodel {
public:
    Tplate();
    int draw() override;
    int update() override;
    // Every change taps, also a release and a change made by a reaction; then store and broadcast.
    int setState(int s) override;
};

// Launches the player who stands on it, in any state; it never moves.
class Tspring : public Tmobile {
public:
    int gPush = -24;      // vertical speed given at launch (negative: up)
    float yscale = 1.0f;  // vertical drawing squash: 0.2 at a launch, back to 1.0 by 0.1 a frame

    Tspring();
    int draw() override;
    int update() override;
    int blocks(Tmodel& m, int n) override;
};
