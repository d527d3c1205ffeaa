#include "tamsket/kinds/clock.h"

#include "platform/platform.h"
#include "tamsket/game.h"
#include "tamsket/img.h"
#include "tamsket/kinds/owl.h"
#include "tamsket/sounds.h"

using namespace plat;

Tclock::Tclock() {
    setImg(Img_clockhand, 1);
    setImg(Img_clock, 0);  // last, so the box is the face's
    clch = AllocChannel();
    rot = 312;
}

int Tclock::setState(int s) {
    state = s;
    game->broadcast(id, s);
    PlaySound(Stick, clch);
    return 0;
}

int Tclock::update() {
    if (soundtrackNeedsRestart && !ChannelPlaying(clch)) {
        soundtrack->off = 0;
        soundtrack->ticker = 1;
        soundtrack->play();
        soundtrackNeedsRestart = 0;
    }
    if (rot >= 360 && state == 1 && once == 0) {
        sounds->play(Sbells);
        game->each(WorldIndex::kOwl, [](Tmodel& owl) { owl.setState(3); });
        once = 1;
        // Music the player switched off stays off, without the ticking layer.
        if (soundtrack->off == 0) soundtrackNeedsRestart = 1;
        soundtrack->pause();
        PlaySound(Stick, clch);
    }
    if (state == 0) {
        time = CurrentTime();  // the hand waits; the stored time follows the clock
    } else if (CurrentTime() != time) {
        // One step per change of the text, however long the frame or the pause was.
        rot += 6;
        time = CurrentTime();
    }
    return 0;
}

int Tclock::draw() {
    const float sx = static_cast<float>(static_cast<double>(x) - game->camera->x);
    const float sy = static_cast<float>(static_cast<double>(y) - game->camera->y);
    DrawImage(img[0], sx, sy, 0);
    SetRotation(rot);
    DrawImage(img[1], sx, sy, 0);
    SetRotation(0);
    return 0;
}
