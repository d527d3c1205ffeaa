#pragma once
// The picture of the whole world (--map) and the --play switch, which need the game's units.
#include <string>

namespace sim {

// Unpauses the game as a click on "Play Game" would.
void Unpause();
// Draws the whole world scaled to fit 2048 pixels and saves it as PNG.
bool SaveMap(const std::string& path);

}  // namespace sim
