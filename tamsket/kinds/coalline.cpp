#include "tamsket/kinds/coalline.h"

#include <memory>

#include "platform/platform.h"
#include "tamsket/game.h"
#include "tamsket/img.h"
#include "tamsket/kinds/lever.h"
#include "tamsket/kinds/player.h"
#include "tamsket/kinds/weights.h"
#include "tamsket/sounds.h"

using namespace plat;

// ---- Tcart ----

Tcart::Tcart() {
    setImg(Img_cart, 0);
    speed = 3;
    ch = AllocChannel();
}

int Tcart::draw() {
    double sx = screenX(x), sy = screenY(y);
    // The coal sits centred on the cart's top edge, and the cart is drawn over it.
    if (state > 1) DrawImage(Img_coal, static_cast<float>(sx), static_cast<float>(sy - h / 2), 0);
    DrawImage(img[0], static_cast<float>(sx), static_cast<float>(sy), 0);
    return 0;
}

int Tcart::move() {
    const Toffset step = boundedStep();  // stop() broadcasts nothing, so this is the step taken
    stepBy(*this, *this);
    clampToBounds(*this, [this] { stop(); });
    // Asked at the new position; the player moves as far as the cart did.
    Tplayer& p = *game->player;
    if (supports(p)) {
        carry(p, step);
        game->camera->y = static_cast<float>(static_cast<double>(p.y) - game->camera->h / 2);
    }
    return 0;
}

int Tcart::update() {
    if (state == 1 || state == 3) {
        move();
        if (!ChannelPlaying(ch)) PlaySound(Sroll, ch);
    } else {
        PauseChannel(ch);
    }
    return 0;
}

int Tcart::blocks(Tmodel& m, int n) {
    if (&m == this || dynamic_cast<Tplayer*>(&m) || solid == 0) return 0;
    return Tmodel::blocks(m, n);
}

int Tcart::react(Tlistener& l) {
    int d = l.data;
    switch (l.reaction) {
    case R_SETSTATE: setState(d); break;
    case R_ADDSTATE: state = wrapAdd(state, d); break;  // written directly: loading this way is not announced
    case R_SUBSTATE: state = wrapSub(state, d); break;
    case R_LOWER: go(); a = 180; maxY = d; break;
    case R_RAISE: go(); a = 0; minY = d; break;
    case R_LEFT: go(); a = 270; minX = d; break;
    case R_RIGHT: go(); a = 90; maxX = d; break;
    case R_REMOVE: game->Remove(this); break;
    default: break;
    }
    return 0;
}

int Tcart::stop() {
    if (state == 1)
        state = 0;
    else if (state == 3)
        state = 2;
    return 0;
}

int Tcart::go() {
    if (state == 0)
        state = 1;
    else if (state == 2)
        state = 3;
    PlaySound(Sroll, ch);
    return 0;
}

// ---- Tshovel ----

namespace {
enum { kEmpty = 0, kFull = 1 };  // animation slots
}

Tshovel::Tshovel() {
    // Never reset: the empty swing runs once to frame 3 and holds it; the full one, running
    // backwards from frame 0, holds frame 0.
    loadSwings(*this, Img_shovel);
    solid = 0;
    setImg(Img_chain, 0);
    w = 50;
    h = 50;
}

int Tshovel::draw() {
    if (canim) canim->draw(toInt(screenX(x)), toInt(screenY(y)));
    drawChain(img[0], x, y, oy, hoffset, linksize, 0);
    DrawImage(Img_boxL, static_cast<float>(screenX(x)), static_cast<float>(screenY(oy) - 85), 0);
    return 0;
}

int Tshovel::move() {
    stepBy(*this, *this);
    if (x < minX) {
        x = static_cast<float>(minX);
        setState(0);
    } else if (x > maxX) {
        x = static_cast<float>(maxX);
        setState(0);
    }
    // The top of the travel is always the rest height; an R_RAISE bound (minY) is not used.
    if (y < oy) {
        y = static_cast<float>(oy);
        setState(0);
    }
    if (y > maxY) {
        y = static_cast<float>(maxY);
        setState(0);
    }
    game->each(WorldIndex::kCart, [this](Tmodel& cart) {
        if (!cart.blocks(*this, 0)) return;
        setState(0);
        stepBy(*this, *this, -1.0);
        if (cart.state == 2 && full == 0) {
            full = 1;
            cart.setState(0);
            sounds->play(Sshovel);
        } else if (cart.state == 0 && full == 1) {
            full = 0;
            cart.setState(2);
            sounds->play(Sshovel);
        }
    });
    return 0;
}

int Tshovel::update() {
    canim = full == 1 ? anim[kFull] : anim[kEmpty];
    if (state != 1) return 0;
    if (a == 0) {
        h -= speed;
        hoffset -= speed;
    } else if (a == 180) {
        h += speed;
        hoffset += speed;
    } else if ((a == 90 || a == 270) && y != oy) {
        setState(0);  // only a shovel that is fully up moves sideways
        return 0;
    }
    move();
    return 0;
}

int Tshovel::setState(int s) {
    if (s != 0) sounds->play(Smachine);
    state = s;
    game->broadcast(id, s);
    return 0;
}
