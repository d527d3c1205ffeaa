#pragma once
// The program's start-up and its frame loop, shared by the game and by tamsket-sim.
#include <string>
#include <vector>

namespace shell {

// Starts the program: the game unit, the window title, the level argument, the display, the
// first game (loaded and paused), the sound player, the music and the menu.
// `args` are the command-line arguments after the program name. Throws plat::GraphicsError when
// the display cannot be opened.
void StartUp(const std::vector<std::string>& args);

// One pass of the frame loop. Returns false when the loop has ended (the window was closed or the
// game is over); nothing is drawn in that pass.
bool Frame();

// The level the command line chooses: argument 1 when it contains ".level" anywhere, otherwise
// the built-in "incbin::fun.level".
std::string ChooseLevel(const std::vector<std::string>& args);

}  // namespace shell
