#pragma once
// Shared by the machine, indicator, floor, fan and collectable suites: what the switch suites use
// (a level in the headless world, an ear on a sender, the mixer as the judge of the effects
// started), plus a still picture of part of the view and a check of the drawing state.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "tests/test_switches_world.h"

namespace machine_tests {

using namespace switch_tests;

// The pixels of the view's rectangle (x, y, w, h) in one frame drawn with the world standing still
// (paused: nothing updates), the camera at its top-left corner (cx, cy). The player is taken out
// of sight for it (the background tiles follow him), so only the world's models differ.
inline std::vector<std::uint8_t> Shot(int x, int y, int w, int h, float cx = 0, float cy = 0) {
    const int wasPaused = game->paused;
    const float keptX = game->player->x, keptY = game->player->y;
    game->paused = 1;
    game->camera->x = cx;
    game->camera->y = cy;
    game->player->x = -100000;
    game->player->y = -100000;
    plat::CaptureNextFrame();
    testing_support::Frames(1);
    game->paused = wasPaused;
    game->player->x = keptX;
    game->player->y = keptY;
    int vw = 0, vh = 0;
    const std::vector<std::uint8_t> px = plat::ReadPixels(vw, vh);
    EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= vw && y + h <= vh) << "the rectangle leaves the view";
    if (!(x >= 0 && y >= 0 && x + w <= vw && y + h <= vh)) return {};
    std::vector<std::uint8_t> out;
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            for (int c = 0; c < 4; c++) out.push_back(px[(static_cast<std::size_t>(j) * vw + i) * 4 + c]);
    return out;
}

// The drawing state every drawing routine must leave behind: white, opaque, unscaled, unrotated.
inline ::testing::AssertionResult DrawingStateIsClean() {
    int r = 0, g = 0, b = 0;
    plat::GetColor(r, g, b);
    double sx = 0, sy = 0;
    plat::GetScale(sx, sy);
    if (r == 255 && g == 255 && b == 255 && plat::GetAlpha() == 1.0 && sx == 1.0 && sy == 1.0 &&
        plat::GetRotation() == 0.0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour " << r << "," << g << "," << b << " alpha " << plat::GetAlpha()
                                         << " scale " << sx << "," << sy << " rotation " << plat::GetRotation();
}

}  // namespace machine_tests
