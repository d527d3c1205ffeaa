#pragma once
// What the drawing layer hands its two back ends. The drawing state and every transform are worked
// out once, in gfx.cpp, into screen-space quads; a back end only fills them, so the window and the
// headless surface draw the same geometry.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx.h"

namespace plat::gfx {

// A corner of a quad: screen position and texel position in the frame (0..width, 0..height).
struct Vertex {
    float x, y, u, v;
};

// Blending as the back ends know it.
enum class Blend { Alpha, Solid, Add, Multiply };

struct Colour {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Four corners in order around the quad; it is filled as the triangles 0-1-2 and 0-2-3.
// With no image the quad is filled with the colour alone.
struct Quad {
    Vertex v[4];
    Image* img = nullptr;
    int frame = 0;
    Colour colour;
    Blend blend = Blend::Alpha;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Opens (or reopens at another size) the display; throws GraphicsError.
    virtual void open(int w, int h, int depth, int rate) = 0;
    // Starts the display system, opening no display; a failure is silent (open() reports it).
    virtual void start() {}
    // Makes that display ready without showing it, for an open() with the same arguments to
    // show; a failure is silent (open() then tries again).
    virtual void prepare(int /*w*/, int /*h*/, int /*depth*/, int /*rate*/) {}
    virtual void close() = 0;
    virtual bool modeExists(int w, int h, int depth, int rate) = 0;
    virtual void setTitle(const std::string& title) = 0;
    // Starts a frame: clears to black. `capture` asks for the frame's pixels to be kept.
    virtual void clear(bool capture) = 0;
    virtual void quad(const Quad& q) = 0;
    // Both end points are whole pixels (already truncated); `last` includes (x2, y2).
    virtual void line(int x1, int y1, int x2, int y2, bool last, Colour c, Blend b) = 0;
    virtual void present(bool sync) = 0;
    // Straight RGBA of the frame (the captured one once it has been shown).
    virtual std::vector<std::uint8_t> readPixels(int& w, int& h) = 0;
};

Backend& WindowBackend();
Backend& HeadlessBackend();

// PNG files, through libpng's classic interface and without gamma: the bytes stay as stored.
// Decodes to straight RGBA 8-bit; `hadAlpha` tells whether the file carried alpha (or tRNS).
bool DecodePNG(std::span<const std::uint8_t> bytes, int& w, int& h, std::vector<std::uint8_t>& rgba, bool& hadAlpha);

}  // namespace plat::gfx

namespace plat::gfx {

// One glyph of a font at its pixel size: its coverage as a white picture with alpha, where it sits
// from the pen position (left, and top below the line's top), and how far it moves the pen.
struct Glyph {
    TImage img;  // empty for a glyph with no pixels (a space)
    int left = 0, top = 0, advance = 0;
};

// The glyph for one 8-bit character (Latin-1), rendered on first use; nullptr for an empty font.
const Glyph* FontGlyph(ImageFont& font, unsigned char ch);

// Emits the quad of one frame (or a plain rectangle when img is null): the local box
// (left, top)-(left+w, top+h), taken relative to the anchor (x, y), is scaled and rotated about it.
void EmitQuad(Image* img, int frame, float x, float y, float left, float top, float w, float h);

}  // namespace plat::gfx
