#include "platform/input.h"

#include <map>

namespace plat {

namespace {
struct KeyState {
    bool down = false;
    int hits = 0;
};
std::map<int, KeyState> g_keys;
bool g_terminate = false;
}  // namespace

int KeyHit(int key) {
    int n = g_keys[key].hits;
    g_keys[key].hits = 0;
    return n;
}
bool KeyDown(int key) { return g_keys[key].down; }
bool AppTerminate() { return g_terminate; }
void InjectKey(int key, bool down) {
    KeyState& k = g_keys[key];
    if (down && !k.down) ++k.hits;
    k.down = down;
}
void InjectTerminate() { g_terminate = true; }
void ResetInput() {
    g_keys.clear();
    g_terminate = false;
}

}  // namespace plat

namespace plat {
namespace {
int g_mx = 0, g_my = 0, g_mhits = 0;
bool g_mdown = false;
}  // namespace
void InjectMouseMove(int x, int y) {
    g_mx = x;
    g_my = y;
}
void InjectMouseButton(int, bool down) {
    if (down && !g_mdown) ++g_mhits;
    g_mdown = down;
}
int MouseX() { return g_mx; }
int MouseY() { return g_my; }
}  // namespace plat
