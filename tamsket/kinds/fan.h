#pragma once
// The updraft fan set into the floor, 40x55. Running (state 1) it blows a plume of pale blue puffs
// upwards and throws a player who stands on it high into the air. Every state change starts the
// fan sound on one channel that all fans share, unless that channel is already playing, so a row
// of fans switched on together is heard once. A fan never moves.
#include "platform/audio.h"
#include "platform/list.h"
#include "tamsket/bases.h"
#include "tamsket/game.h"

class Tturbine : public Tmobile {
public:
    plat::TList<Tparticle> particles;  // the plume; n is a puff's remaining life
    int gPush = -48;                   // the launched player's vertical speed (upwards)

    // Shared by every fan, allocated once by the game unit's start-up.
    static inline plat::TChannel& tch = Tturbine_tch;

    Tturbine();
    // The fan sound when the shared channel is idle, then store and broadcast.
    int setState(int s) override;
    // State 1 only: launches a supported player, adds a puff, raises and expires the puffs.
    // Stopped, the plume freezes where it is.
    int update() override;
    // The plume (running only), then the fan over it.
    int draw() override;
};
