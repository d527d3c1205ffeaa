/*
 * Gives each test a new global `game` while startup, display and sound player are set up once per
 * process; the frame, key and player helpers act on whichever game is current, so a NewGame call
 * comes first.
 */
#include "tests/support_world.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/platform.h"
#include "tamsket/sounds.h"
#include "tests/support.h"

namespace testing_support {

namespace {
Tgame& freshGame() {
    static bool started = false;
    if (!started) {
        game_startup();
        plat::Graphics(800, 500, 0, 60, 0);
        if (!sounds) sounds = std::make_shared<Tsounds>();  // the frame loop's sound player
        started = true;
    }
    plat::ResetInput();
    // Lets go of the old game first; assignment alone would construct the new one while the old
    // was still held.
    game.reset();
    game = std::make_shared<Tgame>();
    return *game;
}
}  // namespace

Tgame& NewGame(const std::string& level) {
    Tgame& g = freshGame();
    if (!level.empty()) g.Load(Source("tests/levels/" + level));
    return g;
}

Tgame& NewGameScript(const std::string& script) {
    static int n = 0;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("tamsket_test_" + std::to_string(getpid()) + "_" + std::to_string(n++) + ".level");
    // The unnamed stream closes at the end of this statement, so the script is written out before
    // Load opens it.
    std::ofstream(path) << script;
    Tgame& g = freshGame();
    g.Load(path.string());
    std::filesystem::remove(path);
    return g;
}

std::string PutLine(const std::string& kind, int x, int y) {
    return "put(\"" + kind + "\", " + std::to_string(x) + ", " + std::to_string(y) + ")\n";
}

// The reference belongs to the current game; fetch it again after another NewGame.
Tplayer& Player() { return *game->player; }

void Frames(int n) {
    for (int i = 0; i < n; i++) {
        plat::Cls();
        game->run();
        plat::Flip(1);
    }
}

void Key(int key, bool down) { plat::InjectKey(key, down); }

void Press(int key) {
    plat::InjectKey(key, true);
    plat::InjectKey(key, false);
}

}  // namespace testing_support
