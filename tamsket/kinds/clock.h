#pragma once
// The clock of the ending: a large face with one hand. In state 0 the hand stands still; in any
// other state it advances 6 degrees at each change of the time-of-day text (at most once a frame,
// and time spent paused is not made up). When it reaches the top in state 1 the bells ring once,
// every owl is sent to bring the cheese back (state 3), the music pauses while the clock ticks on
// its own channel, and once that tick has ended the music comes back with its ticking layer.
#include <string>

#include "platform/audio.h"
#include "tamsket/model.h"

class Tclock : public Tmodel {
public:
    int rot = 312;                   // the hand's angle; 48 degrees before the top, only grows
    int once = 0;                    // 1 after the bells: they ring once per clock
    plat::TChannel clch;             // the clock's own channel; only its tick plays there
    int soundtrackNeedsRestart = 0;  // 1 from the bells until the music has been restarted
    std::string time;                // the time of day as last read ("%H:%M:%S")

    Tclock();

    // The face, then the hand rotated by rot about the same centre.
    int draw() override;
    // Music restart, bells, then the hand.
    int update() override;
    // Stores and broadcasts, then restarts the tick on clch (cutting off one still playing).
    int setState(int s) override;
};
