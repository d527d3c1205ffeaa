#pragma once
// Playing frames of a started game the way the frame loop does, with game->run() timed on its own.
#include <algorithm>

#include "bench/child.h"

namespace bench {

// One pass of shell::Frame, step for step, with game->run() timed on its own. In a frame that is
// not captured the headless back end drops every drawing call, so game->run() is the world pass:
// the models' support tests and updates, the player and the camera (plus handing the dropped
// drawing calls over). Returns false when the loop has ended.
inline bool MirroredFrame(double& runSeconds) { return LoopPass(1, runSeconds); }

// Where a replay ended, to compare two ways of running it.
inline void PutFingerprint(int frames) {
    Put("frames", frames);
    Put("player_x", game->player->x);
    Put("player_y", game->player->y);
    Put("player_state", game->player->state);
    Put("objects", static_cast<double>(game->Count()));
    Put("paused", game->paused);
    Put("rand_draws", static_cast<double>(plat::RandDraws()));
}

// Plays `frames` frames of the started, unpaused game, applying the route's events when `route` is
// set: mirror times game->run() alone, otherwise the whole frame loop pass (shell::Frame) is
// timed. Prints run_mean, run_max (with run_max_frame, and run_max_after_first), run_over_frame,
// frame_mean and the fingerprint.
inline int PlayFrames(bool mirror, int frames, bool route) {
    sim::InputPlayer input(route ? LoadRoute() : std::vector<sim::InputEvent>{});
    double sum = 0, worst = 0, worstLater = 0, frameSum = 0;
    int frame = 0, worstFrame = 0, over = 0;
    while (frame < frames) {
        input.apply(frame + 1);
        double run = 0;
        const double t0 = Now();
        const bool going = mirror ? MirroredFrame(run) : shell::Frame();
        const double whole = Now() - t0;
        if (!going) break;
        ++frame;
        sum += run;
        if (run > worst) worst = run, worstFrame = frame;
        if (frame > 1) worstLater = std::max(worstLater, run);
        if (run > 1.0 / 60) ++over;
        frameSum += whole;
    }
    if (frame == 0) return 4;
    Put("run_mean", sum / frame);
    Put("run_max", worst);
    Put("run_max_frame", worstFrame);
    Put("run_max_after_first", worstLater);  // the first frame also files the world in its index
    Put("run_over_frame", over);             // frames whose world pass took more than 1/60 s
    Put("frame_mean", frameSum / frame);
    PutFingerprint(frame);
    return 0;
}

}  // namespace bench
