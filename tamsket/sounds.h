#pragma once
// The sound unit: the 30 embedded sound files, the 24 sound-effect globals, the effect player
// (`sounds`) and the layered background music (`soundtrack`).
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

// The effect globals: empty until sounds_startup has loaded them, then kept for the whole run.
extern plat::TSound Sdoor, Slever, Scrank, Sclank, Sbounce, Scollapse, Sbutton, Scoins, Sbells, Sturbo, Swater,
    Smachine, Smachine2, Sowl, Smouse, Sroll, Sbuzz, Sflap, Stap, Stick, Sshovel, Sfan, Sfurnace, Sevil;

// The effect player: starts an effect on a free channel and forgets it.
class Tsounds {
public:
    // Hearing radius in world pixels for the machines that start their sound only near the player.
    int range = 1000;

    Tsounds();
    int play(const plat::TSound& sound);
};

// The music: a base track that starts every pass, five layers drawn at random for each pass, a
// ticking layer while `ticker` is set, and now and then the sting `Sevil` over it. Track i always
// plays on channel i.
class TsoundTrack {
public:
    int tracks = 7;
    std::vector<plat::TSound> _s;
    std::vector<plat::TChannel> _c;
    int off = 0;
    int ticker = 0;

    TsoundTrack();
    ~TsoundTrack();
    TsoundTrack(const TsoundTrack&) = delete;
    TsoundTrack& operator=(const TsoundTrack&) = delete;

    // Called once per frame: starts a new pass when the base has ended, then draws the sting.
    int play();
    int pause();
    int toggle();
};

// Created by the main program's start-up, not by this unit.
extern std::shared_ptr<Tsounds> sounds;
extern std::shared_ptr<TsoundTrack> soundtrack;

// The unit's start-up: registers the 30 embedded sound files and loads the 24 effect globals.
// Run by the game unit's start-up; a second call does nothing. Returns 0.
int sounds_startup();

// Every sound the unit's start-up and the music load, in the order they load them (the effects,
// then the music's seven tracks): a file loaded twice is named twice.
std::vector<std::string> sounds_addresses();
