#pragma once
// The player's mouse: the one object steered by the keyboard. He walks, makes standing and running
// jumps, falls under gravity and is stopped sideways by solid models. He is kept apart from the
// world list (game->player), so models are always asked whether they support or block him, never
// the other way round.
//
// What the frame loop does to him each frame: clears `supported`; every model that supports him
// snaps him onto its top, sets `supported` = 1 and `gforce` = 0; after the world is drawn it draws
// him; then, by `state`: 0 move() only (the opening walk, no keyboard), 1 update() (keyboard and
// physics), -1 canim->reset() (held by the owl), -2 nothing (the owl's cheese falls). Only the owl
// and the cheese change his state, always through setState.
//
// Heading a: 90 walking right, 270 walking left, 0 standing still. His own code takes no other.
#include "platform/gfx.h"
#include "tamsket/bases.h"

class Tplayer : public Tsprite {
public:
    // Ground speed; 5 from the first update on. A second field beside the inherited Tmodel::speed,
    // which stays 1 and which nothing of the player uses (the crank reads this one).
    int speed = 2;
    int airspeed = 8;     // sideways in the air, unless the last jump was a standing jump
    int upjump = 0;       // 1 after a standing jump, 0 after a running one; kept until the next jump
    float gforce = 0.0f;  // vertical velocity, negative while rising
    float jumpg = -18.0f;
    float runjumpg = -14.0f;
    float maxgforce = 15.0f;
    int supported = 0;    // some model holds him in this frame
    int polledInput = 1;  // non-zero: update reads the keyboard
    int collection = 0;   // collected items he carries
    plat::TImage cimg;    // the idle picture drawn while he stands still on support

    Tplayer();

    // One controlled frame: keyboard (when polledInput), physics, then the animation and idle
    // picture for the heading.
    int update() override;
    // One physics step: gravity, the sideways and vertical steps, and the step back when a model
    // blocks him. A fall is never taken back here; landing is the frame loop's snap.
    int move() override;
    // The idle picture when standing on support, else the current animation 7 px behind his centre.
    int draw() override;
    // Standing jump: rises 171 px in all, top in the 17th frame counting the press as the first.
    virtual int jump();
    // Running jump: rises 105 px, airspeed sideways.
    virtual int runjump();
    // Arrows set the heading (left wins); space jumps only on support and is not kept for landing.
    virtual int pollKeys();
};
