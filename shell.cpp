#include "shell.h"

#include "platform/platform.h"

namespace shell {

namespace {
std::string g_level = "incbin::fun.level";
}

const std::string& LevelPath() { return g_level; }

void StartUp(const std::vector<std::string>& args) {
    plat::AppTitle("Tamsket");
    if (!args.empty() && args[0].find(".level") != std::string::npos) g_level = args[0];
    plat::Graphics(800, 500, 0, 60, 0);
    plat::SetBlend(3);
}

bool Frame() {
    if (plat::AppTerminate()) return false;
    plat::Cls();
    plat::Flip(1);
    return true;
}

}  // namespace shell
