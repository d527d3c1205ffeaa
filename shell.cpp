#include "shell.h"

#include "menu.h"
#include "platform/platform.h"
#include "platform/preload.h"
#include "tamsket/game.h"
#include "tamsket/img.h"
#include "tamsket/sounds.h"

using namespace plat;

namespace shell {

// Audio frames of one 60 Hz frame; the headless back end mixes them after each flip, so sounds
// take their real length in frames.
constexpr std::size_t kAudioFramesPerFrame = kMixRate / 60;

std::string ChooseLevel(const std::vector<std::string>& args) {
    if (!args.empty() && args[0].find(".level") != std::string::npos) return args[0];
    return "incbin::fun.level";
}

namespace {
// Every built-in picture and sound that the start-up loads, in the order it loads them.
std::vector<std::string> StartUpFiles() {
    std::vector<std::string> files;
    for (const ImgLoad& l : img_loads()) files.push_back(std::string("incbin::") + l.name);
    for (std::string& s : sounds_addresses()) files.push_back(std::move(s));
    return files;
}
}  // namespace

void StartUp(const std::vector<std::string>& args) {
    // The platform starts first: its display system (before any thread), then the pictures and
    // sounds below are decoded on worker threads while the window is made, hidden until Graphics
    // shows it. The game's own start-up then takes them, on this thread and in its own order.
    StartGraphics();
    DecodeAhead(StartUpFiles());
    PrepareGraphics(GAMEWIDTH, GAMEHEIGHT, 0, 60);
    game_startup();
    // The message lines draw in the current font, which the menu sets only when it first shows,
    // after the world of frame 1: a level that fails to load must say so from that frame on.
    SetImageFont(verdana);
    AppTitle("Tamsket");
    level = ChooseLevel(args);
    Graphics(GAMEWIDTH, GAMEHEIGHT, 0, 60, 0);
    SetBlend(3);
    if (!Headless()) OpenAudioDevice();
    // The sound player and the music exist before the first level runs, so a level whose own
    // statements set off a sound at load time finds them.
    sounds = std::make_shared<Tsounds>();
    soundtrack = std::make_shared<TsoundTrack>();
    EndDecodeAhead();
    game = std::make_shared<Tgame>();  // current before Load: the script functions act on `game`
    game->Load(level);
    game->paused = 1;
    menu = std::make_shared<Tmenu>();
    menu->font = verdana;
}

bool Frame() {
    if (AppTerminate()) return false;
    Cls();
    if (KeyHit(KEY_ESCAPE)) game->pause();
    if (game->over) return false;
    soundtrack->play();
    game->run();
    if (game->paused) menu->show();
    Flip(1);
    if (Headless()) MixAudio(kAudioFramesPerFrame);
    return true;
}

}  // namespace shell
