#include "platform/overdraw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace plat::gfx {

namespace {

// The display is followed in square cells of 16 x 16 pixels, each with the pixels later quads
// replace; a cell counts as hidden once they replace every pixel of it (one quad or several).
constexpr int kCell = 16;
// Smaller quads are only left out when nothing of them shows: for them a scissored draw would cost
// more than the pixels it spares.
constexpr long long kSplitArea = 128 * 128;
constexpr std::size_t kMaxParts = 8;

int Clamp(double v, int lo, int hi) {
    return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
}

std::uint16_t Bits(int from, int to) { return static_cast<std::uint16_t>(((1u << to) - 1) & ~((1u << from) - 1)); }

class Cells {
public:
    Cells(int w, int h) : w_(w), h_(h), cols_((w + kCell - 1) / kCell), rows_((h + kCell - 1) / kCell) {
        const std::size_t n = static_cast<std::size_t>(cols_) * rows_;
        replaced_.assign(n, {});
        hidden_.assign(n, 0);
    }
    // Notes the pixels of r (within the display) as replaced.
    void hide(const PixelRect& r) {
        for (int row = r.y0 / kCell; row <= (r.y1 - 1) / kCell; ++row) {
            for (int col = r.x0 / kCell; col <= (r.x1 - 1) / kCell; ++col) {
                const std::size_t i = static_cast<std::size_t>(row) * cols_ + col;
                if (hidden_[i]) continue;
                const int x0 = col * kCell, y0 = row * kCell;
                const std::uint16_t bits = Bits(std::max(r.x0, x0) - x0, std::min(r.x1, x0 + kCell) - x0);
                for (int y = std::max(r.y0, y0); y < std::min(r.y1, y0 + kCell); ++y) replaced_[i][y - y0] |= bits;
                // Hidden when every pixel of the cell that lies on the display is replaced.
                const std::uint16_t all = Bits(0, std::min(kCell, w_ - x0));
                bool full = true;
                for (int y = 0; full && y < std::min(kCell, h_ - y0); ++y) full = replaced_[i][y] == all;
                hidden_[i] = full;
            }
        }
    }
    bool hidden(int col, int row) const { return hidden_[static_cast<std::size_t>(row) * cols_ + col] != 0; }

private:
    int w_, h_, cols_, rows_;
    std::vector<std::array<std::uint16_t, kCell>> replaced_;  // per cell, per row: the pixels replaced
    std::vector<char> hidden_;
};

// What of `reach` lies in cells not yet hidden, as rectangles merged down the rows.
Showing Shows(const PixelRect& reach, const Cells& cells) {
    const int c0 = reach.x0 / kCell, c1 = (reach.x1 - 1) / kCell + 1;
    const int r0 = reach.y0 / kCell, r1 = (reach.y1 - 1) / kCell + 1;
    std::vector<PixelRect> done, open, next;
    long long shown = 0;
    for (int row = r0; row < r1; ++row) {
        const int y0 = std::max(row * kCell, reach.y0), y1 = std::min((row + 1) * kCell, reach.y1);
        next.clear();
        for (int col = c0; col < c1;) {
            if (cells.hidden(col, row)) {
                ++col;
                continue;
            }
            int end = col;
            while (end < c1 && !cells.hidden(end, row)) ++end;
            const PixelRect span{std::max(col * kCell, reach.x0), y0, std::min(end * kCell, reach.x1), y1};
            shown += span.area();
            auto same = std::find_if(open.begin(), open.end(),
                                     [&](const PixelRect& o) { return o.x0 == span.x0 && o.x1 == span.x1; });
            if (same != open.end()) {
                same->y1 = y1;
                next.push_back(*same);
                open.erase(same);
            } else {
                next.push_back(span);
            }
            col = end;
        }
        done.insert(done.end(), open.begin(), open.end());  // rectangles that do not go on down
        open.swap(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    Showing s;
    if (shown == 0) {
        s.kind = Showing::Nothing;
    } else if (shown < reach.area() && reach.area() >= kSplitArea && done.size() <= kMaxParts) {
        s.kind = Showing::Parts;
        s.parts = std::move(done);
    }
    return s;
}

}  // namespace

QuadCover CoverOf(const float x[4], const float y[4], bool opaque, int w, int h) {
    QuadCover c;
    double x0 = x[0], x1 = x[0], y0 = y[0], y1 = y[0];
    bool finite = true;
    for (int i = 0; i < 4; ++i) {
        finite = finite && std::isfinite(x[i]) && std::isfinite(y[i]);
        x0 = std::min<double>(x0, x[i]), x1 = std::max<double>(x1, x[i]);
        y0 = std::min<double>(y0, y[i]), y1 = std::max<double>(y1, y[i]);
    }
    if (!finite) {  // nothing is known of where it lands
        c.reach = {0, 0, w, h};
        return c;
    }
    c.reach = {Clamp(std::floor(x0), 0, w), Clamp(std::floor(y0), 0, h), Clamp(std::ceil(x1), 0, w),
               Clamp(std::ceil(y1), 0, h)};
    const bool upright = (x[0] == x[3] && x[1] == x[2] && y[0] == y[1] && y[2] == y[3]) ||
                         (x[0] == x[1] && x[2] == x[3] && y[0] == y[3] && y[1] == y[2]);
    if (opaque && upright) {
        // A pixel is drawn where its centre lies inside; on the edge itself it may or may not be.
        c.replaces = {Clamp(std::floor(x0 - 0.5) + 1, 0, w), Clamp(std::floor(y0 - 0.5) + 1, 0, h),
                      Clamp(std::ceil(x1 - 0.5), 0, w), Clamp(std::ceil(y1 - 0.5), 0, h)};
    }
    return c;
}

std::vector<Showing> Overdraw(const std::vector<QuadCover>& quads, int w, int h) {
    std::vector<Showing> out(quads.size());
    if (w <= 0 || h <= 0) return out;
    Cells cells(w, h);
    for (std::size_t i = quads.size(); i-- > 0;) {
        const QuadCover& q = quads[i];
        if (q.reach.empty())
            out[i].kind = Showing::Nothing;
        else
            out[i] = Shows(q.reach, cells);
        if (!q.replaces.empty()) cells.hide(q.replaces);
    }
    return out;
}

}  // namespace plat::gfx
