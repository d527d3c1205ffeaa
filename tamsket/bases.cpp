/*
 * Turns a model's state into motion and draws it relative to the camera. Tgame::run calls update
 * on its listed models only while unpaused, then draw on those in view. Drawing subtracts
 * game->camera's position to turn world into screen coordinates. Rotation, colour, alpha and scale
 * outlast a call, so a method that changes them restores neutral values before returning.
 */
#include "tamsket/bases.h"

#include "platform/platform.h"
#include "tamsket/game.h"
#include "tamsket/img.h"

using namespace plat;

// ---- Tmobile ----

int Tmobile::update() {
    switch (state) {
    case 1: move(); break;
    case 2: a = wrapAdd(a, turnspeed); move(); break;
    case 3: a = wrapSub(a, turnspeed); move(); break;
    default: break;
    }
    return 0;
}

// ---- Tanim ----

int Tanim::Load(const TImage& image, int len, int r) {
    img = image;
    length = len;
    rate = r;
    index = 0;
    return 0;
}

int Tanim::draw(int x, int y) {
    // With rate 2 and ratei 0, the third draw makes ratei 3 and steps first, so the opening frame
    // shows twice, later ones three times.
    ratei += 1;
    if (ratei > rate) {
        ratei = 0;
        if (reverse)
            index -= 1;
        else
            index += 1;
    }
    // Must follow the step, which can leave index at -1 or length.
    check();
    DrawImage(img, static_cast<float>(x), static_cast<float>(y), index);
    return 0;
}

int Tanim::check() {
    if (index > length - 1)
        index = once ? length - 1 : 0;
    else if (index < 0)
        index = once ? 0 : length - 1;
    return 0;
}

int Tanim::reset() {
    index = reverse ? length - 1 : 0;
    return 0;
}

// ---- Tsprite ----

int Tsprite::draw() {
    if (canim)
        canim->draw(toInt(static_cast<double>(x) - game->camera->x),
                    toInt(static_cast<double>(y) - game->camera->y));
    return 0;
}

// ---- Trotater ----

int Trotater::update() {
    if (state == 1)
        a = wrapAdd(a, rspeed);
    else if (state == 2)
        a = wrapSub(a, rspeed);
    return 0;
}

int Trotater::draw() {
    SetRotation(a);
    DrawImage(img[0], static_cast<float>(static_cast<double>(x) - game->camera->x),
              static_cast<float>(static_cast<double>(y) - game->camera->y), 0);
    SetRotation(0);
    return 0;
}

// ---- Tparticle ----

int Tparticle::draw() {
    SetScale(sc, sc);
    SetAlpha(t);
    SetColor(r, g, b);
    DrawImage(Img_particle, static_cast<float>(static_cast<double>(x) - game->camera->x),
              static_cast<float>(static_cast<double>(y) - game->camera->y), 0);
    SetColor(255, 255, 255);
    SetAlpha(1.0);
    SetScale(1.0, 1.0);
    return 0;
}

int Tparticle::move() {
    x = static_cast<float>(x + sp * Sin(a));
    // Minus because screen y grows downwards: a = 0 moves straight up by sp.
    y = static_cast<float>(y - sp * Cos(a));
    return 0;
}
