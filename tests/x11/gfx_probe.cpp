// Draws one fixed scene in either back end and saves it, so the window (OpenGL) and the headless
// surface can be compared; also times the frame pacing and reports the window's input.
//   gfx_probe scene window|headless OUT.png
//   gfx_probe compare A.png B.png        exit 0 when the two agree within a small tolerance
//   gfx_probe pace                       exit 0 when 60 paced frames take about one second
//   gfx_probe input SECONDS              reports the window's input until it is closed (or the
//                                        time is up): "ready" after the first frame, then a line
//                                        of counts whenever they change
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/gfx.h"
#include "platform/input.h"

using namespace plat;

namespace {

constexpr int W = 320, H = 240;

TImage picture(const std::string& name, int w, int h, bool alpha, std::uint8_t (*f)(int x, int y, int c)) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) px.push_back(c == 3 && !alpha ? 255 : f(x, y, c));
    std::string path = "/tmp/gfx_probe_" + std::to_string(getpid()) + "_" + name;
    SavePNG(path, px, w, h);
    TImage img = LoadImage(path);
    std::remove(path.c_str());
    return img;
}

int scene(const std::string& backend, const std::string& out) {
    SetBackend(backend == "window" ? Backend::Window : Backend::Headless);
    // Loaded before any display is open, drawn after a change of display.
    AutoMidHandle(true);
    TImage tile = picture("tile.png", 16, 16, false, [](int x, int y, int c) -> std::uint8_t { return c == 2 ? 60 + (x ^ y) * 4 : 20; });
    TImage door = picture("door.png", 29, 52, true, [](int x, int y, int c) -> std::uint8_t {
        if (c == 3) return x < 3 ? 0 : 255;
        return static_cast<std::uint8_t>(c == 0 ? x * 8 : c == 1 ? y * 4 : 90);
    });
    TImage arrow = picture("arrow.png", 40, 20, true, [](int x, int y, int c) -> std::uint8_t {
        bool in = x < 30 ? (y > 6 && y < 14) : std::abs(y - 10) < 40 - x;
        if (c == 3) return in ? 255 : 0;
        return in ? static_cast<std::uint8_t>(c == 0 ? 250 : c == 1 ? 200 - x * 4 : 40) : 0;
    });
    TImageFont font = LoadImageFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20);
    try {
        AppTitle("gfx probe");
        Graphics(200, 150, 0, 60, 0);
        Cls();
        DrawImage(door, 50, 50);
        Flip(0);
        Graphics(W, H, 0, 60, 0);
    } catch (const GraphicsError& e) {
        std::fprintf(stderr, "gfx_probe: %s\n", e.what());
        return 2;
    }
    SetBlend(ALPHABLEND);
    CaptureNextFrame();
    Cls();
    TileImage(tile, 5, 3);
    SetColor(200, 40, 40);
    DrawRect(10, 10, 60, 30);
    SetColor(255, 255, 255);
    DrawImage(door, 40, 100);  // a centred handle of 14.5
    SetRotation(30);
    DrawImage(arrow, 120, 60);
    SetRotation(0);
    SetScale(-1.5, 1.5);
    DrawImage(arrow, 200, 60);
    SetScale(1, 1);
    SetAlpha(0.5);
    SetColor(40, 255, 40);
    DrawRect(90, 100, 120, 40);
    SetAlpha(1);
    SetColor(255, 255, 0);
    DrawLine(10, 200, 300, 200);
    DrawLine(20, 150, 20, 230);
    Plot(300, 220);
    SetColor(255, 255, 255);
    if (!FontEmpty(font)) {
        SetImageFont(font);
        DrawText("Tamsket 0.6", 120, 160);
        SetScale(0.6, 0.6);
        DrawText("small", 240, 20);
        SetScale(1, 1);
    }
    int w, h;
    std::vector<std::uint8_t> px = ReadPixels(w, h);
    Flip(0);
    return SavePNG(out, px, w, h) ? 0 : 1;
}

int compare(const std::string& a, const std::string& b) {
    TImage x = LoadImage(a, 0), y = LoadImage(b, 0);
    if (x->empty() || y->empty() || x->width != y->width || x->height != y->height) {
        std::fprintf(stderr, "gfx_probe: cannot compare %s and %s\n", a.c_str(), b.c_str());
        return 1;
    }
    const auto& p = x->pixels[0];
    const auto& q = y->pixels[0];
    long long total = 0, far = 0, lit = 0;
    int worst = 0;
    for (std::size_t i = 0; i < p.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(p[i + c]) - int(q[i + c])));
        total += d;
        worst = std::max(worst, d);
        if (d > 48) ++far;
        if (p[i] || p[i + 1] || p[i + 2]) ++lit;
    }
    double pixels = double(p.size() / 4), mean = total / pixels, farShare = far / pixels;
    std::printf("mean difference %.3f, worst %d, pixels off by more than 48: %lld (%.3f%%), lit %lld\n", mean, worst, far,
                farShare * 100, lit);
    // The two rasterisers differ only where an edge or a line falls between pixels.
    return mean < 2.0 && farShare < 0.01 && lit > pixels / 2 ? 0 : 1;
}

// The limiter never lets 60 frames pass in less than a second. A busy machine can only make them
// slower, so a run that took too long is tried again; one in time shows the limiter waits no more
// than it must.
int pace() {
    SetBackend(Backend::Window);
    Graphics(W, H, 0, 60, 0);
    for (int i = 0; i < 5; ++i) Flip(1);
    for (int attempt = 1; attempt <= 5; ++attempt) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 60; ++i) {
            Cls();
            Flip(1);
        }
        auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        std::printf("60 frames in %lld ms\n", static_cast<long long>(ms));
        if (ms < 950) return 1;
        if (ms <= 1250) return 0;
    }
    return 1;
}

int input(double seconds) {
    SetBackend(Backend::Window);
    AppTitle("gfx probe input");
    Graphics(W, H, 0, 60, 0);
    int space = 0, clicks = 0, mouseDownFrames = 0, leftDownFrames = 0;
    bool held = false;
    std::string last;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    Cls();
    Flip(1);
    std::printf("ready\n");
    std::fflush(stdout);
    while (!AppTerminate() && std::chrono::steady_clock::now() < end) {
        Cls();
        space += KeyHit(KEY_SPACE);
        clicks += MouseHit(1);
        mouseDownFrames += MouseDown(1) ? 1 : 0;
        leftDownFrames += KeyDown(KEY_LEFT) ? 1 : 0;
        held |= KeyDown(KEY_RIGHT);
        char line[160];
        std::snprintf(line, sizeof line,
                      "space=%d click=%d mouse_down_frames=%d left_down_frames=%d right_held=%d mouse=%d,%d", space,
                      clicks, mouseDownFrames, leftDownFrames, held ? 1 : 0, MouseX(), MouseY());
        if (line != last) {
            last = line;
            std::printf("%s\n", line);
            std::fflush(stdout);
        }
        Flip(1);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "scene" && argc == 4) return scene(argv[2], argv[3]);
    if (cmd == "compare" && argc == 4) return compare(argv[2], argv[3]);
    if (cmd == "pace") return pace();
    if (cmd == "input" && argc == 3) return input(std::atof(argv[2]));
    std::fprintf(stderr, "usage: gfx_probe scene window|headless OUT.png | compare A B | pace | input SECONDS\n");
    return 2;
}
