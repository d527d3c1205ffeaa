#pragma once
// A small headless world for tests of the game's kinds: the game unit started once, an 800x500
// display, and a fresh current `game` (made current before its level runs, as the game does).
#include <memory>
#include <string>

#include "tamsket/game.h"

namespace testing_support {

// A new current game with its fresh player at the origin. With a level, the file
// tests/levels/<level> is loaded into it. All keys are released.
Tgame& NewGame(const std::string& level = "");

// The same with a level script given as text (written to a temporary file and loaded from there).
Tgame& NewGameScript(const std::string& script);

// One line of a level script: put("kind", x, y).
std::string PutLine(const std::string& kind, int x, int y);

// The current game's player.
Tplayer& Player();

// Runs n frames of the world: each is game->run() between Cls and Flip, as the frame loop does.
void Frames(int n = 1);

// Holds (down) or releases a key for the frames that follow: plat::KEY_LEFT, KEY_RIGHT, KEY_SPACE.
void Key(int key, bool down);
// One press of a key, seen by the next frame as a hit while the key is already up again.
void Press(int key);

// The listed model with this id as its kind's class, or null (not there, or another class).
template <class T>
std::shared_ptr<T> Get(int id) {
    return std::dynamic_pointer_cast<T>(game->get(id));
}

}  // namespace testing_support
