// Display and drawing: the first few calls only, until the back ends are written.
#include "platform/gfx.h"

#include "platform/clock.h"

namespace plat {

namespace {
std::string g_title;
int g_w = 0, g_h = 0;
int g_blend = 0;
}  // namespace

void Graphics(int w, int h, int, int, int) {
    g_w = w;
    g_h = h;
}
int GraphicsWidth() { return g_w; }
int GraphicsHeight() { return g_h; }
void AppTitle(const std::string& t) { g_title = t; }
const std::string& GetAppTitle() { return g_title; }
void SetBlend(int b) { g_blend = b; }
int GetBlend() { return g_blend; }
void Cls() {}
void Flip(int) { AdvanceDrivenTime(1.0 / 60); }

}  // namespace plat

namespace plat {
void CaptureNextFrame() {}
bool SaveFrame(const std::string&) { return false; }
}  // namespace plat
