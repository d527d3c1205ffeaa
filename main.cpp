// The game: opens its window and runs the frame loop until the window is closed or Quit is chosen.
#include <cstdio>

#include "platform/platform.h"
#include "shell.h"

int main(int argc, char** argv) {
    plat::SetBackend(plat::Backend::Window);
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        shell::StartUp(args);
    } catch (const plat::GraphicsError& e) {
        std::fprintf(stderr, "tamsket: cannot open the game window: %s\n", e.what());
        return 1;
    }
    try {
        while (shell::Frame()) {
        }
    } catch (const plat::GraphicsError& e) {
        // Only the way back from full screen to the window can fail here (the display went away):
        // nothing is left to draw on, so end with a clear line instead of aborting.
        std::fprintf(stderr, "tamsket: the display was lost: %s\n", e.what());
        return 1;
    }
    return 0;
}
