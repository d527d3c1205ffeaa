#pragma once
// Collectables and slots, which drive the ending. A collectable is a spinning, glowing token: the
// player touching it gains one item, the coins sound plays, golden sparks spiral inwards where it
// was, and the token leaves the world once the burst has faded. A slot in state 0 takes one item
// from a player touching it who holds any and goes to state 1 (broadcast), with a tap and the
// machine sound; below state 1 it is drawn grey and faded, in state 2 it turns.
#include <string>

#include "platform/list.h"
#include "tamsket/bases.h"

// The touch test and the spark burst shared by both. It never moves by state.
class Tusable : public Tmodel {
public:
    plat::TList<Tparticle> pList;  // the sparks
    float textalpha = 1.5f;        // the burst's fade, once no longer active
    std::string text;              // the burst's caption; nothing sets it
    int texty = 0;                 // the caption's world y
    int active = 0;                // 1 while it can still be collected

    // 1 when m's centre lies strictly inside this object's height and the widths overlap strictly.
    // Neither solid nor state is asked.
    virtual int touches(Tmodel& m);
    // Twenty sparks on a circle of radius 40 around (px, py), heading for its centre.
    virtual int doefx(int px, int py);
    // One step of the burst: the sparks run inwards and curve; they are never removed here.
    virtual int updateefx();
    virtual int drawefx();
};

class Tcollector : public Tusable {
public:
    int sizing = 0;        // 1 while the spin widens the picture
    float xscale = 1.0f;   // 0.1 .. 1.0

    Tcollector();
    // Burst step, spin, pick-up, and removal from the world 150 frames after the pick-up.
    int update() override;
    // Flickering glow and spinning token while active; the burst always.
    int draw() override;
};

class Tslot : public Tusable {
public:
    int rspeed = 5;  // degrees a frame in state 2

    Tslot();
    // State 0: takes one item from a touching player who holds any (setState(1), whose hooks run
    // at once). Then, state 2 (even if a hook just set it): a += rspeed.
    int update() override;
    int draw() override;
};
