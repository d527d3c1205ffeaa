// Polled input. Both back ends feed the same counters: the window from SDL's events when the frame
// is flipped, the headless back end from Inject* (an input script or a test).
#include "platform/input.h"

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "platform/backend.h"

namespace plat {

namespace {

// A key or button as the game polls it once a frame. A press and release that both arrive
// between two frames (a tap on a touchpad, a fast click) would otherwise never be seen held, and
// widgets that act on the release would miss it: such a tap reads as held for one frame.
struct Button {
    bool down = false;
    bool pressedThisFrame = false;  // went down since the frame's input began
    bool tapped = false;            // and came up again before the game saw it
    int hits = 0;
    void set(bool now) {
        if (now && !down) {
            ++hits;
            pressedThisFrame = true;
        }
        if (!now && down && pressedThisFrame) tapped = true;
        down = now;
    }
    bool held() const { return down || tapped; }
    void nextFrame() { pressedThisFrame = tapped = false; }
    int take() {
        int n = hits;
        hits = 0;
        return n;
    }
};

struct InputState {
    std::map<int, Button> keys;
    Button mouse;
    int mx = 0, my = 0;
    bool terminate = false;
    std::string lastURL;
};

InputState& in() {
    static InputState s;
    return s;
}

// SDL's keys as the game's codes (the Windows virtual-key numbers the game was written with).
int codeOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE: return KEY_ESCAPE;
        case SDLK_SPACE: return KEY_SPACE;
        case SDLK_LEFT: return KEY_LEFT;
        case SDLK_RIGHT: return KEY_RIGHT;
        default: return 0;
    }
}

}  // namespace

int KeyHit(int key) { return in().keys[key].take(); }
bool KeyDown(int key) { return in().keys[key].held(); }
int MouseX() { return in().mx; }
int MouseY() { return in().my; }
int MouseHit(int button) { return button == 1 ? in().mouse.take() : 0; }
bool MouseDown(int button) { return button == 1 && in().mouse.held(); }
bool AppTerminate() { return in().terminate; }

void PollSystem() {
    // The frame that saw the taps is over; what arrives from now on belongs to the next one.
    for (auto& [code, key] : in().keys) key.nextFrame();
    in().mouse.nextFrame();
    if (Headless() || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: InjectTerminate(); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Held keys repeat as further KEYDOWN events; those are not new presses.
                if (int code = codeOf(e.key.keysym.sym); code && !e.key.repeat) InjectKey(code, e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEMOTION: InjectMouseMove(e.motion.x, e.motion.y); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                InjectMouseMove(e.button.x, e.button.y);
                if (e.button.button == SDL_BUTTON_LEFT) InjectMouseButton(1, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            default: break;
        }
    }
}

void OpenURL(const std::string& url) {
    in().lastURL = url;
    // Headless runs (tests, tools) never start a browser.
    if (Headless() || url.empty()) return;
    // The address is one argument of xdg-open; no shell ever sees it. The child forks again and
    // exits at once, so the opener is not left as our zombie.
    pid_t pid = fork();
    if (pid == 0) {
        if (fork() == 0) {
            execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        _exit(0);
    }
    if (pid > 0) waitpid(pid, nullptr, 0);
}

const std::string& LastOpenedURL() { return in().lastURL; }

void InjectKey(int key, bool down) { in().keys[key].set(down); }
void InjectMouseMove(int x, int y) {
    in().mx = x;
    in().my = y;
}
void InjectMouseButton(int button, bool down) {
    if (button == 1) in().mouse.set(down);
}
void InjectTerminate() { in().terminate = true; }
void ResetInput() { in() = InputState{}; }

}  // namespace plat
