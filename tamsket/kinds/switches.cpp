#include "tamsket/kinds/switches.h"

#include <memory>

#include "platform/platform.h"
#include "tamsket/game.h"
#include "tamsket/img.h"
#include "tamsket/kinds/player.h"
#include "tamsket/kinds/weights.h"
#include "tamsket/sounds.h"

using namespace plat;

namespace {
void drawAt(const TImage& image, double wx, double wy) {
    DrawImage(image, static_cast<float>(screenX(wx)), static_cast<float>(screenY(wy)), 0);
}
}  // namespace

// ---- Tvalve ----

Tvalve::Tvalve() {
    w = 30;
    h = 40;
    anim[0] = std::make_shared<Tanim>();
    anim[0]->Load(Img_valve, 6, 2);
    anim[0]->once = 1;
    anim[0]->reverse = 1;
    // Run backwards and clamped from frame 0 it rests on frame 0; a turn restarts it at frame 5.
    canim = anim[0];
}

int Tvalve::update() {
    if (supports(*game->player)) {
        if (sensitive && state < maxstate) {
            turn();
            sounds->play(Scrank);
            // Read after every reaction to the broadcast: one that moved the valve on stops the water.
            if (state == maxstate) sounds->play(Swater);
        }
        sensitive = 0;
    } else {
        sensitive = 1;
    }
    return 0;
}

int Tvalve::blocks(Tmodel&, int) { return 0; }

int Tvalve::turn() {
    canim->reset();
    setState(state + 1);
    return 0;
}

// ---- Tcrank ----

Tcrank::Tcrank() {
    setImg(Img_crankwheel, 0);
    setImg(Img_crankbase, 1);
    w = 20;
    h = ImageHeight(Img_crankbase) + wheelo;
}

int Tcrank::draw() {
    drawAt(img[1], x, y);
    SetRotation(wheela);
    drawAt(img[0], x, static_cast<double>(y) - wheelo);
    SetRotation(0);
    return 0;
}

int Tcrank::update() {
    Tplayer& p = *game->player;
    if (supports(p) && p.a == 90) {
        wheela -= 2;
        // His own move later this frame adds the step back: walking right he stays put.
        p.x = static_cast<float>(static_cast<double>(p.x) - p.speed);
        if (state == 0) setState(1);
    } else if (state == 1) {
        setState(0);
    }
    return 0;
}

int Tcrank::blocks(Tmodel&, int) { return 0; }

// ---- Tbutton ----

Tbutton::Tbutton() {
    setImg(Img_buttonOFF, 0);
    setImg(Img_buttonON, 1);  // the box is the pressed picture's
}

int Tbutton::draw() {
    if (state == 1) {
        drawAt(img[1], x, y);
        SetColor(200, 0, 0);
        SetScale(1.5, 1.5);
        SetAlpha(0.8);
        drawAt(Img_particle, x, static_cast<double>(y) - 5);
        SetAlpha(1.0);
        SetScale(1.0, 1.0);
        SetColor(255, 255, 255);
    } else {
        drawAt(img[0], x, y);
    }
    return 0;
}

int Tbutton::update() {
    if (supports(*game->player) && state == 0) {
        setState(1);
        sounds->play(Sbutton);
    }
    return 0;
}

// ---- Tplate ----

Tplate::Tplate() {
    setImg(Img_plateOFF, 0);
    setImg(Img_plateON, 1);
    w = ImageWidth(Img_plateOFF);
    h = ImageHeight(Img_plateOFF);
}

int Tplate::draw() {
    drawAt(state == 1 || state == -1 ? img[1] : img[0], x, y);
    return 0;
}

int Tplate::update() {
    int s = state;
    // Only a released or a pressed plate can change; in any other state it ignores what rests on
    // it, and asking (supports has no side effects) would change nothing.
    if (s != 0 && s != 1) return 0;
    bool pressed = supports(*game->player) != 0;
    if (!pressed) {
        // Only models within reach and with their centre on or above its top can rest on it.
        game->nearby(*this, [&](Tmodel& m) { return pressed = supports(m) != 0; }, static_cast<double>(y) - h / 2);
    }
    if (pressed && s == 0)
        setState(1);
    else if (!pressed && s == 1)
        setState(0);
    return 0;
}

int Tplate::setState(int s) {
    sounds->play(Stap);
    state = s;
    game->broadcast(id, s);
    return 0;
}

// ---- Tspring ----

Tspring::Tspring() {
    setImg(Img_spring, 0);
    gPush = -24;
    yscale = 1.0f;
    h = ImageHeight(Img_spring) + 10;
}

int Tspring::draw() {
    SetScale(1.0, yscale);
    drawAt(img[0], x, y);
    SetScale(1.0, 1.0);
    return 0;
}

int Tspring::update() {
    yscale = static_cast<float>(yscale + 0.1);
    if (yscale > 1.0f) yscale = 1.0f;
    Tplayer& p = *game->player;
    if (supports(p)) {
        p.gforce = static_cast<float>(gPush);
        p.supported = 0;
        p.y = static_cast<float>(static_cast<double>(p.y) - 10);
        yscale = 0.2f;
        sounds->play(Sbounce);
    }
    return 0;
}

int Tspring::blocks(Tmodel&, int) { return 0; }
