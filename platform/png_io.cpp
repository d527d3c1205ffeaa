// PNG decoding and encoding with libpng's classic interface. The simplified png_image interface
// would apply the file's gamma and change the stored colours, which the game must not see.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/gfx_internal.h"

namespace plat {
namespace gfx {

namespace {

// A broken file is reported through longjmp back into the reader; warnings are not our business.
void onError(png_structp png, png_const_charp) { longjmp(png_jmpbuf(png), 1); }
void onWarning(png_structp, png_const_charp) {}

struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size, pos;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (n > r->size - r->pos) png_error(png, "truncated");
    std::memcpy(out, r->data + r->pos, n);
    r->pos += n;
}

// Larger pictures than any game would use are refused rather than allocated: by side, by count of
// pixels (ours have at most 522,368, the star field), and any chunk that libpng would hold in memory
// whole (text, colour profiles, unknown chunks; ours have none).
constexpr png_uint_32 kMaxSide = 16384;
constexpr std::size_t kMaxPixels = 2048 * 2048;
constexpr png_alloc_size_t kMaxChunk = 1u << 20;

// Everything that must survive a longjmp lives outside the function that calls setjmp.
struct DecodeState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rows;
    ~DecodeState() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

bool decodeInto(DecodeState& s, MemoryReader& reader, int& w, int& h, std::vector<std::uint8_t>& rgba, bool& hadAlpha) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_set_read_fn(s.png, &reader, readFromMemory);
    png_set_user_limits(s.png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(s.png, kMaxChunk);
    png_read_info(s.png, s.info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, type = 0, interlace = 0;
    png_get_IHDR(s.png, s.info, &width, &height, &depth, &type, &interlace, nullptr, nullptr);
    if (static_cast<std::size_t>(width) * height > kMaxPixels) return false;
    bool trns = png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0;
    hadAlpha = (type & PNG_COLOR_MASK_ALPHA) != 0 || trns;
    // Widen everything to 8-bit RGBA; no png_set_gamma, so no colour is changed.
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s.png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(s.png);
    if (trns) png_set_tRNS_to_alpha(s.png);
    if (depth == 16) png_set_strip_16(s.png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s.png);
    if (!hadAlpha) png_set_filler(s.png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    if (png_get_rowbytes(s.png, s.info) != width * 4) return false;
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    s.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) s.rows[y] = rgba.data() + static_cast<std::size_t>(y) * width * 4;
    png_read_image(s.png, s.rows.data());
    png_read_end(s.png, nullptr);  // checks the chunks after the pixels (CRCs, IEND)
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
}

struct EncodeState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::FILE* file = nullptr;
    std::vector<png_bytep> rows;
    ~EncodeState() {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file) std::fclose(file);
    }
};

bool encodeInto(EncodeState& s, const std::vector<std::uint8_t>& rgba, int w, int h) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_init_io(s.png, s.file);
    png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(s.png, s.info);
    for (int y = 0; y < h; ++y)
        png_write_row(s.png, const_cast<png_bytep>(rgba.data() + static_cast<std::size_t>(y) * w * 4));
    png_write_end(s.png, s.info);
    return true;
}

}  // namespace

bool DecodePNG(std::span<const std::uint8_t> bytes, int& w, int& h, std::vector<std::uint8_t>& rgba, bool& hadAlpha) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return false;
    DecodeState s;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (!s.png) return false;
    s.info = png_create_info_struct(s.png);
    if (!s.info) return false;
    MemoryReader reader{bytes.data(), bytes.size(), 0};
    std::vector<std::uint8_t> out;
    if (!decodeInto(s, reader, w, h, out, hadAlpha)) return false;
    rgba = std::move(out);
    return true;
}

}  // namespace gfx

bool SavePNG(const std::string& path, const std::vector<std::uint8_t>& rgba, int w, int h) {
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * h * 4) return false;
    gfx::EncodeState s;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, gfx::onError, gfx::onWarning);
    if (!s.png) return false;
    s.info = png_create_info_struct(s.png);
    if (!s.info) return false;
    s.file = std::fopen(path.c_str(), "wb");
    if (!s.file) return false;
    bool ok = gfx::encodeInto(s, rgba, w, h);
    ok = std::fclose(s.file) == 0 && ok;
    s.file = nullptr;
    return ok;
}

}  // namespace plat
