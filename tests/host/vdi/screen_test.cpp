#include "host/vdi/screen.h"

#include "tests/kit/disk.h"
#include "tests/kit/host_reading.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <vector>

using namespace host::vdi;

namespace {

class Screen : public ::testing::Test {
  protected:
    void SetUp() override { screen_reset(4); }
};

using kit::count_color;

} // namespace

TEST_F(Screen, StartsWhiteWithSixteenColours) {
    EXPECT_EQ(screen_w(), 640);
    EXPECT_EQ(screen_h(), 480);
    EXPECT_EQ(screen_planes(), 4);
    EXPECT_EQ(count_color({0, 0, 640, 480}, WHITE), 640 * 480);
    EXPECT_EQ(clip().g_w, 640);
}

// The pens checked here use the levels 0, 85, 170 and 255. YELLOW has its green at 85 rather than
// 170, which makes it a brown.
TEST_F(Screen, PaletteIsTheIbmPens) {
    struct Case {
        int index;
        Rgb rgb;
    } cases[] = {{WHITE, {255, 255, 255}}, {BLACK, {0, 0, 0}},     {RED, {170, 0, 0}},
                 {BLUE, {0, 0, 170}},      {YELLOW, {170, 85, 0}}, {LWHITE, {170, 170, 170}},
                 {LBLACK, {85, 85, 85}},   {LBLUE, {85, 85, 255}}, {LMAGENTA, {255, 85, 255}}};
    for (auto [index, rgb] : cases) {
        Rgb got = palette(index);
        EXPECT_EQ(got.r, rgb.r) << index;
        EXPECT_EQ(got.g, rgb.g) << index;
        EXPECT_EQ(got.b, rgb.b) << index;
    }
}

TEST_F(Screen, OnePlaneShowsOnlyWhiteAndBlack) {
    screen_reset(1);
    EXPECT_EQ(screen_planes(), 1);
    // With one plane a pixel is 0 or 1, so RED is stored as 1 and its palette entry is black.
    fill({0, 0, 10, 10}, 7, RED);
    EXPECT_EQ(pixel(5, 5), 1);
    EXPECT_EQ(palette(RED).r, 0);
    EXPECT_EQ(palette(WHITE).r, 255);
    // The rectangle crosses the edge of the painted area: at x = 5 a 1 turns to 0, at x = 15 a 0
    // turns to 1.
    xor_rect({0, 0, 20, 1});
    EXPECT_EQ(pixel(5, 0), 0);
    EXPECT_EQ(pixel(15, 0), 1);
}

TEST_F(Screen, PatternsRiseInDensityAndFourIsAChecker) {
    // Pattern 0 paints no blue at all, so the first comparison needs a start below 0.
    int previous = -1;
    for (int pattern = 0; pattern <= 7; ++pattern) {
        fill({0, 0, 16, 16}, pattern, BLUE);
        int blue = count_color({0, 0, 16, 16}, BLUE);
        EXPECT_EQ(count_color({0, 0, 16, 16}, WHITE), 256 - blue) << "0-bits paint colour 0";
        EXPECT_GT(blue, previous) << pattern;
        previous = blue;
    }
    fill({0, 0, 16, 16}, 4, BLUE);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixel(x, y), (x + y) % 2 ? WHITE : BLUE) << x << "," << y;
}

TEST_F(Screen, HollowPaintsColourZeroWhateverTheColour) {
    // The black ground makes the difference: on a white screen, a fill that painted nothing would
    // pass as well.
    fill({0, 0, 10, 10}, 7, BLACK);
    fill({0, 0, 10, 10}, 0, RED);
    EXPECT_EQ(count_color({0, 0, 10, 10}, WHITE), 100);
}

TEST_F(Screen, TransparentPatternPaintsOnlyItsOneBits) {
    fill({0, 0, 8, 8}, 7, BLACK);
    fill_transparent({0, 0, 8, 8}, 4, WHITE);
    // Pattern 4 sets every other pixel, so 32 of the 64 turn white and the others keep the black
    // below.
    EXPECT_EQ(count_color({0, 0, 8, 8}, WHITE), 32);
    EXPECT_EQ(pixel(0, 0), WHITE);
    EXPECT_EQ(pixel(1, 0), BLACK);
}

TEST_F(Screen, XorInvertsPensAndTwiceRestores) {
    struct Case {
        // The pairs are complements in colour, not in pen number: LWHITE has 170 in each channel
        // and LBLACK has 255 - 170 = 85.
        int before, after;
    } cases[] = {{WHITE, BLACK}, {BLACK, WHITE}, {RED, LCYAN}, {BLUE, LYELLOW}, {LWHITE, LBLACK}};
    for (auto [before, after] : cases) {
        fill({0, 0, 4, 4}, 7, before);
        xor_rect({0, 0, 4, 4});
        EXPECT_EQ(pixel(1, 1), after) << before;
        xor_rect({0, 0, 4, 4});
        EXPECT_EQ(pixel(1, 1), before) << before;
    }
}

TEST_F(Screen, ClipLimitsEveryPrimitive) {
    GRECT c{10, 10, 5, 5};
    set_clip(&c);
    fill({0, 0, 100, 100}, 7, BLACK);
    line(0, 0, 99, 99, RED);
    text(0, 10, "\xDB\xDB\xDB", 3, Font::System, BLUE, true);
    xor_rect({0, 0, 100, 100});
    // Two bytes per row and 100 rows need 200 bytes. The image is 16 pixels wide and so covers the
    // clip's columns 10 to 14.
    blit_mono(0, 0, std::vector<uint8_t>(200, 0xFF).data(), 2, 100, GREEN);
    xor_frame_dotted({0, 0, 100, 100});
    int outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (x < 10 || x >= 15 || y < 10 || y >= 15)
                outside += pixel(x, y) != WHITE;
    EXPECT_EQ(outside, 0);
    // The blit is the last to paint inside the clip, since the outline of the dotted frame after
    // it lies wholly outside. 25 green pixels show that clipped drawing still reaches the inside.
    EXPECT_EQ(count_color(c, GREEN), 5 * 5);
    set_clip(nullptr);
    EXPECT_EQ(clip().g_w, 640);
    EXPECT_EQ(clip().g_h, 480);
}

TEST_F(Screen, FrameAndLines) {
    frame({10, 10, 5, 4}, BLACK);
    // Two rows of 5 and two sides of 2 between them make 14; counting the corners twice would give
    // 18.
    EXPECT_EQ(count_color({10, 10, 5, 4}, BLACK), 14);
    EXPECT_EQ(pixel(11, 11), WHITE);
    line(20, 20, 23, 23, RED);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pixel(20 + i, 20 + i), RED);
    hline(35, 30, 40, BLUE); // ends in either order
    EXPECT_EQ(count_color({30, 40, 6, 1}, BLUE), 6);
    frame({0, 0, 0, 5}, BLACK); // empty: nothing
    EXPECT_EQ(pixel(0, 0), WHITE);
}

TEST_F(Screen, DottedXorFrameInvertsEachOutlinePixelOnce) {
    xor_frame_dotted({10, 10, 6, 4});
    // Every other pixel of the outline by screen parity; corners not inverted twice.
    EXPECT_EQ(pixel(10, 10), BLACK);
    EXPECT_EQ(pixel(11, 10), WHITE);
    EXPECT_EQ(pixel(15, 13), BLACK);
    EXPECT_EQ(pixel(12, 12), WHITE); // inside untouched
    // The outline has 2 * 6 + 2 * 2 = 16 pixels, and the 8 where x + y is even turn black: 10 + 10
    // is even, 11 + 10 is not.
    EXPECT_EQ(count_color({10, 10, 6, 4}, BLACK), 8);
    xor_frame_dotted({10, 10, 6, 4});
    EXPECT_EQ(count_color({10, 10, 6, 4}, BLACK), 0);
}

TEST_F(Screen, TextTransparentAndReplace) {
    // On red the two modes can be told apart: a transparent blank leaves red, a replacing one
    // leaves white.
    fill({0, 0, 64, 16}, 7, RED);
    text(0, 0, "\xDB", 1, Font::System, BLACK, false); // the full block
    EXPECT_EQ(pixel(3, 8), BLACK);
    text(8, 0, " ", 1, Font::System, BLACK, false);
    EXPECT_EQ(pixel(11, 8), RED) << "transparent leaves the cell";
    text(16, 0, " ", 1, Font::System, BLACK, true);
    EXPECT_EQ(pixel(19, 8), WHITE) << "replace paints the cell in colour 0";
    // A length of -1 draws up to the NUL. Two cells of 8 from x = 24 end at 39, the column read
    // below.
    text(24, 0, "\xDB\xDB", -1, Font::Small, BLUE, false);
    EXPECT_EQ(pixel(39, 7), BLUE);
    EXPECT_EQ(pixel(39, 8), RED) << "the small font is 8 rows";
}

TEST_F(Screen, TextStopsAtLenOrNul) {
    // The length 2 covers x = 0 to 15, so x = 12 is in the last cell drawn and x = 20 in the one
    // left out.
    text(0, 0, "\xDB\xDB\xDB", 2, Font::System, BLACK, false);
    EXPECT_EQ(pixel(12, 8), BLACK);
    EXPECT_EQ(pixel(20, 8), WHITE);
    // The NUL ends the text although the length is 3; the block after it would have covered x = 16
    // to 23.
    text(0, 20, "\xDB\0\xDB", 3, Font::System, BLACK, false);
    EXPECT_EQ(pixel(20, 28), WHITE);
}

TEST_F(Screen, BlitMonoPaintsOneBitsMsbLeftmost) {
    fill({0, 0, 16, 2}, 7, RED);
    // Two bytes make a row: 0x80 0x01 sets pixels 0 and 15 of the first, 0xFF 0x00 sets pixels 0
    // to 7 of the second.
    const uint8_t image[] = {0x80, 0x01, 0xFF, 0x00};
    blit_mono(0, 0, image, 2, 2, BLUE);
    EXPECT_EQ(pixel(0, 0), BLUE);
    EXPECT_EQ(pixel(1, 0), RED);
    EXPECT_EQ(pixel(15, 0), BLUE);
    EXPECT_EQ(count_color({0, 1, 16, 1}, BLUE), 8);
    EXPECT_EQ(pixel(8, 1), RED);
    // The source may start within a byte: pixel 7 is the last one set in row 1 and lands at x =
    // 20, and pixel 8 is clear, so x = 21 keeps the screen's white.
    blit_mono_from(20, 0, image, 2, 2, 7, 1, BLACK); // from pixel 7 of row 1
    EXPECT_EQ(pixel(20, 0), BLACK);
    EXPECT_EQ(pixel(21, 0), WHITE);
}

TEST_F(Screen, PaintedPixelsAreCounted) {
    // The counter may already hold earlier painting, so only the difference is compared.
    uint64_t before = pixels_painted();
    fill({0, 0, 10, 10}, 7, BLACK);
    EXPECT_EQ(pixels_painted() - before, 100u);
}

TEST_F(Screen, WritesAnRgbPng) {
    fill({0, 0, 1, 1}, 7, YELLOW);
    kit::TempDir temp;
    const std::filesystem::path& dir = temp.path();
    std::string path = (dir / "screen.png").string();
    ASSERT_TRUE(write_png(path));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 480u);
    EXPECT_EQ(rgb[0], 170);
    EXPECT_EQ(rgb[1], 85);
    EXPECT_EQ(rgb[2], 0);
    EXPECT_EQ(rgb[3], 255);
    std::filesystem::remove_all(dir);
    EXPECT_FALSE(write_png((dir / "missing" / "screen.png").string()));
}
