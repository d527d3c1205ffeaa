// Message lines: life in frames, fading, order on screen, colour.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/test_game_world.h"

namespace {

class Output : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        plat::SetImageFont(verdana);
    }

    // Draws the lines with show(12, y) in a captured frame; returns, per row band of the given
    // height starting at y0, the brightest red value found in x 0..300.
    std::vector<int> bands(Toutput& out, int y, int y0, int band, int count) {
        plat::CaptureNextFrame();
        plat::Cls();
        out.show(12, y);
        int w = 0, h = 0;
        auto px = plat::ReadPixels(w, h);
        plat::Flip(0);
        std::vector<int> res(count, 0);
        for (int i = 0; i < count; ++i)
            for (int yy = y0 + i * band; yy < y0 + (i + 1) * band && yy < h; ++yy)
                for (int xx = 0; xx < 300; ++xx) res[i] = std::max<int>(res[i], px[(static_cast<size_t>(yy) * w + xx) * 4]);
        return res;
    }
};

TEST_F(Output, ALineLivesThousandAndOneShowsAndFadesOverTheLast500) {
    Toutput out;
    out.add("WWWWWWWW", 0);
    int full = bands(out, 200, 200, 12, 1)[0];  // drawn at time 1000
    EXPECT_GT(full, 150);
    for (int i = 0; i < 749; ++i) out.show(12, 200);
    EXPECT_EQ(out.First()->time, 250);
    int half = bands(out, 200, 200, 12, 1)[0];  // time 250: alpha one half
    EXPECT_NEAR(half, full / 2, full / 8);
    for (int i = 0; i < 249; ++i) out.show(12, 200);
    EXPECT_EQ(out.First()->time, 0);
    EXPECT_EQ(bands(out, 200, 200, 12, 1)[0], 0);  // the 1001st show, at alpha 0
    EXPECT_EQ(out.Count(), 1u);
    out.show(12, 200);
    EXPECT_EQ(out.Count(), 0u);
    EXPECT_EQ(plat::GetAlpha(), 1.0);
}

TEST_F(Output, NewestLowestAndOrangeOnlyForErrors) {
    Toutput out;
    out.add("WWWWWWWW", 1);  // first added: one step higher
    out.add("WWWWWWWW", 0);  // added second in the same frame: lowest
    plat::CaptureNextFrame();
    plat::Cls();
    out.show(12, 300);
    int w = 0, h = 0;
    auto px = plat::ReadPixels(w, h);
    plat::Flip(0);
    auto maxIn = [&](int y0, int c) {
        int v = 0;
        for (int yy = y0; yy < y0 + 12; ++yy)
            for (int xx = 0; xx < 300; ++xx) v = std::max<int>(v, px[(static_cast<size_t>(yy) * w + xx) * 4 + c]);
        return v;
    };
    // The lower line (y 300) is white, the upper (y 288) orange: full red, no blue.
    EXPECT_GT(maxIn(300, 2), 150);
    EXPECT_GT(maxIn(288, 0), 150);
    EXPECT_LT(maxIn(288, 2), 40);
    int r, g, b;
    plat::GetColor(r, g, b);
    EXPECT_EQ(r + g + b, 3 * 255);
}

TEST_F(Output, TheGameShowsItsLinesAboveTheViewsBottom) {
    game->camera->h = 500;
    game->echo("WWWWWWWW");
    game->paused = 1;
    game->debug = 1;  // no star field behind the text
    game->player->x = 5000;
    plat::CaptureNextFrame();
    plat::Cls();
    game->run();
    int w = 0, h = 0;
    auto px = plat::ReadPixels(w, h);
    plat::Flip(0);
    auto maxIn = [&](int y0, int y1) {
        int v = 0;
        for (int yy = y0; yy < y1; ++yy)
            for (int xx = 0; xx < 200; ++xx) v = std::max<int>(v, px[(static_cast<size_t>(yy) * w + xx) * 4]);
        return v;
    };
    EXPECT_GT(maxIn(476, 490), 150);  // 500 - 24
    EXPECT_EQ(maxIn(440, 470), 0);
}

}  // namespace
