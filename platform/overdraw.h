#pragma once
// Overdraw: what of a frame's quads later opaque quads hide. A quad drawn without blending replaces
// every pixel it covers, so whatever an earlier quad put there is never seen: the window back end
// leaves such quads out, or, for a large one, draws it only through the scissor rectangles where
// it still shows. Leaving a pixel undrawn that is overwritten later changes no pixel of the frame.
#include <vector>

namespace plat::gfx {

// A rectangle of whole pixels, x0 <= x < x1 and y0 <= y < y1.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool operator==(const PixelRect&) const = default;
};

// One quad of the frame as the overdraw pass sees it.
struct QuadCover {
    PixelRect reach;     // every pixel it may draw (within the display)
    PixelRect replaces;  // pixels it surely overwrites; empty for a quad that blends or is not a rectangle
};

// The corners of a quad in order around it (screen pixels). `reach` holds every pixel whose centre
// may lie inside, clipped to the w x h display; `replaces`, when `opaque` (drawn without blending)
// and the quad is an upright rectangle, the pixels whose centres lie strictly inside it.
QuadCover CoverOf(const float x[4], const float y[4], bool opaque, int w, int h);

// What to draw of one quad.
struct Showing {
    enum Kind { Nothing, Whole, Parts } kind = Whole;
    std::vector<PixelRect> parts;  // for Parts: the scissor rectangles, which do not overlap
};

// For each quad of a frame, in drawing order, what later quads leave of it to draw. A quad is
// drawn in parts only when it is large and a few rectangles hold what shows of it; otherwise it is
// drawn whole, or not at all when nothing of it shows.
std::vector<Showing> Overdraw(const std::vector<QuadCover>& quads, int w, int h);

}  // namespace plat::gfx
