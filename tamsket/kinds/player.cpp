#include "tamsket/kinds/player.h"

#include "platform/platform.h"
#include "tamsket/game.h"
#include "tamsket/img.h"
#include "tamsket/sounds.h"

using namespace plat;

Tplayer::Tplayer() {
    setImg(Img_mouseidleR, 0);
    setImg(Img_mouseidleL, 1);
    cimg = img[0];
    w = 24;
    h = 40;
    speed = 2;
    airspeed = 8;
    jumpg = -18.0f;
    runjumpg = -14.0f;
    maxgforce = 15.0f;
    polledInput = 1;
    state = 0;
    const TImage* pictures[4] = {&Img_mousewalkR, &Img_mousewalkL, &Img_mousejumpR, &Img_mousejumpL};
    for (int i = 0; i < 4; i++) {
        anim[i] = std::make_shared<Tanim>();
        anim[i]->Load(*pictures[i], 6, 1);
    }
    anim[2]->once = 1;  // a jump stops on its last frame until he lands
    anim[3]->once = 1;
    canim = anim[1];
    a = 270;
}

int Tplayer::pollKeys() {
    if (KeyDown(KEY_LEFT))
        a = 270;
    else if (KeyDown(KEY_RIGHT))
        a = 90;
    else
        a = 0;
    // One read of the key: a press made in the air is used up here and not kept for the landing.
    if (KeyHit(KEY_SPACE)) {
        if (a != 0 && supported) {
            runjump();
            sounds->play(Smouse);
        } else if (supported) {
            jump();
            sounds->play(Smouse);
        }
    }
    if (a == 0 && supported) canim->reset();
    return 0;
}

int Tplayer::jump() {
    gforce = jumpg;
    upjump = 1;
    supported = 0;
    y = static_cast<float>(static_cast<double>(y) + gforce);
    anim[2]->reset();
    anim[3]->reset();
    return 0;
}

int Tplayer::runjump() {
    gforce = runjumpg;
    upjump = 0;
    y = static_cast<float>(static_cast<double>(y) + gforce);
    supported = 0;
    anim[2]->reset();
    anim[3]->reset();
    return 0;
}

int Tplayer::move() {
    const int s = (supported || upjump) ? speed : airspeed;
    if (!supported) {
        gforce = static_cast<float>(static_cast<double>(gforce) + 1.0);
        if (gforce > maxgforce) gforce = maxgforce;
    } else {
        gforce = 0.0f;
    }
    if (a != 0) {
        x = static_cast<float>(x + s * Sin(a));
        y = static_cast<float>(y - s * Cos(a));
    }
    y = static_cast<float>(static_cast<double>(y) + gforce);
    // Only models within reach can block him (game.h, nearby).
    game->nearby(*this, [&](Tmodel& m) {
        if (!m.blocks(*this, 0)) return false;
        // Taken back whatever the heading: standing still (a = 0) this moves him s pixels down,
        // and the next frame's snap puts him back on his supporter.
        x = static_cast<float>(x - s * Sin(a));
        y = static_cast<float>(y + s * Cos(a));
        if (gforce < 0.0f) {
            y = static_cast<float>(static_cast<double>(y) - gforce);
            gforce = static_cast<float>(static_cast<double>(gforce) + 2.0);
        }
        return true;
    });
    return 0;
}

int Tplayer::update() {
    if (state != 0) speed = 5;
    if (polledInput) pollKeys();
    move();
    if (a == 90 && supported) {
        canim = anim[0];
        cimg = img[0];
    } else if (a == 270 && supported) {
        canim = anim[1];
        cimg = img[1];
    } else if (a == 90) {
        canim = anim[2];
        cimg = img[0];
    } else if (a == 270) {
        canim = anim[3];
        cimg = img[1];
    }
    // Standing still keeps the animation and picture of the direction he last moved in.
    return 0;
}

int Tplayer::draw() {
    const double sx = static_cast<double>(x) - game->camera->x;
    const double sy = static_cast<double>(y) - game->camera->y;
    if (a == 0 && supported)
        DrawImage(cimg, static_cast<float>(sx), static_cast<float>(sy), 0);
    else if (a == 90)
        canim->draw(toInt(sx - 7), toInt(sy));
    else
        canim->draw(toInt(sx + 7), toInt(sy));
    return 0;
}
