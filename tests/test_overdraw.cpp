// What the drawing layer leaves undrawn because it cannot show: quads off the display, and what
// later opaque quads hide in the window back end. Leaving them out must never lose a pixel.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx.h"
#include "platform/overdraw.h"

using namespace plat;
using namespace plat::gfx;

namespace {

constexpr int W = 200, H = 120;

// An upright quad of the given box, or the same box turned by `degrees` about its centre.
QuadCover Box(float x0, float y0, float x1, float y1, bool opaque, double degrees = 0) {
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, c = std::cos(degrees * M_PI / 180),
                 s = std::sin(degrees * M_PI / 180);
    const float lx[4] = {x0, x1, x1, x0}, ly[4] = {y0, y0, y1, y1};
    float x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        x[i] = degrees == 0 ? lx[i] : static_cast<float>(cx + c * (lx[i] - cx) - s * (ly[i] - cy));
        y[i] = degrees == 0 ? ly[i] : static_cast<float>(cy + s * (lx[i] - cx) + c * (ly[i] - cy));
    }
    return CoverOf(x, y, opaque, W, H);
}

bool Inside(const PixelRect& r, int x, int y) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; }

TEST(Overdraw, OnlyPixelCentresStrictlyInsideAnOpaqueUprightQuadCountAsReplaced) {
    EXPECT_EQ(Box(0.5f, 0, 100.5f, 10, true).replaces, (PixelRect{1, 0, 100, 10}));  // 0.5 and 100.5 are edges
    EXPECT_EQ(Box(0.4f, 0, 100.6f, 10, true).replaces, (PixelRect{0, 0, 101, 10}));
    EXPECT_EQ(Box(-50, -50, 500, 500, true).replaces, (PixelRect{0, 0, W, H}));  // clipped to the display
    EXPECT_EQ(Box(-50, -50, 500, 500, true).reach, (PixelRect{0, 0, W, H}));
    EXPECT_TRUE(Box(10, 10, 90, 90, false).replaces.empty());     // blends
    EXPECT_TRUE(Box(10, 10, 90, 90, true, 30).replaces.empty());  // turned
    const float nan = std::nanf(""), x[4] = {nan, 1, 1, 0}, y[4] = {0, 0, 1, 1};
    EXPECT_EQ(CoverOf(x, y, true, W, H).reach, (PixelRect{0, 0, W, H}));  // anywhere, nothing replaced
    EXPECT_TRUE(CoverOf(x, y, true, W, H).replaces.empty());
}

// The two things the pass is for: a layer hidden by what is drawn over it is not drawn, and a
// large layer partly hidden is drawn only where it shows.
TEST(Overdraw, HiddenLayersAreLeftOutAndLargeOnesDrawnWhereTheyShow) {
    const QuadCover sky = Box(0, 0, W, H, true), tileA = Box(0, 0, W / 2, H, true), tileB = Box(W / 2, 0, W, H, true);
    std::vector<Showing> s = Overdraw({sky, tileA, tileB}, W, H);
    EXPECT_EQ(s[0].kind, Showing::Nothing);
    EXPECT_EQ(s[1].kind, Showing::Whole);
    EXPECT_EQ(s[2].kind, Showing::Whole);

    // Covered from x 96 on (a whole number of 16-pixel cells), the sky is drawn left of it only.
    s = Overdraw({sky, Box(96, 0, W, H, true)}, W, H);
    ASSERT_EQ(s[0].kind, Showing::Parts);
    EXPECT_EQ(s[0].parts, (std::vector<PixelRect>{{0, 0, 96, H}}));

    // Nothing hides what is drawn over it with blending, turned, or only in part when it is small.
    EXPECT_EQ(Overdraw({sky, Box(0, 0, W, H, false)}, W, H)[0].kind, Showing::Whole);
    EXPECT_EQ(Overdraw({sky, Box(-40, -40, W + 40, H + 40, true, 10)}, W, H)[0].kind, Showing::Whole);
    EXPECT_EQ(Overdraw({Box(10, 10, 40, 40, true), Box(20, 0, W, H, true)}, W, H)[0].kind, Showing::Whole);
    EXPECT_EQ(Overdraw({Box(20, 20, 40, 40, true), Box(16, 16, 48, 48, true)}, W, H)[0].kind, Showing::Nothing);
}

// Over many made-up frames: every pixel of a quad that no later opaque quad replaces is drawn,
// exactly once (scissor rectangles that overlapped would blend a pixel twice).
TEST(Overdraw, EveryPixelThatShowsIsDrawnExactlyOnce) {
    unsigned seed = 12345;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
    };
    for (int frame = 0; frame < 1000; ++frame) {
        std::vector<QuadCover> quads;
        const int n = 1 + next(12);
        for (int i = 0; i < n; ++i) {
            const float x0 = static_cast<float>(next(W + 80) - 40) + next(4) * 0.25f,
                        y0 = static_cast<float>(next(H + 80) - 40);
            const float w = static_cast<float>(4 + next(i % 2 ? 60 : W)),
                        h = static_cast<float>(4 + next(i % 2 ? 60 : H));
            quads.push_back(Box(x0, y0, x0 + w, y0 + h, next(3) != 0, next(5) == 0 ? next(90) : 0));
        }
        const std::vector<Showing> s = Overdraw(quads, W, H);
        std::vector<char> replaced(static_cast<std::size_t>(W) * H, 0);  // by the quads after the one checked
        for (std::size_t i = quads.size(); i-- > 0;) {
            for (int y = quads[i].reach.y0; y < quads[i].reach.y1; ++y) {
                for (int x = quads[i].reach.x0; x < quads[i].reach.x1; ++x) {
                    int drawn = s[i].kind == Showing::Whole ? 1 : 0;
                    for (const PixelRect& r : s[i].parts) drawn += Inside(r, x, y);
                    if (!replaced[static_cast<std::size_t>(y) * W + x])
                        ASSERT_EQ(drawn, 1) << "frame " << frame << " quad " << i << " pixel " << x << "," << y;
                    ASSERT_LE(drawn, 1);
                }
            }
            const PixelRect& r = quads[i].replaces;
            for (int y = r.y0; y < r.y1; ++y)
                for (int x = r.x0; x < r.x1; ++x) replaced[static_cast<std::size_t>(y) * W + x] = 1;
        }
    }
}

// Quads whose box stays off the display are not sent; those that reach a pixel centre by a little
// still draw it. A 1x1 display pixel's centre is at .5.
TEST(Overdraw, QuadsJustReachingTheDisplaysEdgePixelsStillDrawThem) {
    Graphics(W, H, 0, 60, 0);
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    struct Case {
        float x, y, w, h;
        int px, py;  // the edge pixel the rectangle reaches, or misses
        bool painted;
    };
    const Case cases[] = {
        {-10, 50, 10.6f, 4, 0, 51, true},       {-10, 50, 10.4f, 4, 0, 51, false},        // left
        {W - 0.6f, 50, 10, 4, W - 1, 51, true}, {W - 0.4f, 50, 10, 4, W - 1, 51, false},  // right
        {50, -10, 4, 10.6f, 51, 0, true},       {50, -10, 4, 10.4f, 51, 0, false},        // top
        {50, H - 0.6f, 4, 10, 51, H - 1, true}, {50, H - 0.4f, 4, 10, 51, H - 1, false},  // bottom
    };
    for (const Case& c : cases) {
        CaptureNextFrame();
        Cls();
        DrawRect(c.x, c.y, c.w, c.h);
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = ReadPixels(w, h);
        ASSERT_EQ(w, W);
        const int red = px[(static_cast<std::size_t>(c.py) * W + static_cast<std::size_t>(c.px)) * 4];
        EXPECT_EQ(red, c.painted ? 255 : 0) << "rect at " << c.x << "," << c.y << " size " << c.w << "x" << c.h;
        Flip(0);
    }
    EndGraphics();
}

}  // namespace
