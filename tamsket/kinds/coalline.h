#pragma once
// The coal line: carts that roll along their track when a hooked lever sends them, and shovels on
// chains that hooked levers lower, raise back to their rest height and, only when fully up, move
// sideways. A lowered shovel that touches a cart stops; an empty one takes the coal out of a loaded
// cart at rest, a full one tips its coal into an empty cart at rest. Both exchanges are broadcast
// as the cart's new state, so machines hooked to the cart (a furnace, a meter) react.
#include "platform/audio.h"
#include "tamsket/bases.h"

// Cart states: 0 empty at rest, 1 empty rolling, 2 loaded at rest, 3 loaded rolling. Any other
// state does not roll and draws coal when it is above 1. The player can stand on a cart (it carries
// him and keeps the view centred on him vertically) but never bumps into one from the side.
class Tcart : public Tmodel {
public:
    plat::TChannel ch;  // the cart's own channel; only its rolling sound plays on it

    Tcart();

    // The coal (loaded states) under the cart, the cart over it.
    int draw() override;
    // One rolling step, clamped with stop; then the player it supports is carried by the full step
    // and the view recentred on him.
    int move() override;
    // Rolls in states 1 and 3 (the rolling sound kept going); any other state pauses the channel.
    int update() override;
    // Never the cart itself, never a player; otherwise Tmodel's test (a box is stopped).
    int blocks(Tmodel& m, int n) override;
    // Movement reactions start it with go; SETSTATE broadcasts, ADD/SUBSTATE write directly;
    // the revolve reactions are ignored.
    int react(Tlistener& l) override;
    // 1 -> 0 and 3 -> 2 (the load stays), without a broadcast.
    virtual int stop();
    // 0 -> 1 and 2 -> 3 without a broadcast; the rolling sound restarts in any case.
    virtual int go();
};

// Shovel states: 0 at rest, 1 moving along a. Its rest height is oy, where it was put: the top of
// its travel and the height of its pulley. The player passes through it (solid 0).
class Tshovel : public Tsprite {
public:
    int linksize = 30;  // spacing of the drawn chain links
    int hoffset = 0;    // how far the chain is let out
    int full = 0;       // 1 while it holds coal

    Tshovel();

    // The shovel, then the chain from it up to the pulley, then the pulley.
    int draw() override;
    // One step, clamped to the sideways bounds, the rest height and maxY; a cart in the way stops
    // it one step short, and the two may exchange the coal.
    int move() override;
    // Raising or lowering lets the chain in or out; a sideways order below the rest height stops it.
    int update() override;
    // Every start of a movement plays the machine sound; then store and broadcast.
    int setState(int s) override;
};
