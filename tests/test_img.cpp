// The picture catalogue: the built-in files themselves, and the globals the start-up loads from them.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/gfx.h"
#include "tamsket/img.h"

namespace {

// One picture as the game ships it.
struct Entry {
    // Carries no "incbin::" prefix: FindEmbedded and IncbinAdd take the name like this, while the
    // tests add the prefix when they call LoadImage. Spelling and case must match the embedded
    // file exactly.
    const char* name;  // registered name
    // Points at the global instead of copying it, because the table exists before img_startup has
    // run; a test that dereferences it later sees what the start-up stored there.
    plat::TImage* global;
    int width, height;  // the whole picture
    int colourType;     // PNG colour type: 6 RGBA, 2 RGB
    // Size of one animation cell and how many the picture holds. For a still picture the cell is
    // the whole picture and frames is 1; owl2 is 320x160 with 80x80 cells, so 4 across times 2
    // down gives 8.
    int cellW, cellH, frames;
};

// File name and global do not always agree: borrowDoor.png belongs to Img_burrowDoor, and
// mouseIdleL.png to Img_mouseidleL. Adding or removing a row also means changing the totals the
// tests expect, 92 pictures of which 9 are RGB.
const Entry kCatalogue[] = {
    {"img/button1.png", &button1, 100, 15, 2, 100, 15, 1},
    {"img/button2.png", &button2, 100, 15, 2, 100, 15, 1},
    {"img/logo.png", &Img_logo, 100, 28, 6, 100, 28, 1},
    {"img/title.png", &Img_title, 125, 52, 6, 125, 52, 1},
    {"img/background.png", &Img_background, 200, 200, 2, 200, 200, 1},
    {"img/boiler.png", &Img_boiler, 44, 89, 6, 44, 89, 1},
    {"img/boxL.png", &Img_boxL, 39, 39, 6, 39, 39, 1},
    {"img/boxS.png", &Img_boxS, 25, 25, 2, 25, 25, 1},
    {"img/brace.png", &Img_brace, 24, 72, 6, 24, 72, 1},
    {"img/burrow.png", &Img_burrow, 332, 337, 6, 332, 337, 1},
    {"img/borrowDoor.png", &Img_burrowDoor, 37, 104, 6, 37, 104, 1},
    {"img/buttonOFF.png", &Img_buttonOFF, 38, 52, 6, 38, 52, 1},
    {"img/buttonON.png", &Img_buttonON, 38, 48, 6, 38, 48, 1},
    {"img/cart.png", &Img_cart, 114, 54, 6, 114, 54, 1},
    {"img/chain.png", &Img_chain, 14, 37, 6, 14, 37, 1},
    {"img/cheese.png", &Img_cheese, 37, 35, 6, 37, 35, 1},
    {"img/clearpipeH.png", &Img_clearpipeH, 101, 8, 6, 101, 8, 1},
    {"img/clearpipeV.png", &Img_clearpipeV, 8, 101, 6, 8, 101, 1},
    {"img/clock.png", &Img_clock, 301, 303, 6, 301, 303, 1},
    {"img/clockhand.png", &Img_clockhand, 150, 150, 6, 150, 150, 1},
    {"img/coal.png", &Img_coal, 49, 44, 6, 49, 44, 1},
    {"img/collector.png", &Img_collector, 25, 24, 6, 25, 24, 1},
    {"img/crankbase.png", &Img_crankbase, 28, 57, 6, 28, 57, 1},
    {"img/crankwheel.png", &Img_crankwheel, 42, 42, 6, 42, 42, 1},
    {"img/cylinder.png", &Img_cylinder, 89, 34, 6, 89, 34, 1},
    {"img/dish.png", &Img_dish, 104, 30, 6, 104, 30, 1},
    {"img/dirt.png", &Img_dirt, 400, 400, 2, 400, 400, 1},
    {"img/door.png", &Img_door, 29, 104, 6, 29, 104, 1},
    {"img/floor1.png", &Img_floor1, 300, 50, 2, 300, 50, 1},
    {"img/floor2.png", &Img_floor2, 400, 24, 6, 400, 24, 1},
    {"img/floorShard.png", &Img_floorShard, 105, 8, 6, 105, 8, 1},
    {"img/furnace.png", &Img_furnace, 69, 97, 6, 69, 97, 1},
    {"img/gearL.png", &Img_gearL, 75, 74, 6, 75, 74, 1},
    {"img/gearM.png", &Img_gearM, 58, 57, 6, 58, 57, 1},
    {"img/gearS.png", &Img_gearS, 42, 41, 6, 42, 41, 1},
    {"img/gearXL.png", &Img_gearXL, 97, 98, 6, 97, 98, 1},
    {"img/girder.png", &Img_girder, 115, 33, 6, 115, 33, 1},
    {"img/ground.png", &Img_ground, 400, 326, 6, 400, 326, 1},
    {"img/joint.png", &Img_joint, 35, 34, 6, 35, 34, 1},
    {"img/lever.png", &Img_lever, 400, 100, 6, 100, 100, 4},
    {"img/lift.png", &Img_lift, 370, 61, 6, 370, 61, 1},
    {"img/meter.png", &Img_meter, 57, 57, 6, 57, 57, 1},
    {"img/meterhand.png", &Img_meterhand, 10, 22, 6, 10, 22, 1},
    {"img/mousejumpL.png", &Img_mousejumpL, 150, 100, 6, 50, 50, 6},
    {"img/mousejumpR.png", &Img_mousejumpR, 150, 100, 6, 50, 50, 6},
    {"img/mousewalkL.png", &Img_mousewalkL, 150, 100, 6, 50, 50, 6},
    {"img/mousewalkR.png", &Img_mousewalkR, 150, 100, 6, 50, 50, 6},
    {"img/mouseIdleL.png", &Img_mouseidleL, 50, 50, 6, 50, 50, 1},
    {"img/mouseIdleR.png", &Img_mouseidleR, 50, 50, 6, 50, 50, 1},
    {"img/owl0.png", &Img_owl0, 77, 48, 6, 77, 48, 1},
    {"img/owl1.png", &Img_owl1, 22, 46, 6, 22, 46, 1},
    {"img/owl2.png", &Img_owl2, 320, 160, 6, 80, 80, 8},
    {"img/particle.png", &Img_particle, 50, 50, 6, 50, 50, 1},
    {"img/pipeC1.png", &Img_pipeC1, 27, 48, 6, 27, 48, 1},
    {"img/pipeC2.png", &Img_pipeC2, 18, 47, 6, 18, 47, 1},
    {"img/pipeC3.png", &Img_pipeC3, 48, 26, 6, 48, 26, 1},
    {"img/pipeC4.png", &Img_pipeC4, 27, 51, 6, 27, 51, 1},
    {"img/pipeC5.png", &Img_pipeC5, 35, 48, 6, 35, 48, 1},
    {"img/pipeC6.png", &Img_pipeC6, 35, 48, 6, 35, 48, 1},
    {"img/pipeH.png", &Img_pipeH, 102, 8, 6, 102, 8, 1},
    {"img/pipeV.png", &Img_pipeV, 8, 101, 6, 8, 101, 1},
    {"img/pistonB.png", &Img_pistonB, 17, 157, 6, 17, 157, 1},
    {"img/pistonT.png", &Img_pistonT, 18, 100, 6, 18, 100, 1},
    {"img/plateOFF.png", &Img_plateOFF, 70, 56, 6, 70, 56, 1},
    {"img/plateON.png", &Img_plateON, 70, 45, 6, 70, 45, 1},
    {"img/pole.png", &Img_pole, 16, 184, 6, 16, 184, 1},
    {"img/pushbox.png", &Img_pushbox, 46, 46, 6, 46, 46, 1},
    {"img/rodL.png", &Img_rodL, 202, 12, 6, 202, 12, 1},
    {"img/rodS.png", &Img_rodS, 123, 13, 6, 123, 13, 1},
    {"img/roof.png", &Img_roof, 200, 100, 2, 200, 100, 1},
    {"img/sheet.png", &Img_sheet, 76, 38, 6, 76, 38, 1},
    {"img/shovel.png", &Img_shovel, 400, 100, 6, 100, 100, 4},
    {"img/smokestack.png", &Img_smokestack, 27, 88, 6, 27, 88, 1},
    {"img/spring.png", &Img_spring, 32, 53, 6, 32, 53, 1},
    {"img/stars.png", &Img_stars, 616, 848, 2, 616, 848, 1},
    {"img/strut.png", &Img_strut, 89, 91, 6, 89, 91, 1},
    {"img/support.png", &Img_support, 112, 14, 6, 112, 14, 1},
    {"img/step.png", &Img_step, 29, 12, 6, 29, 12, 1},
    {"img/tank.png", &Img_tank, 90, 90, 6, 90, 90, 1},
    {"img/trackL.png", &Img_trackL, 48, 16, 6, 48, 16, 1},
    {"img/trackM.png", &Img_trackM, 133, 15, 6, 133, 15, 1},
    {"img/trackR.png", &Img_trackR, 43, 15, 6, 43, 15, 1},
    {"img/truss.png", &Img_truss, 23, 61, 6, 23, 61, 1},
    {"img/turbine.png", &Img_turbine, 40, 55, 6, 40, 55, 1},
    {"img/valve.png", &Img_valve, 150, 100, 6, 50, 50, 6},
    {"img/wall1.png", &Img_wall1, 160, 76, 2, 160, 76, 1},
    {"img/waterpipeH.png", &Img_waterpipeH, 101, 8, 6, 101, 8, 1},
    {"img/waterpipeV.png", &Img_waterpipeV, 8, 101, 6, 8, 101, 1},
    {"img/weightL.png", &Img_weightL, 41, 126, 6, 41, 126, 1},
    {"img/weightM.png", &Img_weightM, 33, 91, 6, 33, 91, 1},
    {"img/weightS.png", &Img_weightS, 29, 68, 6, 29, 68, 1},
    {"img/wheel.png", &Img_wheel, 22, 22, 6, 22, 22, 1},
};

// A PNG decoded with libpng straight from its bytes, expanded to RGBA.
struct Png {
    // Turns true only after the last row has been read, so check it before calling at() or
    // trusting the sizes.
    bool ok = false;
    // The -1 defaults matter because 0 is a real value for both fields in libpng (greyscale, and
    // no interlacing); a failed decode therefore cannot pass for either.
    int width = 0, height = 0, colourType = -1, bitDepth = 0, interlace = -1;
    // Four bytes a pixel, rows from the top with no padding between them.
    std::vector<std::uint8_t> rgba;
    // Does no bounds check, so x and y must lie inside the picture. The cast makes the whole
    // product std::size_t. At width 320, pixel (0, 80) starts at byte 80 * 320 * 4 = 102400.
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Read position within a blob that it does not own. The blob and this struct must both outlive the
// libpng calls that read through them.
struct Reader {
    const unsigned char* data;
    std::size_t size, pos;
};

// libpng calls this whenever it wants more input. It must deliver exactly n bytes or not return at
// all, since there is no way to report a short read.
void readBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    // Tested before the copy, so a truncated file never reads past the blob. png_error does not
    // return: it jumps back to the setjmp in decode.
    if (r->pos + n > r->size) png_error(png, "short file");
    std::memcpy(out, r->data + r->pos, n);
    r->pos += n;
}

Png decode(const plat::EmbeddedBlob& blob) {
    Png out;
    Reader reader{blob.data, blob.size, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // The first pass yields 0 and carries on. An error raised by libpng in the calls below lands
    // here again with a non-zero value, and the caller gets a default Png whose ok is false
    // instead of a half-filled one.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Png{};
    }
    // Must come before png_read_info, which already pulls bytes through the callback. The reader's
    // address passed here is what png_get_io_ptr hands back in readBytes.
    png_set_read_fn(png, &reader, readBytes);
    png_read_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    // These properties are read before any conversion is requested, so they describe the file as
    // stored and can be compared with the catalogue.
    out.colourType = png_get_color_type(png, info);
    out.bitDepth = png_get_bit_depth(png, info);
    out.interlace = png_get_interlace_type(png, info);
    // Adds an opaque alpha byte after each RGB triple, so (10, 20, 30) becomes (10, 20, 30, 255).
    // RGBA input already has four bytes a pixel. The buffer below relies on that size, which holds
    // for 8-bit files of these two types.
    if (out.colourType == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    // Makes the filler take effect in the row layout; it has to follow png_set_filler and precede
    // reading the pixels.
    png_read_update_info(png, info);
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    // png_read_image wants one pointer per row. They all point into the single rgba block: for a
    // picture 100 wide, row 1 begins at byte 400.
    std::vector<png_bytep> rows(out.height);
    for (int y = 0; y < out.height; ++y) rows[y] = &out.rgba[static_cast<std::size_t>(y) * out.width * 4];
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    out.ok = true;
    return out;
}

// An unknown name and a broken file both come back with ok false, so callers cannot tell the two
// apart.
Png decode(const char* name) {
    const plat::EmbeddedBlob* blob = plat::FindEmbedded(name);
    return blob ? decode(*blob) : Png{};
}

// ---- the files ----

TEST(ImageFiles, EveryFileMatchesTheCatalogue) {
    // Being a set, it drops repeated names, so the size check further down also catches a row
    // listed twice.
    std::set<std::string> catalogued;
    for (const Entry& e : kCatalogue) {
        SCOPED_TRACE(e.name);
        catalogued.insert(e.name);
        const Png p = decode(e.name);
        // Fatal on purpose: the loops below index the decoded pixels using its sizes.
        ASSERT_TRUE(p.ok) << "missing or not a PNG";
        EXPECT_EQ(p.width, e.width);
        EXPECT_EQ(p.height, e.height);
        EXPECT_EQ(p.colourType, e.colourType);
        EXPECT_EQ(p.bitDepth, 8);
        EXPECT_EQ(p.interlace, PNG_INTERLACE_NONE);
        // Cells are cut row by row, so the picture must hold the frames exactly as a grid.
        EXPECT_EQ(e.width % e.cellW, 0);
        EXPECT_EQ(e.height % e.cellH, 0);
        // For mousejumpL, 150 / 50 = 3 across and 100 / 50 = 2 down, which makes 6. The two
        // remainder checks above keep integer division from hiding a partial cell.
        EXPECT_EQ((e.width / e.cellW) * (e.height / e.cellH), e.frames);
        // Only pictures without their own alpha are searched for the mask colour; an RGBA file may
        // contain it. The match is exact, so a near-magenta such as (255, 1, 255) does not count.
        if (e.colourType == PNG_COLOR_TYPE_RGB) {
            int magenta = 0;
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x) {
                    const std::uint8_t* px = p.at(x, y);
                    magenta += px[0] == 255 && px[1] == 0 && px[2] == 255;
                }
            EXPECT_EQ(magenta, 0) << "the mask colour would make these pixels transparent";
        }
    }
    EXPECT_EQ(catalogued.size(), 92u);
    int rgb = 0;
    for (const Entry& e : kCatalogue) rgb += e.colourType == PNG_COLOR_TYPE_RGB;
    EXPECT_EQ(rgb, 9);
    // And nothing under img/ that the catalogue does not know.
    for (const plat::EmbeddedBlob& b : plat::AllEmbedded()) {
        // The loop above proved that each catalogued file is embedded; this one proves the
        // reverse. rfind with position 0 can match only at the start, which makes it a prefix
        // test, and blobs outside img/ are passed over.
        const std::string name = b.name;
        if (name.rfind("img/", 0) == 0) {
            EXPECT_TRUE(catalogued.count(name)) << name << " is not in the catalogue";
        }
    }
}

// ---- the start-up ----

class ImageStartup : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, not before each one. The tests therefore share
    // the loaded globals and the registry, and one that alters either must put it back.
    static void SetUpTestSuite() {
        plat::IncbinClear();
        img_startup();
    }
};

TEST_F(ImageStartup, EveryGlobalHoldsItsPictureCutIntoItsCells) {
    // Collects image addresses. A final size of 92 shows that no two globals share one Image
    // object, which comparing pixels alone would not reveal for identical pictures.
    std::set<plat::Image*> distinct;
    for (const Entry& e : kCatalogue) {
        SCOPED_TRACE(e.name);
        const plat::TImage& img = *e.global;
        // Stops here on a null handle, and on an empty image in the next line, because everything
        // after this dereferences it and indexes its frames.
        ASSERT_TRUE(img);
        ASSERT_FALSE(img->empty());
        distinct.insert(img.get());
        EXPECT_EQ(plat::ImageWidth(img), e.cellW);
        EXPECT_EQ(plat::ImageHeight(img), e.cellH);
        EXPECT_EQ(img->frames, e.frames);
        // Every frame is its own cell of the picture, row by row; RGB pictures are opaque and
        // RGBA ones keep their own alpha.
        const Png p = decode(e.name);
        ASSERT_TRUE(p.ok);
        const int across = e.width / e.cellW;
        for (int f = 0; f < e.frames; ++f) {
            // Frame number to top-left corner of its cell. In valve.png, 3 cells across, frame 4
            // is column 4 % 3 = 1 and row 4 / 3 = 1, so its corner is (50, 50).
            const int cx = (f % across) * e.cellW, cy = (f / across) * e.cellH;
            const std::vector<std::uint8_t>& px = img->pixels[f];
            // Each frame has its own tightly packed RGBA buffer, 100 * 100 * 4 = 40000 bytes for a
            // lever cell. The size must be right before the loop indexes into it.
            ASSERT_EQ(px.size(), static_cast<std::size_t>(e.cellW) * e.cellH * 4);
            // Mismatched pixels are counted and reported once per frame, so a bad cell gives one
            // failure rather than thousands.
            int wrong = 0;
            for (int y = 0; y < e.cellH; ++y)
                for (int x = 0; x < e.cellW; ++x)
                    wrong +=
                        std::memcmp(&px[(static_cast<std::size_t>(y) * e.cellW + x) * 4], p.at(cx + x, cy + y), 4) != 0;
            EXPECT_EQ(wrong, 0) << "frame " << f;
        }
    }
    EXPECT_EQ(distinct.size(), 92u);
}

// Uses literal numbers instead of the catalogue, so a mistake in the table cannot hide here. Width
// and height are those of one cell: the lever reports 100, not the 400 of its whole strip.
TEST_F(ImageStartup, CellSizesAndFrameCounts) {
    EXPECT_EQ(plat::ImageWidth(Img_lever), 100);
    EXPECT_EQ(plat::ImageHeight(Img_lever), 100);
    EXPECT_EQ(Img_lever->frames, 4);
    EXPECT_EQ(Img_shovel->frames, 4);
    EXPECT_EQ(Img_owl2->frames, 8);
    for (const plat::TImage* six : {&Img_valve, &Img_mousejumpL, &Img_mousejumpR, &Img_mousewalkL, &Img_mousewalkR})
        EXPECT_EQ((*six)->frames, 6);
}

TEST_F(ImageStartup, FrameFourOfTheOwlIsTheFirstCellOfTheSecondRow) {
    const Png p = decode("img/owl2.png");
    ASSERT_TRUE(p.ok);
    const std::vector<std::uint8_t>& f4 = Img_owl2->pixels[4];
    const std::vector<std::uint8_t>& f3 = Img_owl2->pixels[3];
    int secondRow = 0, firstRowEnd = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * 80 + x) * 4;
            // With four 80-pixel cells across, frame 4 starts at (0, 80) and frame 3 at (240, 0).
            // Cutting column by column would instead have put frame 4 at (160, 0). Both counters
            // tally matching pixels, so a full match is 6400.
            secondRow += std::memcmp(&f4[i], p.at(x, 80 + y), 4) == 0;
            firstRowEnd += std::memcmp(&f3[i], p.at(240 + x, y), 4) == 0;
        }
    EXPECT_EQ(secondRow, 80 * 80);
    EXPECT_EQ(firstRowEnd, 80 * 80);
    EXPECT_NE(f4, f3) << "the fixture needs distinct cells to show the order";
}

TEST_F(ImageStartup, HandlesAreCentredWithTheirHalfPixelsExceptTheFiveFlagged) {
    // The door is 29x104, so its centre is (14.5, 52); rounding to whole pixels would lose the
    // half. For mousewalkL the centre is that of a 50x50 cell, not of the 150x100 sheet.
    EXPECT_FLOAT_EQ(Img_door->handleX, 14.5f);
    EXPECT_FLOAT_EQ(Img_door->handleY, 52.0f);
    EXPECT_FLOAT_EQ(Img_cheese->handleX, 18.5f);
    EXPECT_FLOAT_EQ(Img_cheese->handleY, 17.5f);
    EXPECT_FLOAT_EQ(Img_mousewalkL->handleX, 25.0f);
    EXPECT_FLOAT_EQ(Img_mousewalkL->handleY, 25.0f);
    // These five keep x at half the width but have y below the centre. ButtonOFF is 52 high, with
    // centre 26 and handle 30; the spring's y of 53 equals its full height, so it hangs from its
    // bottom edge.
    struct Flagged {
        const plat::TImage* img;
        float x, y;
    } flagged[] = {{&Img_buttonOFF, 19, 30},
                   {&Img_buttonON, 19, 26},
                   {&Img_plateOFF, 35, 38},
                   {&Img_plateON, 35, 27},
                   {&Img_spring, 16, 53}};
    for (const Flagged& f : flagged) {
        EXPECT_EQ((*f.img)->handleX, f.x);
        EXPECT_EQ((*f.img)->handleY, f.y);
    }
    // Drawn at one position, both pictures of a button (and of a plate) end on the same line.
    EXPECT_EQ(plat::ImageHeight(Img_buttonON) - Img_buttonON->handleY,
              plat::ImageHeight(Img_buttonOFF) - Img_buttonOFF->handleY);
    EXPECT_EQ(plat::ImageHeight(Img_plateON) - Img_plateON->handleY,
              plat::ImageHeight(Img_plateOFF) - Img_plateOFF->handleY);
}

TEST_F(ImageStartup, RegisteredNamesAreExactAndCaseSensitive) {
    const plat::TImage door = plat::LoadImage("incbin::img/borrowDoor.png");
    EXPECT_EQ(plat::ImageWidth(door), plat::ImageWidth(Img_burrowDoor));
    EXPECT_EQ(plat::ImageHeight(door), 104);
    // Compares pixel contents, not addresses, since the picture was requested afresh by name.
    EXPECT_EQ(door->pixels, Img_burrowDoor->pixels);
    EXPECT_FALSE(plat::LoadImage("incbin::img/mouseIdleL.png")->empty());
    // A name that is not found must still yield an image object that can be dereferenced, only
    // empty. The list covers a wrong spelling, wrong case in the stem and in the extension, and a
    // missing prefix.
    for (const char* wrong : {"incbin::img/burrowDoor.png", "incbin::img/mouseidleL.png", "incbin::img/mouseidler.png",
                              "incbin::img/Lever.png", "incbin::img/lever.PNG", "img/lever.png"})
        EXPECT_TRUE(plat::LoadImage(wrong)->empty()) << wrong;
}

TEST_F(ImageStartup, ASecondStartupRegistersAndLoadsNothing) {
    // Addresses in catalogue order, so that index i below refers to the same row in both.
    std::vector<plat::Image*> before;
    for (const Entry& e : kCatalogue) before.push_back(e.global->get());
    // Empties the registry first, so that a name registered by the second call would show up as a
    // lever.png that loads.
    plat::IncbinClear();
    img_startup();
    // Nothing was registered again...
    EXPECT_TRUE(plat::LoadImage("incbin::img/lever.png")->empty());
    // ...and no global was replaced.
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(kCatalogue[i].global->get(), before[i]) << kCatalogue[i].name;
    // Puts the names back for the other tests, which look pictures up by name and may run after
    // this one; the suite's set-up will not run again between them.
    for (const Entry& e : kCatalogue) plat::IncbinAdd(e.name);
}

}  // namespace
