// TrueType fonts through FreeType, opened from memory and rendered anti-aliased at a pixel size.
// Glyphs become small images and are drawn like any other image, so text takes the drawing state.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>

#include "platform/files.h"
#include "platform/gfx_internal.h"

namespace plat {

// An open face with the glyphs rendered from it so far. LoadImageFont fills it, FontGlyph adds a
// character on first use, and TextWidth and DrawText read those glyphs through the current font. A
// null face marks an empty font.
struct ImageFont {
    std::vector<std::uint8_t> bytes;  // FreeType reads the face from here for the font's lifetime
    FT_Face face = nullptr;
    int ascent = 0, height = 0;
    std::array<gfx::Glyph, 256> glyphs;
    // Set once a character has been tried, with or without pixels to show for it, so a space or a
    // failed character is not rendered again.
    std::array<bool, 256> loaded{};
    ~ImageFont() {
        // The members are destroyed after this body, so `bytes` is still there while FreeType
        // closes the face.
        if (face) FT_Done_Face(face);
    }
};

namespace {
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        // A failed start is kept as null, so later loads give empty fonts without trying again.
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}
// FreeType measures in 1/64 pixel; adding 32 rounds to the nearest pixel: 100 (1.56 pixels) gives
// 132 >> 6 = 2.
int pixels26(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }
}  // namespace

TImageFont LoadImageFont(const std::string& address, int size, int) {
    auto font = std::make_shared<ImageFont>();
    if (size <= 0 || !library() || !LoadBytes(address, font->bytes) || font->bytes.empty()) return font;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library(), font->bytes.data(), static_cast<FT_Long>(font->bytes.size()), 0, &face) != 0) return font;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) {
        FT_Done_Face(face);
        return font;
    }
    // Stored only once the size is set, so the early returns above leave an empty font.
    font->face = face;
    font->ascent = pixels26(face->size->metrics.ascender);
    // The descender is negative below the baseline, so subtracting it adds its depth.
    font->height = pixels26(face->size->metrics.ascender - face->size->metrics.descender);
    return font;
}

bool FontEmpty(const TImageFont& font) { return !font || !font->face; }

namespace gfx {

const Glyph* FontGlyph(ImageFont& font, unsigned char ch) {
    if (!font.face) return nullptr;
    Glyph& g = font.glyphs[ch];
    if (font.loaded[ch]) return &g;
    font.loaded[ch] = true;
    FT_Face face = font.face;
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return &g;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = pixels26(slot->advance.x);
    g.left = slot->bitmap_left;
    // bitmap_top counts upwards from the baseline: with an ascent of 15 and a bitmap_top of 11,
    // the picture starts 4 pixels below the line's top.
    g.top = font.ascent - slot->bitmap_top;
    // The advance is already set, so a space still moves the pen.
    if (bm.width == 0 || bm.rows == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return &g;
    auto img = std::make_shared<Image>();
    img->width = static_cast<int>(bm.width);
    img->height = static_cast<int>(bm.rows);
    img->frames = 1;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(img->width) * img->height * 4, 255);
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x)
            px[(static_cast<std::size_t>(y) * img->width + x) * 4 + 3] = bm.buffer[y * bm.pitch + x];
    img->pixels.push_back(std::move(px));
    g.img = img;
    return &g;
}

}  // namespace gfx

namespace {
TImageFont& current() {
    static TImageFont f;
    return f;
}
}  // namespace

void SetImageFont(const TImageFont& font) { current() = font; }
TImageFont GetImageFont() { return current(); }

int TextWidth(const std::string& text) {
    ImageFont* f = current().get();
    if (!f || !f->face) return 0;
    int w = 0;
    for (unsigned char c : text) w += gfx::FontGlyph(*f, c)->advance;
    return w;
}

int TextHeight(const std::string&) {
    ImageFont* f = current().get();
    return f ? f->height : 0;
}

void DrawText(const std::string& text, float x, float y) {
    ImageFont* f = current().get();
    if (!f || !f->face) return;
    // The pen moves the local box, not the anchor, so the whole string turns and scales about (x,
    // y).
    int pen = 0;
    for (unsigned char c : text) {
        const gfx::Glyph* g = gfx::FontGlyph(*f, c);
        if (g->img)
            gfx::EmitQuad(g->img.get(), 0, x, y, static_cast<float>(pen + g->left), static_cast<float>(g->top),
                          static_cast<float>(g->img->width), static_cast<float>(g->img->height));
        pen += g->advance;
    }
}

}  // namespace plat
