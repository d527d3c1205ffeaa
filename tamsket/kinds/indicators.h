#pragma once
// The objects that show a state rather than act on the player: the pressure meter, the glass
// pipes, the tank, the boiler's gauge glass and the furnace with its glow and flames. Their states
// come from reactions to other machines' broadcasts.
#include "platform/list.h"
#include "tamsket/bases.h"

// A gauge whose hand shows the state 0..100, from 210 degrees at 0 to 510 at 100. A reaction may
// store and broadcast more than 100 (or less than 0); the next update clamps it without a
// broadcast.
class Tmeter : public Tmodel {
public:
    Tmeter();
    int update() override;
    int draw() override;
};

// Glass pipes: full of water in state 1, empty in every other. Not solid.
class TclearpipeH : public Tmodel {
public:
    TclearpipeH();
    int draw() override;
};
class TclearpipeV : public Tmodel {
public:
    TclearpipeV();
    int draw() override;
};

// A solid prop; its box is 30 px narrower and 10 px lower than the picture, so the player stands
// 5 px into the picture's top.
class Ttank : public Tmodel {
public:
    Ttank();
};

// The boiler: a half-transparent bar hangs over its gauge glass and shortens as the state (0..100,
// clamped like the meter's) rises. It never moves.
class Tboiler : public Tmobile {
public:
    Tboiler();
    int update() override;
    int draw() override;
};

// The furnace: lit in state 1, with a glow and up to 20 flames that fade in, rise, fade out and
// are reborn. The flames go on cycling unseen while it is out, so relighting shows them all at
// once. It never moves.
class Tfurnace : public Tmobile {
public:
    plat::TList<Tparticle> particles;  // the flames; only ever added

    Tfurnace();
    int update() override;
    int draw() override;
    // Every state but 0 roars (Sfurnace); then store and broadcast.
    int setState(int s) override;
    // One new flame below the centre.
    virtual int makeFire();
};
