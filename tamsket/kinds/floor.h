#pragma once
// The collapsing floor slab, 300x50. In every state but 5 it is an ordinary floor, held by
// geometry alone: it holds even a non-solid model and stops it sideways. State 5 arms it: the first
// model found resting on it breaks it (the collapse sound, 31 shards falling, spinning and
// shrinking, 21 dust puffs sinking and fading), and that model falls through in the same frame.
// Armed or broken, it holds and stops nothing. It breaks at most once; it stays in the world with
// nothing left to draw once its pieces are gone.
#include "platform/list.h"
#include "tamsket/bases.h"

class Tfloor1 : public Tmobile {
public:
    int destroyed = 0;                // 1 once it has collapsed; never reset
    plat::TList<Tparticle> shards;    // a: rotation, sp: spin, n: fall speed, sc: scale and life
    plat::TList<Tparticle> particles;  // the dust

    Tfloor1();
    // The collapse happens in here, the first time a model is found resting on the armed slab.
    int supports(Tmodel& m) override;
    int blocks(Tmodel& m, int n) override;
    // Only a broken slab in state 5 does anything: its pieces fall and its dust sinks. It never
    // moves.
    int update() override;
    int draw() override;

private:
    void collapse();
};
