// The headless back end: an off-screen RGBA surface in memory. Only frames that someone captures
// are rasterised; every other frame goes through the same calls and is dropped here, so a long
// headless run costs little more than the game's own logic.
//
// The rasteriser follows the rules of the window's OpenGL renderer, so the two pictures agree:
// pixels are sampled at their centres, triangles share edges by the top-left rule, textures are
// filtered bilinearly with their edges clamped, and blending works on straight alpha.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gfx_internal.h"

namespace plat::gfx {

namespace {

struct Pixel {
    float r, g, b, a;
};

class Headless final : public Backend {
public:
    void open(int w, int h, int depth, int rate) override {
        if (w <= 0 || h <= 0) throw GraphicsError("Unable to open a display of " + std::to_string(w) + "x" + std::to_string(h));
        if (depth != 0 && !modeExists(w, h, depth, rate))
            throw GraphicsError("Unable to open a full-screen display of " + std::to_string(w) + "x" + std::to_string(h));
        w_ = w;
        h_ = h;
        // The surface (16 bytes a pixel) is made by the first captured frame, so a run that
        // captures nothing, as most headless runs, never holds it. Until then it reads back black.
        surface_ = {};
        drawing_ = false;
    }
    void close() override {
        surface_.clear();
        w_ = h_ = 0;
        drawing_ = false;
    }
    bool modeExists(int w, int h, int depth, int rate) override {
        for (const DisplayMode& m : HeadlessDisplayModes())
            if (m.width == w && m.height == h && (depth == 0 || m.depth == depth) && (rate == 0 || m.rate == rate)) return true;
        return false;
    }
    void setTitle(const std::string&) override {}
    void clear(bool capture) override {
        drawing_ = capture && w_ > 0;
        if (drawing_) surface_.assign(static_cast<std::size_t>(w_) * h_, Pixel{0, 0, 0, 1});
    }
    void quad(const Quad& q) override {
        if (!drawing_) return;
        const Image* img = q.img;
        const std::uint8_t* texels = nullptr;
        if (img) {
            if (q.frame < 0 || q.frame >= img->frames) return;
            texels = img->pixels[static_cast<std::size_t>(q.frame)].data();
        }
        triangle(q, q.v[0], q.v[1], q.v[2], texels);
        triangle(q, q.v[0], q.v[2], q.v[3], texels);
    }
    void line(int x1, int y1, int x2, int y2, bool last, Colour c, Blend b) override {
        if (!drawing_) return;
        // Bresenham from (x1, y1) to (x2, y2).
        int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
        int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
        int err = dx + dy;
        Pixel src{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
        for (;;) {
            bool end = x1 == x2 && y1 == y2;
            if (!end || last) put(x1, y1, src, b);
            if (end) break;
            int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x1 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y1 += sy;
            }
        }
    }
    void present(bool) override {}
    std::vector<std::uint8_t> readPixels(int& w, int& h) override {
        w = w_;
        h = h_;
        std::vector<std::uint8_t> out(static_cast<std::size_t>(w_) * h_ * 4);
        if (surface_.empty()) {  // nothing captured yet: the black of a cleared surface
            for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
            return out;
        }
        auto to8 = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        for (std::size_t i = 0; i < surface_.size(); ++i) {
            out[i * 4 + 0] = to8(surface_[i].r);
            out[i * 4 + 1] = to8(surface_[i].g);
            out[i * 4 + 2] = to8(surface_[i].b);
            out[i * 4 + 3] = to8(surface_[i].a);
        }
        return out;
    }

private:
    void put(int x, int y, Pixel s, Blend b) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        Pixel& d = surface_[static_cast<std::size_t>(y) * w_ + x];
        switch (b) {
            case Blend::Alpha:
                d = {s.r * s.a + d.r * (1 - s.a), s.g * s.a + d.g * (1 - s.a), s.b * s.a + d.b * (1 - s.a), s.a + d.a * (1 - s.a)};
                break;
            case Blend::Solid:
                d = s;
                break;
            case Blend::Add:
                d = {std::min(1.0f, d.r + s.r * s.a), std::min(1.0f, d.g + s.g * s.a), std::min(1.0f, d.b + s.b * s.a), d.a};
                break;
            case Blend::Multiply:
                d = {d.r * s.r, d.g * s.g, d.b * s.b, d.a};
                break;
        }
    }

    // Bilinear (or nearest) sample at texel position (u, v), edges clamped.
    static Pixel sample(const Image& img, const std::uint8_t* t, float u, float v) {
        int w = img.width, h = img.height;
        auto at = [&](int x, int y) {
            x = std::clamp(x, 0, w - 1);
            y = std::clamp(y, 0, h - 1);
            const std::uint8_t* p = t + (static_cast<std::size_t>(y) * w + x) * 4;
            return Pixel{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
        };
        if (!img.filtered) return at(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
        float fu = u - 0.5f, fv = v - 0.5f;
        int x0 = static_cast<int>(std::floor(fu)), y0 = static_cast<int>(std::floor(fv));
        float ax = fu - x0, ay = fv - y0;
        Pixel p00 = at(x0, y0), p10 = at(x0 + 1, y0), p01 = at(x0, y0 + 1), p11 = at(x0 + 1, y0 + 1);
        auto mix = [](float a, float b, float c, float d, float x, float y) {
            return (a * (1 - x) + b * x) * (1 - y) + (c * (1 - x) + d * x) * y;
        };
        return {mix(p00.r, p10.r, p01.r, p11.r, ax, ay), mix(p00.g, p10.g, p01.g, p11.g, ax, ay),
                mix(p00.b, p10.b, p01.b, p11.b, ax, ay), mix(p00.a, p10.a, p01.a, p11.a, ax, ay)};
    }

    void triangle(const Quad& q, Vertex a, Vertex b, Vertex c, const std::uint8_t* texels) {
        double area = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
        if (area == 0) return;
        if (area < 0) {
            std::swap(b, c);
            area = -area;
        }
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(h_ - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        // Edge p->q, with y downwards and the triangle clockwise on screen. A pixel centre exactly
        // on an edge belongs to the triangle when the edge is a top or a left edge.
        auto topLeft = [](const Vertex& p, const Vertex& r) { return (p.y == r.y && r.x > p.x) || r.y < p.y; };
        bool tl0 = topLeft(b, c), tl1 = topLeft(c, a), tl2 = topLeft(a, b);
        auto edge = [](const Vertex& p, const Vertex& r, double x, double y) {
            return (double(r.x) - p.x) * (y - p.y) - (double(r.y) - p.y) * (x - p.x);
        };
        Pixel tint{q.colour.r / 255.0f, q.colour.g / 255.0f, q.colour.b / 255.0f, q.colour.a / 255.0f};
        for (int y = y0; y <= y1; ++y) {
            double cy = y + 0.5;
            for (int x = x0; x <= x1; ++x) {
                double cx = x + 0.5;
                double w0 = edge(b, c, cx, cy), w1 = edge(c, a, cx, cy), w2 = edge(a, b, cx, cy);
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                if ((w0 == 0 && !tl0) || (w1 == 0 && !tl1) || (w2 == 0 && !tl2)) continue;
                Pixel s = tint;
                if (texels) {
                    float u = static_cast<float>((w0 * a.u + w1 * b.u + w2 * c.u) / area);
                    float v = static_cast<float>((w0 * a.v + w1 * b.v + w2 * c.v) / area);
                    Pixel t = sample(*q.img, texels, u, v);
                    s = {t.r * tint.r, t.g * tint.g, t.b * tint.b, t.a * tint.a};
                }
                put(x, y, s, q.blend);
            }
        }
    }

    int w_ = 0, h_ = 0;
    bool drawing_ = false;
    std::vector<Pixel> surface_;
};

}  // namespace

Backend& HeadlessBackend() {
    static Headless b;
    return b;
}

}  // namespace plat::gfx
