#pragma once
// Simple moving scenery: hanging weights that sink under the player and are hauled back up, the
// row of wheels, and the door.
#include "platform/audio.h"
#include "platform/gfx.h"
#include "tamsket/bases.h"
#include "tamsket/game.h"

// Screen position of a world position, in double as every drawing of the machines needs it.
inline double screenX(double wx) { return wx - game->camera->x; }
inline double screenY(double wy) { return wy - game->camera->y; }

// Draws a hanging chain of `link` pictures, linksize apart, for i = start, start + linksize, ...
// while i < (y - oy) + linksize, each at (x, oy - i + hoffset + link height - 3 linksize - 3) on
// screen. While hoffset equals y - oy the links climb from the load at y to the anchor at oy.
void drawChain(const plat::TImage& link, double x, double y, int oy, int hoffset, int linksize, int start);

// A weight on a chain from an anchor 300 px above where it is put. State 1: it sinks one pixel per
// frame while the player stands on it, down to where it was put. State 2: it is hauled up until it
// hangs 10 px below the anchor. Any other state keeps it still. Neither stop changes the state.
// While any weight moves, the clank sounds on the one channel all weights share. It holds the
// player up but never blocks him sideways.
class Tsinker : public Tmobile {
public:
    int linksize = 30;   // spacing of the drawn chain links
    int hoffset = 0;     // chain below the anchor: 300 once placed, changed by every step
    int linkoffset = 0;  // shift of the first drawn link along the chain
    static inline plat::TChannel& sinch = Tsinker_sinch;

    Tsinker();

    // Also records the anchor (oy, 300 px up), the lowest point (maxY) and the chain length.
    int setXY(int x, int y) override;
    // The weight, then its chain over it.
    int draw() override;
    int update() override;
    int blocks(Tmodel& m, int n) override;

protected:
    // The three sizes: picture, first-link shift, and a standing surface 10 px below the top.
    void shape(const plat::TImage& picture, int offset);
};

class TweightL : public Tsinker {
public:
    TweightL();
};
class TweightM : public Tsinker {
public:
    TweightM();
};
class TweightS : public Tsinker {
public:
    TweightS();
};

// Six wheels side by side forming one platform; moves by state like any Tmobile.
class Twheel : public Tmobile {
public:
    int count = 0;  // number of wheels

    Twheel();
    int draw() override;
};

// Moves by state like any Tmobile and plays the door sound the first time its state is above 0.
class Tdoor : public Tmobile {
public:
    int s = 0;  // 1 once the door sound has played

    Tdoor();
    int update() override;
};
