#include "tools/sim/map.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/platform.h"
#include "tamsket/game.h"
#include "tamsket/kinds/scenery.h"

namespace sim {

void Unpause() {
    // "Play Game" is only offered while the game is paused, and it toggles the pause.
    if (game && game->paused) game->pause();
}

namespace {

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    void add(const Tmodel& m) {
        double hw = std::max(m.w, plat::ImageWidth(m.img[0])) / 2.0, hh = std::max(m.h, plat::ImageHeight(m.img[0])) / 2.0;
        double l = m.x - hw, t = m.y - hh, r = m.x + hw, b = m.y + hh;
        if (!any) {
            x0 = l, y0 = t, x1 = r, y1 = b, any = true;
        } else {
            x0 = std::min(x0, l), y0 = std::min(y0, t), x1 = std::max(x1, r), y1 = std::max(y1, b);
        }
    }
};

}  // namespace

bool SaveMap(const std::string& path) {
    if (!game || !plat::GraphicsOpen()) return false;
    Box box;
    for (const auto& m : *game) box.add(*m);
    box.add(*game->player);
    const int vw = plat::GraphicsWidth(), vh = plat::GraphicsHeight();
    const double wx0 = std::floor(box.x0), wy0 = std::floor(box.y0);
    const double ww = std::max(1.0, std::ceil(box.x1) - wx0), wh = std::max(1.0, std::ceil(box.y1) - wy0);
    const double scale = std::min(1.0, 2048.0 / std::max(ww, wh));
    const int ow = std::max(1, static_cast<int>(std::ceil(ww * scale))), oh = std::max(1, static_cast<int>(std::ceil(wh * scale)));
    std::vector<double> sum(static_cast<std::size_t>(ow) * oh * 3, 0.0);
    std::vector<int> count(static_cast<std::size_t>(ow) * oh, 0);

    // The world is drawn view by view through the models' own draw, as the frame loop draws it
    // (the background first, the player over the models, burrows over him), and each view is
    // averaged into the map.
    Tcamera& cam = *game->camera;
    const float keepX = cam.x, keepY = cam.y;
    for (double ty = wy0; ty < wy0 + wh; ty += vh)
        for (double tx = wx0; tx < wx0 + ww; tx += vw) {
            cam.x = static_cast<float>(tx);
            cam.y = static_cast<float>(ty);
            plat::CaptureNextFrame();
            plat::Cls();
            // The background is laid around the player: lay it around this view instead.
            const float keepPx = game->player->x, keepPy = game->player->y;
            game->player->x = static_cast<float>(tx + vw / 2);
            game->player->y = static_cast<float>(ty + vh / 2);
            game->drawBg();
            game->player->x = keepPx;
            game->player->y = keepPy;
            for (auto it = game->begin(); it != game->end(); ++it) {
                TmodelPtr m = *it;
                if (cam.sees(*m) && !dynamic_cast<Tburrow*>(m.get())) m->draw();
            }
            game->player->draw();
            for (auto it = game->begin(); it != game->end(); ++it)
                if (dynamic_cast<Tburrow*>(it->get())) (*it)->draw();
            int w = 0, h = 0;
            std::vector<std::uint8_t> px = plat::ReadPixels(w, h);
            for (int y = 0; y < h; ++y) {
                double wy = ty + y - wy0;
                if (wy >= wh) break;
                int oy = std::min(oh - 1, static_cast<int>(wy * scale));
                for (int x = 0; x < w; ++x) {
                    double wx = tx + x - wx0;
                    if (wx >= ww) break;
                    int ox = std::min(ow - 1, static_cast<int>(wx * scale));
                    std::size_t o = static_cast<std::size_t>(oy) * ow + ox, s = (static_cast<std::size_t>(y) * w + x) * 4;
                    sum[o * 3] += px[s];
                    sum[o * 3 + 1] += px[s + 1];
                    sum[o * 3 + 2] += px[s + 2];
                    count[o] += 1;
                }
            }
        }
    cam.x = keepX;
    cam.y = keepY;
    plat::Cls();  // the next frame starts clean; nothing of the map is shown

    std::vector<std::uint8_t> out(static_cast<std::size_t>(ow) * oh * 4, 255);
    for (std::size_t o = 0; o < count.size(); ++o)
        for (int c = 0; c < 3; ++c)
            out[o * 4 + c] = count[o] ? static_cast<std::uint8_t>(std::lround(sum[o * 3 + c] / count[o])) : 0;
    return plat::SavePNG(path, out, ow, oh);
}

}  // namespace sim
