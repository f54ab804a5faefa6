/*
 * Checks the System and Small fonts' cell sizes and glyph shapes. A glyph is one byte per row from
 * the top, so comparing font_h bytes compares two whole glyphs.
 */
#include "host/vdi/font.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace host::vdi;

TEST(Font, CellSizes) {
    EXPECT_EQ(font_w(Font::System), 8);
    EXPECT_EQ(font_h(Font::System), 16);
    EXPECT_EQ(font_w(Font::Small), 8);
    EXPECT_EQ(font_h(Font::Small), 8);
}

TEST(Font, SmallFontIsIbms8x8) {
    // In each byte a 1 bit is ink: 0x30 is 00110000, the tip of the A, and 0xCC is 11001100, its
    // two legs. The last row stays empty.
    const uint8_t a[8] = {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00};
    EXPECT_EQ(std::memcmp(glyph_rows(Font::Small, 'A'), a, 8), 0);
    const uint8_t block[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(glyph_rows(Font::Small, 0xDB), block, 8), 0);
}

TEST(Font, GemSymbolsAreOurOwnAndDistinct) {
    for (Font f : {Font::System, Font::Small}) {
        int h = font_h(f);
        const uint8_t codes[] = {1, 2, 9, 10, 11, 14, 0x18, 0x19, 0x1E, 0x1F};
        for (uint8_t a : codes) {
            // One row with ink is enough; a symbol whose rows are all zero would show as a blank
            // cell.
            bool any = false;
            for (int r = 0; r < h; ++r)
                any = any || glyph_rows(f, a)[r];
            EXPECT_TRUE(any) << int(a);
            for (uint8_t b : codes) {
                if (a == b)
                    continue;
                EXPECT_NE(std::memcmp(glyph_rows(f, a), glyph_rows(f, b), h), 0)
                    << int(a) << " " << int(b);
            }
        }
    }
}

TEST(Font, TickDiffersFromTheCodePagesTriangle) {
    EXPECT_NE(std::memcmp(tick_rows(), glyph_rows(Font::System, 0x10), 16), 0);
}
