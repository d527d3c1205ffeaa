#include "tamsket/kinds/machines.h"

#include "platform/platform.h"
#include "tamsket/game.h"
#include "tamsket/img.h"
#include "tamsket/sounds.h"

using namespace plat;

namespace {

// Within earshot of the player: strictly nearer than the hearing range.
bool heardByPlayer(Tpoint& p) { return p.dto(*game->player) < static_cast<float>(sounds->range); }

void makeGear(Trotater& g, const TImage& picture, int rspeed) {
    g.setImg(picture, 0);
    g.solid = 0;
    g.rspeed = rspeed;
    g.w = 10;
    g.h = 10;
}

}  // namespace

// ---- piston ----

Tpiston::Tpiston() {
    by = minby;
    setImg(Img_pistonB, 0);
    setImg(Img_pistonT, 1);
    w = 10;
    h = ImageHeight(Img_pistonT);
}

int Tpiston::update() {
    if (state == 0) return 0;
    if (state == 1 || state == 2) {
        // The top carries a player standing on it, as a moving model does: down as well as up,
        // so he never hangs a pixel above it on the downstroke.
        const int down = state == 1 ? speed : -speed;
        const Toffset step{0.0, static_cast<double>(down)};
        if (supports(*game->player)) carry(*game->player, step);
        y = static_cast<float>(y + step.dy);
        by -= down;
    }
    // y is not corrected when by is clamped: each reversal adds a pixel of travel, so a stroke is
    // 91 frames and the base stands a pixel lower on the way up. The game has always done this.
    if (by > maxby) {
        by = maxby;
        setState(1);
    } else if (by < minby) {
        by = minby;
        setState(2);
        if (heardByPlayer(*this)) sounds->play(Smachine2);
    }
    return 0;
}

int Tpiston::draw() {
    const double sx = static_cast<double>(x) - game->camera->x;
    const double sy = static_cast<double>(y) - game->camera->y;
    DrawImage(img[0], static_cast<float>(sx), static_cast<float>(sy + by), 0);
    DrawImage(img[1], static_cast<float>(sx), static_cast<float>(sy), 0);
    return 0;
}

// ---- chain ----

Tchain::Tchain() {
    speed = 1;
    setImg(Img_chain, 0);
    w = 20;
    h = ImageHeight(Img_chain);
    maxh = 400;
    minh = h;
    state = 0;
    linksize = 30;
    solid = 0;
}

int Tchain::update() {
    if (state != 0) {
        if (state == 1) {
            h -= speed;
            hoffset -= speed;
        } else if (state == 2) {
            h += speed;
            hoffset += speed;
        }
        if (h > maxh) {
            h = maxh;
            setState(1);
        } else if (h < minh) {
            h = minh;
            setState(2);
        }
    }
    if (hoffset > h) hoffset = 0;
    if (hoffset < 0) hoffset = h;
    return 0;
}

int Tchain::draw() {
    const double sx = static_cast<double>(x) - game->camera->x;
    const double sy = static_cast<double>(y) - game->camera->y;
    const int linkh = ImageHeight(Img_chain);
    for (int i = 0; i < h; i += linksize)
        DrawImage(img[0], static_cast<float>(sx), static_cast<float>(sy - i + hoffset + linkh), 0);
    return 0;
}

int Tchain::setState(int s) {
    if (heardByPlayer(*this)) sounds->play(Smachine);
    state = s;
    game->broadcast(id, s);
    return 0;
}

// ---- gears ----

TgearXL::TgearXL() { makeGear(*this, Img_gearXL, 1); }
TgearL::TgearL() { makeGear(*this, Img_gearL, 2); }
TgearM::TgearM() { makeGear(*this, Img_gearM, 3); }
TgearS::TgearS() { makeGear(*this, Img_gearS, 4); }
