#pragma once
// The machines that keep moving once a state sets them going, and whose reversals drive other
// machines: the piston, whose top rises and falls between two stroke limits; the hanging chain,
// whose length grows and shrinks between two limits; and the four gears, which turn while their
// state says so. Pistons and chains reverse by themselves and broadcast every reversal, so what is
// hooked to them follows their rhythm. They make their machine sound only when the player is
// within earshot (sounds->range, measured centre to centre).
#include "tamsket/bases.h"

// States: 0 at rest, 1 top moving down, 2 top moving up; any other state stands still.
// The model's position is the moving top's: its 10x100 box rides with the top, so the player can
// stand on it and be carried. The base is drawn `by` pixels below the top and stays put.
class Tpiston : public Tmodel {
public:
    int by = 0;       // how far below the centre the base is drawn
    int minby = 35;   // the bottom of the stroke
    int maxby = 125;  // the top of the stroke
    int speed = 1;    // the piston's own; hides Tmodel::speed, which it never uses

    Tpiston();
    // One step of the stroke; at the top it turns with a silent broadcast of 1, at the bottom with
    // a broadcast of 2 and the machine sound in earshot.
    int update() override;
    int draw() override;
};

// States: 0 at rest, 1 shortening, 2 lengthening; any other state holds its length. The chain's
// length is its h; it never moves and is not solid. hoffset scrolls the drawn links with the
// chain's motion.
class Tchain : public Tmobile {
public:
    int maxh = 0;
    int minh = 0;
    int linksize = 0;  // distance between two drawn links
    int hoffset = 0;
    int speed = 0;  // the chain's own; hides Tmodel::speed

    Tchain();
    int update() override;
    // Links from the lower end upward, one every linksize pixels.
    int draw() override;
    // Every state change makes the machine sound in earshot, then stores and broadcasts.
    int setState(int s) override;
};

// Gears: state 1 turns clockwise by rspeed a frame, 2 the other way, anything else (3 included)
// stands. The larger the gear, the slower it turns. Not solid.
class TgearXL : public Trotater {
public:
    TgearXL();
};
class TgearL : public Trotater {
public:
    TgearL();
};
class TgearM : public Trotater {
public:
    TgearM();
};
class TgearS : public Trotater {
public:
    TgearS();
};
