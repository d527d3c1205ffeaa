// The drawing layer, checked by reading back the pixels of captured headless frames.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "tests/support.h"

using namespace plat;

namespace {

using RGBA = std::array<int, 4>;
// Small PNGs of known colours are written, loaded through the drawing layer and drawn in a
// captured headless frame, whose pixels are then compared with positions worked out by hand. The
// frame helper keeps the needed order: ask for the capture, clear, draw, read, flip. It leaves the
// pixels in px_, which the probing helpers read until the next frame replaces them. Drawing state
// is global and outlives a test, so the fixture resets it before each one; the two suites without
// the fixture test display modes and decoded bytes alone.
constexpr RGBA kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

std::string tempPath(const std::string& name) { return testing_support::TempPath("gfx_" + name); }

// Writes a PNG (3 channels: RGB, no alpha; 4: RGBA) whose pixel (x, y) is f(x, y); 16-bit files
// store each value twice (v * 257), and `gamma` above 0 adds a gAMA chunk.
std::string writePng(const std::string& name, int w, int h, int channels, const std::function<RGBA(int, int)>& f,
                     int depth = 8, double gamma = 0) {
    std::string path = tempPath(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), depth,
                 channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Has to come before png_write_info, which writes the chunks that precede the pixel data.
    if (gamma > 0) png_set_gAMA(png, info, gamma);
    png_write_info(png, info);
    std::vector<std::uint8_t> row;
    for (int y = 0; y < h; ++y) {
        row.clear();
        for (int x = 0; x < w; ++x) {
            RGBA c = f(x, y);
            for (int i = 0; i < channels; ++i) {
                // The cast keeps only the low 8 bits, so f must stay within 0 to 255 or its
                // colours wrap round.
                auto v = static_cast<std::uint8_t>(c[static_cast<std::size_t>(i)]);
                row.push_back(v);
                // Both bytes of the sample are equal, so their order in the file does not matter:
                // 200 becomes 0xC8C8, which is 51400 or 200 * 257.
                if (depth == 16) row.push_back(v);
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return path;
}

// Writes four channels even for an opaque colour, so a mask colour left over from another test
// cannot turn the picture transparent.
std::string solid(const std::string& name, int w, int h, RGBA c) {
    return writePng(name, w, h, 4, [c](int, int) { return c; });
}

class Gfx : public ::testing::Test {
protected:
    static constexpr int W = 200, H = 160;
    // Opening a display does not reset the drawing state, so each value a test may change is set
    // back here. The image font is left alone: a test that draws text chooses its own.
    void SetUp() override {
        SetBackend(Backend::Headless);
        Graphics(W, H, 0, 60, 0);
        SetColor(255, 255, 255);
        SetAlpha(1);
        SetBlend(ALPHABLEND);
        SetRotation(0);
        SetScale(1, 1);
        AutoMidHandle(false);
    }
    // Runs one captured frame of drawing and keeps its pixels.
    void frame(const std::function<void()>& draw) {
        // The request must come before Cls: a frame begun without it is not rasterised and has no
        // pixels to read.
        CaptureNextFrame();
        Cls();
        draw();
        int w = 0, h = 0;
        px_ = ReadPixels(w, h);
        // A fatal failure leaves only this helper, not the calling test, and px_ then holds pixels
        // of another size than at() assumes.
        ASSERT_EQ(w, W);
        ASSERT_EQ(h, H);
        Flip(0);
    }
    // Rows lie one after the other, four bytes a pixel: (25, 25) starts at byte (25 * 200 + 25) *
    // 4 = 20100. Nothing checks the range, so x must be below W, y below H, and a frame must have
    // been captured.
    RGBA at(int x, int y) const {
        const std::uint8_t* p = &px_[(static_cast<std::size_t>(y) * W + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    struct Probe {
        int x, y;
        RGBA c;
    };
    // The checks are not fatal, so one run reports each probe that is off, with its position.
    void expectAt(const std::vector<Probe>& probes) const {
        for (const Probe& p : probes) EXPECT_EQ(at(p.x, p.y), p.c) << "at " << p.x << "," << p.y;
    }
    // Compares alpha too: a blank pixel is opaque black, as Cls leaves it.
    bool blank() const {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (at(x, y) != kBlack) return false;
        return true;
    }
    std::vector<std::uint8_t> px_;
};

// Evaluates both arguments once per channel, so they must have no side effects. A braced RGBA
// needs parentheses around it, since the preprocessor would split it at its commas.
#define EXPECT_NEAR_RGBA(actual, expected, tol)                                                 \
    for (std::size_t c_ = 0; c_ < 4; ++c_) EXPECT_NEAR((actual)[c_], (expected)[c_], tol) << "channel " << c_

TEST_F(Gfx, CentredHandleKeepsItsHalfPixel) {
    AutoMidHandle(true);
    TImage door = LoadImage(solid("door.png", 29, 104, kWhite));
    ASSERT_FALSE(door->empty());
    EXPECT_FLOAT_EQ(door->handleX, 14.5f);
    EXPECT_FLOAT_EQ(door->handleY, 52.0f);
    // Left edge at 50 - 14.5: the pixel whose centre lies on the edge is the first one drawn.
    frame([&] { DrawImage(door, 50, 60); });
    // The right edge is 50 - 14.5 + 29 = 64.5, the centre of pixel 64. An edge through a centre
    // counts on the left but not on the right, so columns 35 to 63 are drawn, 29 in all.
    // Vertically 60 - 52 = 8, which gives rows 8 to 111.
    expectAt({
        {34, 60, kBlack},
        {35, 60, kWhite},
        {63, 60, kWhite},
        {64, 60, kBlack},  // a handle rounded to 14 would reach this column
        {50, 7, kBlack},
        {50, 8, kWhite},
        {50, 111, kWhite},
        {50, 112, kBlack},
    });
}

TEST_F(Gfx, ExplicitHandlePlacesThePicture) {
    TImage img = LoadImage(solid("block.png", 10, 6, kWhite));
    EXPECT_FLOAT_EQ(img->handleX, 0.0f);  // no AutoMidHandle: top-left
    SetImageHandle(img, 4, 6);            // the middle of the bottom edge... nearly
    frame([&] { DrawImage(img, 100, 50); });
    // The top-left corner is (100 - 4, 50 - 6) = (96, 44), so the block covers columns 96 to 105
    // and rows 44 to 49. The drawing position itself lies just below it and stays black.
    expectAt({
        {96, 44, kWhite},
        {105, 49, kWhite},
        {95, 44, kBlack},
        {106, 49, kBlack},
        {100, 43, kBlack},
        {100, 50, kBlack},
    });
}

// A 20x10 picture, red on its left half and blue on its right, handle at its top-left corner,
// drawn at (100, 80).
TEST_F(Gfx, RotationAndScaleTurnAboutTheHandle) {
    TImage img = LoadImage(writePng("halves.png", 20, 10, 4, [](int x, int) { return x < 10 ? kRed : kBlue; }));
    // Probes follow from scaling an offset from the handle first and turning it after. With y
    // pointing down, a quarter turn takes (dx, dy) to (-dy, dx). In the last case the red point
    // (5, 5) is mirrored to (-5, 5) and turned to (-5, -5), which is screen (95, 75); turning
    // before mirroring would put it at (105, 85).
    struct Case {
        const char* what;
        double rot, sx, sy;
        std::vector<Probe> probes;
    } cases[] = {
        {"plain", 0, 1, 1, {{105, 85, kRed}, {115, 85, kBlue}, {95, 85, kBlack}}},
        // Clockwise: the picture's right-hand side now points down the screen.
        {"90 degrees", 90, 1, 1, {{95, 85, kRed}, {95, 95, kBlue}, {105, 85, kBlack}, {95, 75, kBlack}}},
        {"mirrored", 0, -1, 1, {{95, 85, kRed}, {85, 85, kBlue}, {105, 85, kBlack}}},
        {"flipped", 0, 1, -1, {{105, 75, kRed}, {115, 75, kBlue}, {105, 85, kBlack}}},
        {"doubled and mirrored", 0, -2, 2, {{90, 90, kRed}, {70, 95, kBlue}, {59, 90, kBlack}, {90, 101, kBlack}}},
        {"mirrored then turned", 90, -1, 1, {{95, 75, kRed}, {95, 65, kBlue}, {95, 85, kBlack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame([&] {
            // Each case sets both rotation and scale, so nothing carries over from the one before.
            SetRotation(c.rot);
            SetScale(c.sx, c.sy);
            DrawImage(img, 100, 80);
        });
        expectAt(c.probes);
    }
}

TEST_F(Gfx, LinearFilteringBlendsAcrossHalfPixels) {
    TImage img = LoadImage(writePng("halves2.png", 20, 10, 4, [](int x, int) { return x < 10 ? kRed : kBlue; }));
    // The half pixel puts the centre of pixel 110, at 110.5, exactly on the border between columns
    // 9 and 10 of the picture. Equal shares of red and blue give 127.5 each, hence the tolerance
    // of 1.
    frame([&] { DrawImage(img, 100.5f, 80); });
    // Pixel 110's centre samples texel position 9.0: halfway between a red and a blue texel.
    EXPECT_NEAR_RGBA(at(110, 85), (RGBA{128, 0, 128, 255}), 1);
    // Here both neighbouring texels are red, so blending changes nothing and the match is exact.
    EXPECT_EQ(at(105, 85), kRed);
}

TEST_F(Gfx, TintAndAlpha) {
    TImage img = LoadImage(solid("white.png", 20, 20, kWhite));
    TImage half = LoadImage(solid("half.png", 20, 20, RGBA{255, 255, 255, 128}));
    frame([&] {
        SetColor(0, 0, 255);
        DrawRect(0, 0, 100, 100);  // a blue ground for the blended ones
        SetColor(255, 128, 0);
        DrawImage(img, 120, 10);  // tinted, opaque, on black
        // Stays in force for the next draw as well, where it multiplies the picture's own alpha.
        SetAlpha(0.5);
        DrawImage(img, 10, 10);  // tinted, half through to the blue
        SetColor(255, 255, 255);
        DrawImage(half, 40, 10);  // its own alpha times the state's: a quarter
    });
    EXPECT_NEAR_RGBA(at(130, 20), (RGBA{255, 128, 0, 255}), 1);
    // Half of the tint (255, 128, 0) over half of the blue (0, 0, 255) is (127.5, 64, 127.5).
    EXPECT_NEAR_RGBA(at(20, 20), (RGBA{128, 64, 128, 255}), 1);
    // The combined alpha is 128 / 255 * 0.5, about 0.25. White adds 64 to red and green, while
    // blue stays at 255 because source and ground both have it in full.
    EXPECT_NEAR_RGBA(at(50, 20), (RGBA{64, 64, 255, 255}), 1);
    EXPECT_EQ(at(70, 20), kBlue);
}

TEST_F(Gfx, MaskColourTurnsTransparentOnlyInPicturesWithoutAlpha) {
    auto pattern = [](int x, int) { return x < 8 ? RGBA{255, 0, 255, 255} : RGBA{0, 200, 0, 255}; };
    std::string rgbPath = writePng("masked_rgb.png", 16, 16, 3, pattern);
    std::string rgbaPath = writePng("masked_rgba.png", 16, 16, 4, pattern);
    TImage before = LoadImage(rgbPath);  // no mask colour chosen yet
    SetMaskColor(255, 0, 255);
    // The mask is applied while loading, with the default flags; passing FILTEREDIMAGE alone
    // replaces those and leaves the masking out.
    TImage rgb = LoadImage(rgbPath), rgba = LoadImage(rgbaPath), unmasked = LoadImage(rgbPath, FILTEREDIMAGE);
    auto alphaAt = [](const TImage& i, int x) { return i->pixels[0][static_cast<std::size_t>(x) * 4 + 3]; };
    // Still opaque although the mask colour has been set since: choosing one does not touch
    // pictures already loaded.
    EXPECT_EQ(alphaAt(before, 2), 255);
    EXPECT_EQ(alphaAt(rgb, 2), 0);
    EXPECT_EQ(alphaAt(rgb, 12), 255);
    EXPECT_EQ(alphaAt(rgba, 2), 255);  // a picture with alpha keeps its own
    EXPECT_EQ(alphaAt(unmasked, 2), 255);
    frame([&] {
        SetColor(255, 0, 0);
        DrawRect(0, 0, 60, 60);
        SetColor(255, 255, 255);
        DrawImage(rgb, 10, 10);
    });
    // Screen column 12 is picture column 2, which was masked, so the red ground shows through;
    // column 22 is picture column 12, which was not.
    EXPECT_EQ(at(12, 15), kRed);
    EXPECT_EQ(at(22, 15), (RGBA{0, 200, 0, 255}));
}

TEST_F(Gfx, AnimationCellsAreCutRowByRow) {
    // 320x160 of 80x80 cells; each cell's colour names its column and row.
    std::string path = writePng("cells.png", 320, 160, 4, [](int x, int y) { return RGBA{x / 80 * 60, y / 80 * 200, 7, 255}; });
    TImage owl = LoadAnimImage(path, 80, 80, 0, 8);
    ASSERT_EQ(owl->frames, 8);
    EXPECT_EQ(ImageWidth(owl), 80);
    EXPECT_EQ(ImageHeight(owl), 80);
    // Reverses the colouring from a cell's first pixel: red 180 / 60 is column 3, green 200 / 200
    // is row 1.
    auto cellOf = [](const TImage& i, int f) { return std::pair<int, int>(i->pixels[static_cast<std::size_t>(f)][0] / 60, i->pixels[static_cast<std::size_t>(f)][1] / 200); };
    EXPECT_EQ(cellOf(owl, 3), std::make_pair(3, 0));
    EXPECT_EQ(cellOf(owl, 4), std::make_pair(0, 1));  // the left cell of the second row
    EXPECT_EQ(cellOf(owl, 7), std::make_pair(3, 1));
    TImage later = LoadAnimImage(path, 80, 80, 5, 2);
    ASSERT_EQ(later->frames, 2);
    // Four cells fit in a row, so cell 5 is column 1 of row 1. The new picture counts its own
    // frames from 0.
    EXPECT_EQ(cellOf(later, 0), std::make_pair(1, 1));
    frame([&] { DrawImage(owl, 0, 0, 4); });
    EXPECT_EQ(at(40, 40), (RGBA{0, 200, 7, 255}));

    // Requests the sheet cannot meet. It holds 8 cells of 80x80, so 9 from 0 and 3 from 6 both run
    // past the end; 100x100 fits only 3 times; a 400-wide cell fits in no row; and a zero width or
    // zero count asks for nothing. There is no partial result: the picture comes back non-null but
    // empty.
    struct Short {
        int cw, ch, first, count;
    } shortOnes[] = {{80, 80, 0, 9}, {80, 80, 6, 3}, {100, 100, 0, 4}, {400, 80, 0, 1}, {0, 80, 0, 1}, {80, 80, 0, 0}};
    for (const Short& s : shortOnes) {
        TImage img = LoadAnimImage(path, s.cw, s.ch, s.first, s.count);
        ASSERT_TRUE(img);
        EXPECT_TRUE(img->empty()) << s.cw << "x" << s.ch << " from " << s.first << " count " << s.count;
        EXPECT_EQ(ImageWidth(img), 0);
    }
}

TEST_F(Gfx, DrawingStateStaysAsTheLastCallSetIt) {
    TImage img = LoadImage(solid("state.png", 4, 4, kWhite));
    // A font that does not load still gives a handle, so the check by identity below works in a
    // build without fonts.
    TImageFont font = LoadImageFont("incbin::no-such-font.ttf", 8);
    SetColor(10, 20, 30);
    SetAlpha(0.25);
    SetBlend(LIGHTBLEND);
    SetRotation(33);
    SetScale(-2, 0.5);
    SetImageFont(font);
    // Runs each drawing call under unusual settings, to show that none of them changes the state
    // it draws with.
    frame([&] {
        DrawImage(img, 5, 5);
        TileImage(img, 0, 0);
        DrawRect(1, 1, 3, 3);
        DrawLine(0, 0, 9, 9);
        Plot(3, 3);
        DrawText("x", 5, 5);
    });
    Graphics(320, 200, 0, 60, 0);  // a new display keeps the state too
    int r, g, b;
    double sx, sy;
    GetColor(r, g, b);
    GetScale(sx, sy);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{10, 20, 30}));
    EXPECT_DOUBLE_EQ(GetAlpha(), 0.25);
    EXPECT_EQ(GetBlend(), LIGHTBLEND);
    EXPECT_DOUBLE_EQ(GetRotation(), 33);
    EXPECT_DOUBLE_EQ(sx, -2);
    EXPECT_DOUBLE_EQ(sy, 0.5);
    EXPECT_EQ(GetImageFont(), font);
    // Alpha is limited to the range 0 to 1 when it is set, so reading it back gives the limit.
    SetAlpha(1.7);
    EXPECT_DOUBLE_EQ(GetAlpha(), 1.0);
    SetAlpha(-0.2);
    EXPECT_DOUBLE_EQ(GetAlpha(), 0.0);
}

TEST_F(Gfx, TileImageCoversTheView) {
    TImage img = LoadImage(writePng("tile.png", 7, 5, 4, [](int x, int y) { return RGBA{x * 30 + 10, y * 50 + 10, 0, 255}; }));
    SetImageHandle(img, 1, 1);
    frame([&] {
        SetScale(3, 3);  // tiles are neither scaled nor turned
        SetRotation(45);
        TileImage(img, 3.7f, -12);
    });
    // The copy with its handle at (3, -12) starts at (2, -13); every pixel repeats with the picture.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The remainder of a negative number is negative in C++, so 7 is added and the
            // remainder taken again: x = 0 gives -2, then 5, then 5. Row 0 gives 13 % 5 = 3. Each
            // of the 35 pixels of the tile has its own colour, so a shift by one pixel shows.
            int u = ((x - 2) % 7 + 7) % 7, v = ((y + 13) % 5 + 5) % 5;
            ASSERT_EQ(at(x, y), (RGBA{u * 30 + 10, v * 50 + 10, 0, 255})) << x << "," << y;
        }
}

TEST_F(Gfx, RectLinePlot) {
    frame([&] {
        SetColor(255, 0, 0);
        DrawRect(10.0f, 20.0f, 5, 3);
        SetColor(0, 0, 255);
        DrawLine(30, 40, 40, 40);         // last pixel drawn
        DrawLine(30, 50, 40, 50, false);  // stops short
        DrawLine(60, 60, 60, 70);
        SetColor(255, 255, 255);
        // The fraction is dropped, not rounded: 90.6 lands on column 90.
        Plot(90.6f, 91.2f);
    });
    // A rectangle covers its start and its size, here columns 10 to 14 and rows 20 to 22. A line
    // includes its end point unless told otherwise, so the first one is 11 pixels long and the
    // second 10.
    expectAt({
        {10, 20, kRed},
        {14, 22, kRed},
        {15, 22, kBlack},
        {14, 23, kBlack},
        {30, 40, kBlue},
        {40, 40, kBlue},
        {41, 40, kBlack},
        {39, 50, kBlue},
        {40, 50, kBlack},
        {60, 70, kBlue},
        {90, 91, kWhite},
        {91, 91, kBlack},
        {90, 92, kBlack},
    });
}

TEST_F(Gfx, OnlyCapturedFramesAreRasterised) {
    TImage img = LoadImage(solid("cap.png", 10, 10, kWhite));
    frame([&] { DrawImage(img, 0, 0); });
    EXPECT_TRUE(FrameCaptured());
    Cls();  // not asked for: no pixels, nothing to save
    DrawImage(img, 50, 50);
    EXPECT_FALSE(FrameCaptured());
    EXPECT_FALSE(SaveFrame(tempPath("uncaptured.png")));
    Flip(0);
    frame([&] { DrawImage(img, 20, 20); });
    EXPECT_EQ(at(25, 25), kWhite);
    EXPECT_EQ(at(5, 5), kBlack);  // the captured frame starts from black
    std::string out = tempPath("shot.png");
    // The capture outlives the Flip inside frame(), so it can still be saved here.
    ASSERT_TRUE(SaveFrame(out));
    TImage back = LoadImage(out);
    ASSERT_EQ(back->width, W);
    // The byte of red at (25, 25), inside the square drawn at (20, 20): the picture survives the
    // way through the file.
    EXPECT_EQ(back->pixels[0][(25 * W + 25) * 4], 255);
}

TEST_F(Gfx, ImagesLoadBeforeAnyDisplayAndSurviveAModeChange) {
    // Closes the display that SetUp opened, so that the load below has none to rely on.
    EndGraphics();
    TImage img = LoadImage(solid("early.png", 10, 10, kBlue));
    DrawImage(img, 0, 0);  // no display: nothing happens
    Graphics(W, H, 0, 60, 0);
    frame([&] { DrawImage(img, 0, 0); });
    EXPECT_EQ(at(5, 5), kBlue);
    // Two mode changes with no reload between them: the picture must draw from the pixels it keeps
    // itself.
    Graphics(1024, 640, 32, 60, 0);
    Graphics(W, H, 0, 60, 0);
    frame([&] { DrawImage(img, 0, 0); });
    EXPECT_EQ(at(5, 5), kBlue);
}

// The game's own font when the build has it, else a TrueType font of the system.
std::string someFont() {
    if (IncbinAdd("fonts/verdana.ttf")) return "incbin::fonts/verdana.ttf";
    std::vector<std::uint8_t> bytes;
    // The bytes are read only to learn whether the file can be loaded; the path is what the caller
    // gets.
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"})
        if (LoadBytes(p, bytes)) return p;
    return "";
}

// The box of the lit pixels of the last frame: x0, y0, x1, y1 (inclusive), or x0 > x1 when none.
std::array<int, 4> litBox(const std::function<RGBA(int, int)>& at, int w, int h) {
    // Starts inside out, so the first lit pixel sets all four sides and a black frame keeps x0 >
    // x1.
    std::array<int, 4> box{w, h, -1, -1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y) != kBlack) box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    return box;
}

TEST_F(Gfx, TextIsAntiAliasedTintedAndTransformed) {
    std::string path = someFont();
    if (path.empty()) GTEST_SKIP() << "no TrueType font to test with";
    TImageFont font = LoadImageFont(path, 36);
    ASSERT_FALSE(FontEmpty(font));
    SetImageFont(font);
    int tw = TextWidth("Wg"), th = TextHeight("Wg");
    EXPECT_GT(tw, 30);
    EXPECT_GE(th, 36);
    EXPECT_LT(th, 60);
    // A width is the sum of the letters' advances, so the same text twice is exactly twice as
    // wide.
    EXPECT_EQ(TextWidth("WgWg"), 2 * tw);
    EXPECT_EQ(TextWidth(""), 0);
    auto px = [this](int x, int y) { return at(x, y); };

    frame([&] {
        SetColor(255, 0, 0);
        DrawText("Wg", 20, 30);
    });
    auto box = litBox(px, W, H);
    EXPECT_GE(box[0], 20);
    EXPECT_LE(box[0], 24);  // the W starts at the pen
    EXPECT_GE(box[1], 30);
    // The ink may reach a little past the advance width, hence the two pixels of slack.
    EXPECT_LT(box[2], 20 + tw + 2);
    EXPECT_LT(box[3], 30 + th);
    // Collected over the whole box: some red between 0 and 255 proves smooth edges, some at 255
    // proves solid strokes, and a single pixel with green or blue clears onlyRed.
    bool partial = false, full = false, onlyRed = true;
    for (int y = box[1]; y <= box[3]; ++y)
        for (int x = box[0]; x <= box[2]; ++x) {
            RGBA c = at(x, y);
            partial |= c[0] > 0 && c[0] < 255;
            full |= c[0] == 255;
            onlyRed &= c[1] == 0 && c[2] == 0;
        }
    EXPECT_TRUE(partial) << "anti-aliased edges";
    EXPECT_TRUE(full);
    EXPECT_TRUE(onlyRed) << "tinted by the colour";

    frame([&] {
        SetScale(-0.5, 0.5);  // mirrored about the text's top-left corner, half size
        DrawText("Wg", 150, 30);
    });
    auto small = litBox(px, W, H);
    // Mirroring about x = 150 makes the text run to the left, so its ink must end there. The size
    // is compared within two pixels, since halving moves the smoothed edges.
    EXPECT_LE(small[2], 150);
    EXPECT_NEAR(small[2] - small[0], (box[2] - box[0]) / 2, 2);
    EXPECT_NEAR(small[3] - small[1], (box[3] - box[1]) / 2, 2);
}

TEST_F(Gfx, FontsThatDoNotLoadDrawNothing) {
    std::string garbage = tempPath("garbage.ttf");
    std::ofstream(garbage, std::ios::binary) << std::string(5000, '\x17');
    std::vector<std::string> broken = {garbage, "incbin::fonts/none.ttf", tempPath("missing.ttf")};
    std::string good = someFont();
    std::vector<std::uint8_t> bytes;
    if (!good.empty() && LoadBytes(good, bytes)) {
        std::string cut = tempPath("cut.ttf");
        // The temporary stream closes at the end of the statement, so the 1000 bytes are on disk
        // before the font is loaded.
        std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 1000);
        broken.push_back(cut);
    }
    for (const std::string& p : broken) {
        // A failed load gives a non-null but empty font, which can be set and measured like a good
        // one.
        TImageFont font = LoadImageFont(p, 8);
        ASSERT_TRUE(font) << p;
        EXPECT_TRUE(FontEmpty(font)) << p;
        SetImageFont(font);
        EXPECT_EQ(TextWidth("Hello"), 0) << p;
        frame([&] { DrawText("Hello", 10, 10); });
        EXPECT_TRUE(blank()) << p;
    }
    if (!good.empty()) {
        // A size of 0 gives an empty font even when the file is good.
        EXPECT_TRUE(FontEmpty(LoadImageFont(good, 0)));
    }
}

TEST(GfxModes, HeadlessModesAndFailures) {
    SetBackend(Backend::Headless);
    // With a depth above 0 a mode must be in this list; with depth 0 a window opens at any size.
    // In a query, 0 for depth or rate matches whatever is listed.
    SetHeadlessDisplayModes({{1024, 768, 32, 60}});
    EXPECT_FALSE(GraphicsModeExists(1024, 640, 0, 0));
    EXPECT_TRUE(GraphicsModeExists(1024, 768, 32, 60));
    EXPECT_TRUE(GraphicsModeExists(1024, 768, 0, 0));
    EXPECT_FALSE(GraphicsModeExists(1024, 768, 16, 0));
    EXPECT_THROW(Graphics(1024, 640, 32, 60, 0), GraphicsError);
    Graphics(800, 500, 0, 60, 0);  // a window of any size opens
    EXPECT_EQ(GraphicsWidth(), 800);
    Graphics(1024, 768, 32, 60, 0);
    EXPECT_EQ(GraphicsHeight(), 768);
    // Puts 1024x640 back into the list, because the mode change test opens it at depth 32 and the
    // tests may run in either order.
    SetHeadlessDisplayModes({{1024, 640, 32, 60}, {1024, 768, 32, 60}});
}

// ---- broken files ----

TEST_F(Gfx, CorruptPngsLeaveTheImageEmpty) {
    std::string dir = testing_support::Corpora();
    if (dir.empty()) GTEST_SKIP() << "the PNG suite (shared/corpora/pngsuite) is not beside the project";
    dir += "/pngsuite";
    std::vector<std::string> bad, good;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            // In this suite a name that begins with x marks a corrupt file. The length check keeps
            // the substr in range for short names such as "." and "..".
            if (n.size() > 4 && n.substr(n.size() - 4) == ".png") (n[0] == 'x' ? bad : good).push_back(n);
        }
        closedir(d);
    }
    if (bad.empty()) GTEST_SKIP() << "no corrupt files in " << dir;
    for (const std::string& n : bad) {
        TImage img = LoadImage(dir + "/" + n);
        ASSERT_TRUE(img) << n;
        EXPECT_TRUE(img->empty()) << n;
        EXPECT_EQ(ImageWidth(img), 0) << n;
        frame([&] { DrawImage(img, 10, 10); });
        EXPECT_TRUE(blank()) << n;
    }
    // Every valid file decodes, whatever its colour type, depth or interlacing.
    for (const std::string& n : good) {
        TImage img = LoadImage(dir + "/" + n);
        EXPECT_FALSE(img->empty()) << n;
        // The check above is not fatal, and an empty picture has no pixels[0] to measure.
        if (img->empty()) continue;
        EXPECT_EQ(img->pixels[0].size(), static_cast<std::size_t>(img->width) * img->height * 4) << n;
    }
    // A good file cut short, and one that is not a PNG at all.
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(LoadBytes(dir + "/basn6a08.png", bytes));
    // The closing IEND chunk takes 12 bytes, so dropping 13 also cuts the last byte of the chunk
    // before it. Keeping 8 leaves the signature alone, and 3 not even that.
    for (std::size_t keep : {bytes.size() / 2, bytes.size() - 13, std::size_t(8), std::size_t(3)}) {
        std::string p = tempPath("cut.png");
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(keep));
        EXPECT_TRUE(LoadImage(p)->empty()) << "kept " << keep;
        EXPECT_TRUE(LoadAnimImage(p, 8, 8, 0, 4)->empty()) << "kept " << keep;
    }
    EXPECT_TRUE(LoadImage(testing_support::Source("CMakeLists.txt"))->empty());
    EXPECT_TRUE(LoadImage("incbin::img/no-such-picture.png")->empty());
}

TEST(GfxPng, StoredBytesAreTakenAsTheyAre) {
    // Gamma chunks and 16-bit samples must not change a colour: 16-bit keeps the high byte.
    auto pattern = [](int x, int y) { return RGBA{x * 16, y * 16, 200, 40 + x}; };
    struct Case {
        int channels, depth;
        double gamma;
    } cases[] = {{4, 8, 0.35}, {4, 8, 1 / 2.5}, {3, 8, 0.2}, {4, 16, 0.45455}, {3, 16, 1.0}};
    for (const Case& c : cases) {
        TImage img = LoadImage(writePng("gamma.png", 16, 16, c.channels, pattern, c.depth, c.gamma), 0);
        ASSERT_FALSE(img->empty());
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const std::uint8_t* p = &img->pixels[0][static_cast<std::size_t>(y * 16 + x) * 4];
                RGBA want = pattern(x, y);
                // A file without an alpha channel has to load as fully opaque.
                if (c.channels == 3) want[3] = 255;
                ASSERT_EQ((RGBA{p[0], p[1], p[2], p[3]}), want) << c.channels << " channels, " << c.depth << " bits, at " << x << "," << y;
            }
    }
}

}  // namespace
