// The picture decoder's limits: a picture that claims more pixels than any game uses, or carries a
// chunk bigger than any picture needs, is refused before its memory is taken.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support.h"
#include "platform/gfx.h"
#include "platform/gfx_internal.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A real picture of w x h pixels, as the encoder writes it.
Bytes Picture(int w, int h) {
    const std::string path = testing_support::TempPath("png_limits.png");
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 200);
    EXPECT_TRUE(plat::SavePNG(path, rgba, w, h));
    Bytes bytes;
    EXPECT_TRUE(plat::LoadBytes(path, bytes));
    std::remove(path.c_str());
    return bytes;
}

void PutBig32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// A chunk with its length and CRC.
Bytes Chunk(const char* type, const Bytes& data) {
    Bytes c(8 + data.size());
    PutBig32(c, 0, static_cast<std::uint32_t>(data.size()));
    for (int i = 0; i < 4; ++i) c[4 + i] = static_cast<std::uint8_t>(type[i]);
    std::copy(data.begin(), data.end(), c.begin() + 8);
    const uLong crc = crc32(0, c.data() + 4, static_cast<uInt>(c.size() - 4));
    c.resize(c.size() + 4);
    PutBig32(c, c.size() - 4, static_cast<std::uint32_t>(crc));
    return c;
}

// The picture with its header claiming w x h (the pixel data stays as it was).
Bytes Claiming(Bytes png, std::uint32_t w, std::uint32_t h) {
    // Signature (8), then IHDR: length (4), type (4), width, height, five bytes, CRC.
    PutBig32(png, 16, w);
    PutBig32(png, 20, h);
    PutBig32(png, 29, static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)));
    return png;
}

// The picture with `count` compressed text chunks after its header, each a few kilobytes that
// inflate to `inflated` bytes.
Bytes WithTextBombs(Bytes png, int count, std::size_t inflated) {
    const Bytes text(inflated, 'a');
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    Bytes packed(size);
    EXPECT_EQ(compress2(packed.data(), &size, text.data(), static_cast<uLong>(text.size()), 9), Z_OK);
    packed.resize(size);
    Bytes data(6 + packed.size(), 0);  // the keyword "bomb", its end, compression method 0
    std::copy_n("bomb", 4, data.begin());
    std::copy(packed.begin(), packed.end(), data.begin() + 6);
    const Bytes chunk = Chunk("zTXt", data);
    // Signature and header (33 bytes), the chunks, the rest.
    Bytes out(png.begin(), png.begin() + 33);
    for (int i = 0; i < count; ++i) out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), png.begin() + 33, png.end());
    return out;
}

bool Decodes(const Bytes& png) {
    int w = 0, h = 0;
    bool alpha = false;
    std::vector<std::uint8_t> rgba;
    return plat::gfx::DecodePNG(png, w, h, rgba, alpha);
}

long PeakResidentKb() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

TEST(PngLimits, PixelCountAndChunkSizeAreBounded) {
    const Bytes small = Picture(4, 4);
    ASSERT_TRUE(Decodes(small));
    // Memory first, while this process's peak is still low. A header claiming 16384 x 16384 pixels
    // (a gigabyte, within the side limit) is refused before anything is taken for them; and 300
    // text chunks that would each inflate to 7 MB (2 GB together, all kept by libpng's own
    // defaults) are dropped once one passes the chunk limit, and the picture still decodes.
    long before = PeakResidentKb();
    EXPECT_FALSE(Decodes(Claiming(small, 16384, 16384)));
    EXPECT_TRUE(Decodes(WithTextBombs(small, 300, 7u << 20)));
    EXPECT_LT(PeakResidentKb() - before, 200L << 10);
    // Up to 2048 x 2048 pixels a picture decodes; one row more and it is refused.
    EXPECT_TRUE(Decodes(Picture(2048, 2048)));
    EXPECT_FALSE(Decodes(Claiming(Picture(2048, 2048), 2048, 2049)));
}

}  // namespace
