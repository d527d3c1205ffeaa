/*
 * Flips a switch when the player steps onto it and lets hooked reactions slide it along a bounded
 * path. States 0 and 1 are off and on at rest, 2 and 3 the same while moving. update moves the
 * lever first, then tests for the player at the new position.
 */
#include "tamsket/kinds/lever.h"

#include <memory>

#include "platform/platform.h"
#include "tamsket/game.h"
#include "tamsket/img.h"
#include "tamsket/kinds/player.h"
#include "tamsket/sounds.h"

using namespace plat;

namespace {
enum { kOff = 0, kOn = 1 };  // animation slots
}

void loadSwings(Tsprite& sprite, const TImage& picture) {
    for (int i : {0, 1}) {
        sprite.anim[i] = std::make_shared<Tanim>();
        sprite.anim[i]->Load(picture, 4, 2);
        sprite.anim[i]->once = 1;
    }
    sprite.anim[1]->reverse = 1;
    sprite.canim = sprite.anim[0];
}

Tlever::Tlever() {
    // Loaded, not reset: a new lever swings off once when it is first drawn.
    loadSwings(*this, Img_lever);
    speed = 2;
    w = 20;
    h = 20;
}

int Tlever::move() {
    Tplayer& p = *game->player;
    // The player is tested and carried before stepBy, while the lever is still where he stands on
    // it.
    if (supports(p)) carry(p, boundedStep());
    stepBy(*this, *this);
    clampToBounds(*this, [this] { stop(); });
    return 0;
}

int Tlever::update() {
    if (state > 1) move();
    if (supports(*game->player)) {
        // One flip per landing: he must leave the lever before sensitive lets it flip again.
        if (sensitive) {
            toggle();
            sounds->play(Slever);
        }
        sensitive = 0;
    } else {
        sensitive = 1;
    }
    return 0;
}

int Tlever::react(Tlistener& l) {
    int d = l.data;
    switch (l.reaction) {
    case R_SETSTATE: setState(d); break;
    case R_ADDSTATE: setState(wrapAdd(state, d)); break;
    case R_SUBSTATE: setState(wrapSub(state, d)); break;
    case R_LOWER: go(); a = 180; maxY = d; break;
    case R_RAISE: go(); a = 0; minY = d; break;
    case R_LEFT: go(); a = 270; minX = d; break;
    case R_RIGHT: go(); a = 90; maxX = d; break;
    case R_REMOVE: game->Remove(this); break;
    default: break;  // the revolve reactions: a lever does not circle
    }
    return 0;
}

// States 2 and 3 both end in 0, with a broadcast; unlike a cart, a lever does not keep its 1.
int Tlever::stop() {
    setState(0);
    return 0;
}

int Tlever::go() {
    // Written without a broadcast. A lever already moving keeps its state and takes only the new
    // direction and bound from react.
    if (state == 0 || state == -1)
        state = 2;
    else if (state == 1)
        state = 3;
    return 0;
}

int Tlever::toggle() {
    anim[kOff]->reset();
    anim[kOn]->reset();
    // The swing follows the state on entry, whatever the reactions to the broadcast did since.
    switch (state) {
    case 0: setState(1); canim = anim[kOn]; break;
    case 1: setState(0); canim = anim[kOff]; break;
    case 2: setState(3); canim = anim[kOn]; break;
    case 3: setState(2); canim = anim[kOff]; break;
    default: break;
    }
    return 0;
}
