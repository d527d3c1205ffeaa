#include "tamsket/kinds/boxes.h"

#include "platform/platform.h"
#include "tamsket/game.h"
#include "tamsket/img.h"
#include "tamsket/kinds/scenery.h"

using namespace plat;

Tpushbox::Tpushbox() {
    setImg(Img_pushbox, 0);
    maxgforce = 16;
    speed = 2;
}

int Tpushbox::blocks(Tmodel& m, int n) {
    const int r = Tmodel::blocks(m, n);
    if (r) pushed = 1;
    return r;
}

int Tpushbox::fall(bool supportsHold) {
    if (pushed) {
        a = game->player->x >= x ? 270 : 90;  // a box right under the player's centre goes left
        move();
    }
    pushed = 0;
    gforce = static_cast<float>(static_cast<double>(gforce) + 1.0);
    // Only models within reach can hold or block the box (game.h, nearby).
    game->nearby(*this, [&](Tmodel& m) {
        if (m.supports(*this) && (supportsHold || !As<Tsupport>(&m))) gforce = 0.0f;
        if (!m.blocks(*this, 0)) return false;
        // Along whatever heading the box has: one never pushed (a = 0) sinks 2 pixels.
        x = static_cast<float>(x - speed * Sin(a));
        y = static_cast<float>(y + speed * Cos(a));
        return true;  // later models are not asked, not even whether they hold it
    });
    y = static_cast<float>(static_cast<double>(y) + gforce);
    if (y > maxY) {
        y = static_cast<float>(maxY);
        return 1;
    }
    return 0;
}

int Tpushbox::update() {
    fall(false);
    return 0;
}

Tcheese::Tcheese() {
    setImg(Img_cheese, 0);
    maxgforce = 16;
    maxY = 4160;
    speed = 2;
}

int Tcheese::update() {
    // Only the floor of the world releases a held player: a cheese resting higher never does.
    if (fall(true) && game->player->state == -2) game->player->setState(1);
    if (x < 20.0) game->complete = 1;
    return 0;
}
