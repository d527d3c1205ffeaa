// The game: opens its window and runs the frame loop until the window is closed or Quit is chosen.
#include <cstdio>
#include <exception>

#include "platform/platform.h"
#include "shell.h"

namespace {

// Start-up and the frame loop; returns the exit code. Every failure ends here, as a line on
// standard error, so that main closes the display on every way out.
int play(const std::vector<std::string>& args) {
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
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tamsket: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "tamsket: an unexpected failure ended the game\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    plat::SetBackend(plat::Backend::Window);
    std::vector<std::string> args(argv + 1, argv + argc);
    int code = play(args);
    // A full-screen mode outlives a program that just exits: the desktop gets its own screen mode
    // back only when the display is closed.
    plat::EndGraphics();
    return code;
}
