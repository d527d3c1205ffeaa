/*
 * Ties the lift's buzz to its travel: setState starts or pauses it, update steps the lift and
 * renews it.
 */
#include "tamsket/kinds/lift.h"

#include "platform/platform.h"
#include "tamsket/game.h"
#include "tamsket/img.h"
#include "tamsket/sounds.h"

using namespace plat;

Tlift::Tlift() {
    setImg(Img_lift, 0);
    speed = 2;
    ch = AllocChannel();
}

int Tlift::update() {
    // Only state 1 travels: unlike Tmobile, the lift never turns in states 2 and 3.
    if (state != 1) return 0;
    // The step can end the travel through setState(0), so state is tested again before the buzz
    // restarts.
    move();
    if (state == 1 && !ChannelPlaying(ch)) PlaySound(Sbuzz, ch);
    return 0;
}

int Tlift::blocks(Tmodel&, int) { return 0; }

int Tlift::setState(int s) {
    if (s == 1)
        PlaySound(Sbuzz, ch);
    else if (s == 0 && ChannelPlaying(ch))
        PauseChannel(ch);
    // Stored before the broadcast, so a state set by a reaction is not overwritten.
    state = s;
    game->broadcast(id, s);
    return 0;
}
