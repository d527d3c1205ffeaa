#pragma once
// The lift: a wide platform that a hooked switch sends up, down or sideways. It carries the player
// who stands on it, buzzes on its own channel while it travels and broadcasts its stop, so the
// machines hooked to it (gears) start and stop with it. It never blocks the player sideways: he
// walks through its edge and is held only when he lands on it from above.
//
// States: 0 at rest (buzz paused), 1 travelling along a (buzz looping). Any other state is stored
// and broadcast but the lift stands still. Its reactions are Tmodel's: the movement reactions call
// setState(1) and set heading and bound.
#include "platform/audio.h"
#include "tamsket/bases.h"

class Tlift : public Tmobile {
public:
    plat::TChannel ch;  // the lift's own channel; only its buzz plays on it

    Tlift();

    // State 1 only: one step (carrying the player, clamped with setState(0) at the bound), and the
    // buzz restarted whenever its clip has ended while the lift still travels.
    int update() override;
    // Never blocks anything.
    int blocks(Tmodel& m, int n) override;
    // 1 restarts the buzz from its beginning, 0 pauses it; then store and broadcast.
    int setState(int s) override;
};
