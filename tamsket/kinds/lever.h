#pragma once
// The lever: the switch the player flips by landing on it. Each new landing toggles it between
// off and on, plays the lever sound and broadcasts the new state. Given a movement reaction it
// travels like a platform (carrying the player) and switches itself off at the end of the travel.
//
// States: 0 off, 1 on, 2 off travelling, 3 on travelling, -1 locked (a landing only sounds and
// restarts the swing; a movement reaction starts it as 2). Every state above 1 travels.
#include "platform/maths.h"
#include "tamsket/bases.h"

// Moves m by one step of `by` (by's speed along by's heading): the model itself, or the player it
// carries. Computed in double, stored as float; dir -1 takes the step back.
inline void stepBy(Tmodel& m, const Tmodel& by, double dir = 1.0) {
    m.x = static_cast<float>(m.x + dir * by.speed * plat::Sin(by.a));
    m.y = static_cast<float>(m.y - dir * by.speed * plat::Cos(by.a));
}

// The four strict bound tests in their fixed order, each on the result of the ones before;
// `clamped` runs after every clamp, so a step past two bounds calls it twice.
template <class F>
void clampToBounds(Tmodel& m, F clamped) {
    if (m.x < m.minX) { m.x = static_cast<float>(m.minX); clamped(); }
    if (m.x > m.maxX) { m.x = static_cast<float>(m.maxX); clamped(); }
    if (m.y < m.minY) { m.y = static_cast<float>(m.minY); clamped(); }
    if (m.y > m.maxY) { m.y = static_cast<float>(m.maxY); clamped(); }
}

// Gives a sprite the two swings of a four-frame picture run once each, a frame step on every third
// draw (rate 2): anim[0] forwards (ends on frame 3), anim[1] backwards (ends on frame 0); canim is
// anim[0], loaded and not reset. The lever and the shovel swing this way.
void loadSwings(Tsprite& sprite, const plat::TImage& picture);

class Tlever : public Tsprite {
public:
    int sensitive = 0;  // 1 while the player is off the lever; a landing toggles only while it is 1

    Tlever();

    // Carries the player standing on it first, then steps; a bound calls stop.
    int move() override;
    // Travels in every state above 1, then toggles on a landing (with the lever sound).
    int update() override;
    // Tmodel's reactions, except that movement starts with go (no broadcast, the on bit kept)
    // and the revolve reactions are ignored.
    int react(Tlistener& l) override;
    // setState(0) whatever the state: a lever that ends its travel is off. The animation stays.
    virtual int stop();
    // 0 and -1 become 2, 1 becomes 3, written directly (no broadcast, no sound).
    virtual int go();
    // 0<->1 and 2<->3 through setState, then the matching swing; any other state only restarts
    // the swing. Silent: the landing plays the sound, a script's set(id, 1) does not.
    virtual int toggle();
};
