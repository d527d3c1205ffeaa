// The display and the 2D drawing layer: the shared drawing state, images and their loading, and the
// transform of every drawing call into screen-space quads for the current back end.
#include "platform/gfx.h"

#include <algorithm>
#include <cmath>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/gfx_internal.h"
#include "platform/input.h"
#include "platform/preload.h"

namespace plat {

namespace {

// The one state behind the calls of this layer. The setters just store into it, and EmitQuad and
// DrawLine read it at the moment of drawing, so a change touches later shapes only. `backend` is
// set before `open` becomes true and cleared together with it, so code that has checked `open` may
// use the pointer.
struct State {
    std::string title;
    int w = 0, h = 0;
    bool open = false;
    gfx::Backend* backend = nullptr;  // the back end of the open display
    int r = 255, g = 255, b = 255;
    double alpha = 1, rotation = 0, sx = 1, sy = 1;
    int blend = MASKBLEND;
    bool autoMid = false;
    bool maskSet = false;
    int maskR = 0, maskG = 0, maskB = 0;
    // CaptureNextFrame sets the first; the next Cls moves it into the second, which then describes
    // the current frame.
    bool captureNext = false, captured = false;
    std::vector<DisplayMode> headlessModes{{1024, 640, 32, 60}, {1024, 768, 32, 60}};
    std::function<void(const TracedQuad&)> trace;
};

State& st() {
    static State s;
    return s;
}

gfx::Backend& chosen() { return Headless() ? gfx::HeadlessBackend() : gfx::WindowBackend(); }

gfx::Blend blendOf(int mode) {
    switch (mode) {
        case SOLIDBLEND: return gfx::Blend::Solid;
        case LIGHTBLEND: return gfx::Blend::Add;
        case SHADEBLEND: return gfx::Blend::Multiply;
        // MASKBLEND, ALPHABLEND and any unknown mode end up here.
        default: return gfx::Blend::Alpha;
    }
}

gfx::Colour colourNow() {
    const State& s = st();
    // SetColor stores its values unchecked, so they are limited here: 300 becomes 255 and -5
    // becomes 0. Alpha was already clamped by SetAlpha; 0.5 gives 127.5, rounded to 128.
    auto c8 = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
    return {c8(s.r), c8(s.g), c8(s.b), static_cast<std::uint8_t>(std::lround(s.alpha * 255))};
}

// Cuts `count` cells of cw x ch from a decoded picture, row by row from the top left, starting at
// cell `first`, and may take `rgba` over. Leaves the image empty when the picture holds fewer cells.
void cutFrames(Image& img, std::vector<std::uint8_t>& rgba, int pw, int ph, int cw, int ch, int first, int count) {
    if (cw <= 0 || ch <= 0 || first < 0 || count <= 0) return;
    // Whole cells only: a picture 100 pixels wide holds 3 columns of 32, and the last 4 pixels are
    // ignored.
    int cols = pw / cw, rows = ph / ch;
    // Summed and multiplied as long long so that large arguments cannot overflow int and slip past
    // the check.
    if (static_cast<long long>(first) + count > static_cast<long long>(cols) * rows) return;
    img.width = cw;
    img.height = ch;
    img.frames = count;
    if (count == 1 && cw == pw && ch == ph) {  // the whole picture is the frame: take it as it is
        img.pixels.push_back(std::move(rgba));
        return;
    }
    img.pixels.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // With 4 columns of 32 x 32 cells, cell 5 lies in column 1 of row 1, so its corner is (32,
        // 32).
        int cell = first + i, cx = cell % cols * cw, cy = cell / cols * ch;
        std::vector<std::uint8_t>& out = img.pixels[static_cast<std::size_t>(i)];
        out.resize(static_cast<std::size_t>(cw) * ch * 4);
        for (int y = 0; y < ch; ++y)
            std::copy_n(rgba.begin() + ((static_cast<std::ptrdiff_t>(cy) + y) * pw + cx) * 4, cw * 4,
                        out.begin() + static_cast<std::ptrdiff_t>(y) * cw * 4);
    }
}

// Shared by LoadImage and LoadAnimImage. A cell width of 0 stands for the whole picture. Each
// failure returns an empty image, so callers get a usable pointer either way.
TImage load(const std::string& address, int flags, int cw, int ch, int first, int count) {
    auto img = std::make_shared<Image>();
    if (flags == -1) flags = MASKEDIMAGE | FILTEREDIMAGE;
    preload::Picture p;
    // A picture taken from the preloader is used as it is, even if its `ok` is false; the file is
    // read and decoded here only when there is none to take.
    if (!preload::TakePicture(address, p)) {
        std::vector<std::uint8_t> bytes;
        p.ok = LoadBytes(address, bytes) && gfx::DecodePNG(bytes, p.w, p.h, p.rgba, p.hadAlpha);
    }
    if (!p.ok) return img;
    std::vector<std::uint8_t>& rgba = p.rgba;
    const int w = p.w, h = p.h;
    const bool hadAlpha = p.hadAlpha;
    const State& s = st();
    // Masking has to come before cutFrames, which may move the pixels out of `rgba`. The colour
    // must match exactly in all three channels.
    if ((flags & MASKEDIMAGE) && !hadAlpha && s.maskSet) {
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            if (rgba[i] == s.maskR && rgba[i + 1] == s.maskG && rgba[i + 2] == s.maskB) std::fill_n(rgba.begin() + static_cast<std::ptrdiff_t>(i), 4, 0);
    }
    if (cw == 0) {
        cw = w;
        ch = h;
    }
    cutFrames(*img, rgba, w, h, cw, ch, first, count);
    img->filtered = (flags & FILTEREDIMAGE) != 0;
    // The handle is the middle of one frame, not of the whole sheet, and may fall on half a pixel:
    // a width of 33 gives 16.5.
    if (s.autoMid && !img->empty()) {
        img->handleX = static_cast<float>(img->width * 0.5);
        img->handleY = static_cast<float>(img->height * 0.5);
    }
    return img;
}

}  // namespace

namespace gfx {

// Images, text and rectangles all come through here. The local box is transformed about (x, y)
// with the current state, and the quad is dropped if its bounding box misses the display.
void EmitQuad(Image* img, int frame, float x, float y, float left, float top, float w, float h) {
    const State& s = st();
    if (!s.open) return;
    const gfx::Colour colour = colourNow();
    if (s.trace)
        s.trace({img, frame, x, y, left, top, w, h, s.rotation, s.sx, s.sy, colour.r, colour.g, colour.b, colour.a,
                 s.blend});
    double rad = s.rotation * 3.14159265358979323846 / 180.0;
    double c = std::cos(rad), sn = std::sin(rad);
    // Scale first, then turn clockwise on screen (y grows downwards).
    double ax = c * s.sx, bx = -sn * s.sy, ay = sn * s.sx, by = c * s.sy;
    Quad q;
    const float lx[4] = {left, left + w, left + w, left}, ly[4] = {top, top, top + h, top + h};
    // Texel positions run over the unscaled box, which works because image callers pass the
    // frame's own width and height as w and h.
    const float tu[4] = {0, w, w, 0}, tv[4] = {0, 0, h, h};
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        // For example, rotation 90 with scale (2, 1) gives ax = 0, bx = -1, ay = 2, by = 0, so the
        // local corner (10, 0) lands at (x, y + 20), straight below the anchor.
        q.v[i] = {static_cast<float>(x + ax * lx[i] + bx * ly[i]), static_cast<float>(y + ay * lx[i] + by * ly[i]), tu[i], tv[i]};
        // The first corner starts the bounding box and the other three widen it.
        x0 = i ? std::min(x0, q.v[i].x) : q.v[i].x, x1 = i ? std::max(x1, q.v[i].x) : q.v[i].x;
        y0 = i ? std::min(y0, q.v[i].y) : q.v[i].y, y1 = i ? std::max(y1, q.v[i].y) : q.v[i].y;
    }
    // A pixel is drawn only where its centre lies inside the quad, so a quad whose box stays off
    // the display draws nothing: it is not sent at all.
    if (x1 <= 0 || y1 <= 0 || x0 >= s.w || y0 >= s.h) return;
    q.img = img;
    q.frame = frame;
    q.colour = colour;
    q.blend = blendOf(s.blend);
    s.backend->quad(q);
}

}  // namespace gfx

// ---- display ----

void Graphics(int w, int h, int depth, int rate, int) {
    State& s = st();
    gfx::Backend& b = chosen();
    // Headless() may have changed since the last call, so a display held by the other back end is
    // closed first.
    if (s.backend && s.backend != &b) s.backend->close();
    b.setTitle(s.title);
    // Stays false while the back end opens: if that throws GraphicsError, later drawing calls do
    // nothing.
    s.open = false;
    b.open(w, h, depth, rate);
    s.backend = &b;
    s.w = w;
    s.h = h;
    s.open = true;
}

void StartGraphics() { chosen().start(); }

void PrepareGraphics(int w, int h, int depth, int rate) {
    if (!st().open) chosen().prepare(w, h, depth, rate);
}

bool GraphicsModeExists(int w, int h, int depth, int rate) { return chosen().modeExists(w, h, depth, rate); }
void SetHeadlessDisplayModes(const std::vector<DisplayMode>& modes) { st().headlessModes = modes; }
const std::vector<DisplayMode>& HeadlessDisplayModes() { return st().headlessModes; }
int GraphicsWidth() { return st().w; }
int GraphicsHeight() { return st().h; }
bool GraphicsOpen() { return st().open; }

// Drops the display and its size but keeps the title, colour, blend, transform and font for a
// later Graphics call.
void EndGraphics() {
    State& s = st();
    if (s.backend) s.backend->close();
    s.backend = nullptr;
    s.open = false;
    s.w = s.h = 0;
}

void AppTitle(const std::string& t) {
    st().title = t;
    if (st().backend) st().backend->setTitle(t);
}

void Cls() {
    State& s = st();
    // The request is used up even when no display is open. `captured` holds until the next Cls, so
    // SaveFrame still works after Flip.
    s.captured = s.captureNext && s.open;
    s.captureNext = false;
    if (s.open) s.backend->clear(s.captured);
}

void Flip(int sync) {
    State& s = st();
    if (s.open) s.backend->present(sync != 0);
    // Time and input move on even with no display open, so a loop built on Flip keeps running.
    AdvanceDrivenTime(1.0 / 60);
    PollSystem();
}

// ---- images ----

TImage LoadImage(const std::string& address, int flags) { return load(address, flags, 0, 0, 0, 1); }

TImage LoadAnimImage(const std::string& address, int cellWidth, int cellHeight, int first, int count, int flags) {
    // A width of 0 must stop here, since load would take it as a request for the whole picture.
    if (cellWidth <= 0 || cellHeight <= 0) return std::make_shared<Image>();
    return load(address, flags, cellWidth, cellHeight, first, count);
}

// Read while loading, so images already loaded keep their handles.
void AutoMidHandle(bool on) { st().autoMid = on; }

void SetImageHandle(const TImage& img, float x, float y) {
    if (!img) return;
    img->handleX = x;
    img->handleY = y;
}

void SetMaskColor(int r, int g, int b) {
    State& s = st();
    s.maskSet = true;
    s.maskR = r;
    s.maskG = g;
    s.maskB = b;
}

int ImageWidth(const TImage& img) { return img ? img->width : 0; }
int ImageHeight(const TImage& img) { return img ? img->height : 0; }

void DrawImage(const TImage& img, float x, float y, int frame) {
    if (!img || frame < 0 || frame >= img->frames) return;
    // The negated handle puts that point on (x, y): a 64 x 64 image with handle (32, 32) covers
    // -32 to 32 around it.
    gfx::EmitQuad(img.get(), frame, x, y, -img->handleX, -img->handleY, static_cast<float>(img->width), static_cast<float>(img->height));
}

void TileImage(const TImage& img, float x, float y, int frame) {
    State& s = st();
    if (!s.open || !img || frame < 0 || frame >= img->frames) return;
    int w = img->width, h = img->height;
    // The first copy starts at or left of/above the view's corner.
    auto start = [](double origin, int size) {
        // % keeps the sign of its left side, so a positive rest is moved back one copy. With size
        // 64, origin 100 gives 36 and then -28, and the copies at -28, 36 and 100 still include
        // the origin; origin -100 gives -36 directly.
        int o = static_cast<int>(std::floor(origin)) % size;
        return o > 0 ? o - size : o;
    };
    int x0 = start(double(x) - img->handleX, w), y0 = start(double(y) - img->handleY, h);
    // EmitQuad takes rotation and scale from the shared state, so they are set to neutral for the
    // tiles and put back afterwards.
    double rot = s.rotation, sx = s.sx, sy = s.sy;
    s.rotation = 0;
    s.sx = s.sy = 1;
    for (int ty = y0; ty < s.h; ty += h)
        for (int tx = x0; tx < s.w; tx += w)
            gfx::EmitQuad(img.get(), frame, static_cast<float>(tx), static_cast<float>(ty), 0, 0, static_cast<float>(w), static_cast<float>(h));
    s.rotation = rot;
    s.sx = sx;
    s.sy = sy;
}

void DrawRect(float x, float y, float w, float h) { gfx::EmitQuad(nullptr, 0, x, y, 0, 0, w, h); }

void DrawLine(float x1, float y1, float x2, float y2, bool drawLastPixel) {
    State& s = st();
    if (!s.open) return;
    // Lines bypass EmitQuad, so rotation, scale and tracing do not apply. floor sends -0.5 to
    // pixel -1, where a plain cast would give 0 and pull the point onto the display.
    s.backend->line(static_cast<int>(std::floor(x1)), static_cast<int>(std::floor(y1)), static_cast<int>(std::floor(x2)),
                    static_cast<int>(std::floor(y2)), drawLastPixel, colourNow(), blendOf(s.blend));
}

// Both ends are the same pixel, so the last one must be included or nothing would be drawn.
void Plot(float x, float y) { DrawLine(x, y, x, y, true); }

// ---- drawing state ----

void SetColor(int r, int g, int b) {
    State& s = st();
    s.r = r;
    s.g = g;
    s.b = b;
}
void GetColor(int& r, int& g, int& b) {
    r = st().r;
    g = st().g;
    b = st().b;
}
// colourNow relies on this range when it turns alpha into a byte.
void SetAlpha(double a) { st().alpha = std::clamp(a, 0.0, 1.0); }
double GetAlpha() { return st().alpha; }
void SetBlend(int b) { st().blend = b; }
int GetBlend() { return st().blend; }
void SetRotation(double d) { st().rotation = d; }
double GetRotation() { return st().rotation; }
void SetScale(double sx, double sy) {
    st().sx = sx;
    st().sy = sy;
}
void GetScale(double& sx, double& sy) {
    sx = st().sx;
    sy = st().sy;
}

// ---- capture ----

void CaptureNextFrame() { st().captureNext = true; }
bool FrameCaptured() { return st().captured; }

std::vector<std::uint8_t> ReadPixels(int& w, int& h) {
    State& s = st();
    if (!s.open) {
        // With no display the caller gets size 0 x 0 and no bytes.
        w = h = 0;
        return {};
    }
    return s.backend->readPixels(w, h);
}

bool SaveFrame(const std::string& path) {
    State& s = st();
    // A headless frame that was not captured has no pixels to save.
    if (!s.open || (Headless() && !s.captured)) return false;
    int w = 0, h = 0;
    std::vector<std::uint8_t> px = ReadPixels(w, h);
    return SavePNG(path, px, w, h);
}

// The function stays set when the display is closed or reopened, but EmitQuad calls it only while
// one is open.
void TraceQuads(std::function<void(const TracedQuad&)> trace) { st().trace = std::move(trace); }

}  // namespace plat
