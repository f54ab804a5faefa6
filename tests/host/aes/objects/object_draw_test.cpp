// Drawing single objects: pixels that show each type, colour word, border and state right.
#include "host/aes/objects/objects.h"

#include "gem/aes.h"
#include "tree_fixture.h"

using namespace objects_test;
using host::vdi::pixel;

namespace {

// Gives each test a full-screen red root to hang its objects on, so RED at a pixel means that no
// child painted there.
class Draw : public Screen {
  protected:
    Tree tree;
    // A root box filling the screen in red, so untouched pixels show.
    void SetUp() override {
        // Screen::SetUp resets the screen to four planes and empties the queue; without it, pixels
        // and text runs of an earlier test could count here.
        Screen::SetUp();
        tree.add(NIL, G_BOX, packed(0, 0, 0x0072), 0, 0, 640, 480);
    }
    // A clip of zero size switches clipping off, so the whole screen is open to the draw.
    void draw() { objc_draw(tree.data(), ROOT, 8, 0, 0, 0, 0); }
};

} // namespace

// Thickness 2 takes columns 100 and 101 of a box spanning 100..119, so the fill runs from 102 to
// 117 and the border resumes at 118.
TEST_F(Draw, PositiveBorderLiesInside) {
    tree.add(0, G_BOX, packed(0, 2, 0x1173), 100, 100, 20, 10); // black border, solid green
    draw();
    EXPECT_EQ(pixel(99, 99), RED);
    EXPECT_EQ(pixel(100, 100), BLACK);
    EXPECT_EQ(pixel(101, 105), BLACK);
    EXPECT_EQ(pixel(102, 102), GREEN);
    EXPECT_EQ(pixel(119, 109), BLACK);
    EXPECT_EQ(pixel(117, 107), GREEN);
}

// Thickness -2 puts the ring at 98..121 by 98..111, two pixels beyond the box on every side. The
// box's own first pixel at 100,100 shows the fill, not the border.
TEST_F(Draw, NegativeBorderLiesOutsideAndTheFillCoversTheEdge) {
    tree.add(0, G_BOX, packed(0, -2, 0x4173), 100, 100, 20, 10); // blue border
    draw();
    EXPECT_EQ(pixel(97, 97), RED);
    EXPECT_EQ(pixel(98, 98), BLUE);
    EXPECT_EQ(pixel(99, 104), BLUE);
    EXPECT_EQ(pixel(100, 100), GREEN);
    EXPECT_EQ(pixel(121, 111), BLUE);
    EXPECT_EQ(pixel(122, 112), RED);
}

// Bytes up to 128 stand as they are and larger ones lose 256, so 129 gives -127 and 255 gives -1.
// The odd one is 128, which stays positive, unlike in a plain int8_t cast.
TEST_F(Draw, PackedThicknessIsASignedByte) {
    struct Case {
        int byte;
        int16_t thickness;
    } cases[] = {{1, 1}, {127, 127}, {128, 128}, {129, -127}, {255, -1}};
    for (auto [byte, thickness] : cases) {
        OBJECT o{NIL, NIL, NIL, G_BOX, 0, 0, uintptr_t(uint32_t(byte) << 16), 0, 0, 1, 1};
        EXPECT_EQ(host::aes::object_thickness(o), thickness) << byte;
    }
}

// With thickness -1 the ring at 99 also reaches the object's edge pixel at 100,100. A filled box
// paints over that pixel; here nothing does, so it stays black while the inside keeps the root's
// red.
TEST_F(Draw, IboxHasNoFillButKeepsItsEdgeRing) {
    tree.add(0, G_IBOX, packed(0, -1, 0x1173), 100, 100, 20, 10);
    draw();
    EXPECT_EQ(pixel(99, 99), BLACK);
    EXPECT_EQ(pixel(100, 100), BLACK);
    EXPECT_EQ(pixel(105, 105), RED);
}

// In the colour word the low digit is the fill colour and the next digit holds the pattern: 0x0043
// is pattern 4 in colour 3. Pixels the pattern leaves unset turn white instead of showing the red
// root.
TEST_F(Draw, FillPatternsAndHollow) {
    tree.add(0, G_BOX, packed(0, 0, 0x0043), 0, 0, 8, 8);  // pattern 4 in green
    tree.add(0, G_BOX, packed(0, 0, 0x0003), 16, 0, 8, 8); // hollow: white whatever the colour
    draw();
    EXPECT_EQ(pixel(0, 0), GREEN);
    EXPECT_EQ(pixel(1, 0), WHITE);
    EXPECT_EQ(count_color({16, 0, 8, 8}, WHITE), 64);
}

TEST_F(Draw, OnePlaneDrawsColoursBlack) {
    // This replaces the four-plane screen from SetUp. The tree does not depend on the planes and
    // is kept.
    host::vdi::screen_reset(1);
    // Border colour 2 and fill colour 3 both have to come out as pixel value 1.
    tree.add(0, G_BOX, packed(0, 1, 0x2173), 100, 100, 20, 10);
    draw();
    EXPECT_EQ(pixel(100, 100), 1);
    EXPECT_EQ(pixel(105, 105), 1);
}

// A button's spec is its label pointer, so there is no colour word to read, and the border
// thickness follows from the flags alone.
TEST_F(Draw, ButtonsIgnoreColoursAndThickenForExitAndDefault) {
    static const char label[] = "OK";
    struct Case {
        uint16_t flags;
        int rings;
    } cases[] = {{0, 1}, {EXIT, 2}, {EXIT | DEFAULT, 3}};
    // Each round rebuilds screen and tree, since rings left by one case would spoil the red pixel
    // expected just outside the next. The emptied tree needs its root again before the button can
    // name parent 0.
    for (auto [flags, rings] : cases) {
        host::vdi::screen_reset(4);
        tree = {};
        tree.add(NIL, G_BOX, packed(0, 0, 0x0072), 0, 0, 640, 480);
        tree.add(0, G_BUTTON, spec_of(label), 100, 100, 40, 18, flags);
        draw();
        EXPECT_EQ(pixel(100 - rings, 100), BLACK) << flags;
        EXPECT_EQ(pixel(100 - rings - 1, 100), RED) << flags;
        EXPECT_EQ(pixel(100, 100), WHITE) << "the fill covers the edge ring";
        auto runs = host::vdi::text_runs();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].s, "OK");
        // Two characters of 8 pixels leave 24 of 40, so the label starts at 112. That is already a
        // multiple of 8, so snapping could not move it.
        EXPECT_EQ(runs[0].x, 100 + (40 - 16) / 2);
        EXPECT_EQ(runs[0].y, 101);
    }
}

TEST_F(Draw, StringsPaintNoBackgroundAndAreNotTruncated) {
    static const char s[] = "\xDB long text";
    tree.add(0, G_STRING, spec_of(s), 100, 100, 8, 20);
    draw();
    EXPECT_EQ(pixel(103, 103), BLACK) << "the full block at y + (h - 16) / 2";
    EXPECT_EQ(pixel(103, 101), RED);
    EXPECT_EQ(pixel(109, 110), RED) << "a blank cell stays as it was";
    EXPECT_EQ(all_text(), "\xDB long text");
}

// The TEDINFO asks for a border of 2 and a solid green fill, but G_TEXT paints neither, so the
// corner and the inside stay red.
TEST_F(Draw, TextWithoutBoxWhateverItsThickness) {
    Ted t("ab", "", 3, 0, 0x1173, 2);
    tree.add(0, G_TEXT, t.spec(), 100, 100, 40, 20);
    draw();
    EXPECT_EQ(pixel(100, 100), RED);
    EXPECT_EQ(pixel(110, 110), RED);
    auto runs = host::vdi::text_runs();
    ASSERT_EQ(runs.size(), 1u);
    // Shrinking by 2 moves the left edge to 102, and the next multiple of 8 is 104.
    EXPECT_EQ(runs[0].x, 104) << "placed in the rectangle shrunk by the thickness, snapped";
}

// The digit F in 0x42F3 is the replace bit 0x80 together with pattern 7. The border of 1 leaves
// the interior starting at 101.
TEST_F(Draw, BoxTextColoursAndReplaceMode) {
    Ted replace("\xDB ", "", 3, 0, 0x42F3, 1); // blue border, red text, replace, solid green
    tree.add(0, G_BOXTEXT, replace.spec(), 100, 100, 40, 20);
    draw();
    EXPECT_EQ(pixel(100, 100), BLUE);
    EXPECT_EQ(pixel(102, 110), GREEN);
    EXPECT_EQ(pixel(107, 110), RED) << "the glyph, snapped from 101 to 104";
    EXPECT_EQ(pixel(103, 110), GREEN);
    // The glyph fills the cell 104..111 and the blank the cell 112..119. Without the replace bit
    // the green fill would show through at 115.
    EXPECT_EQ(pixel(115, 110), WHITE) << "replace mode paints the blank's cell";
}

// Right-justified text fills the places from the end. The object is 48 by 16, exactly six system
// characters, so none of the template is dropped.
TEST_F(Draw, FormattedTextShowsTypedCharactersInTheTemplate) {
    Ted t("930", " __:__", 3, 1, 0x1180);
    tree.add(0, G_FBOXTEXT, t.spec(), 96, 100, 48, 16);
    draw();
    EXPECT_EQ(all_text(), " _9:30");
}

// Font 5 is the small font and fits the 8 rows given. Font 4 is not known and draws nothing,
// though its object is high enough for system text, so only one run is recorded.
TEST_F(Draw, SmallFontAndUnknownFonts) {
    Ted small("ab", "", 5, 0, 0x1180);
    Ted unknown("cd", "", 4, 0, 0x1180);
    tree.add(0, G_TEXT, small.spec(), 100, 100, 40, 8);
    tree.add(0, G_TEXT, unknown.spec(), 100, 200, 40, 16);
    draw();
    auto runs = host::vdi::text_runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].s, "ab");
    EXPECT_EQ(runs[0].font, host::vdi::Font::Small);
}

// Fifteen rows cannot hold a 16-row character, so the first text vanishes entirely. Width 31 holds
// 31 / 8 = 3 whole characters, so the second is cut to "abc".
TEST_F(Draw, TextTooLowOrTooWide) {
    Ted low("ab", "", 3, 0, 0x1180);
    Ted wide("abcdef", "", 3, 0, 0x1180);
    tree.add(0, G_TEXT, low.spec(), 100, 100, 40, 15);
    tree.add(0, G_TEXT, wide.spec(), 100, 200, 31, 16);
    draw();
    EXPECT_EQ(all_text(), "abc");
}

// The character travels in the top byte of the spec, above the thickness and the colour word.
TEST_F(Draw, BoxCharIsCentred) {
    tree.add(0, G_BOXCHAR, packed(0x05, 1, 0x1180), 100, 100, 19, 19);
    draw();
    auto runs = host::vdi::text_runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].s, "\x05");
    // The border of 1 leaves 17 by 17 pixels from 101. Odd slack rounds up: (17 - 8 + 1) / 2 = 5
    // across and (17 - 16 + 1) / 2 = 1 down, giving 106 and 102.
    EXPECT_EQ(runs[0].x, 101 + (17 - 8 + 1) / 2);
    EXPECT_EQ(runs[0].y, 101 + (17 - 16 + 1) / 2);
}

TEST_F(Draw, ImageIgnoresTheObjectSize) {
    static int16_t data[2] = {0, 0};
    auto* bytes = reinterpret_cast<uint8_t*>(data);
    // Writing single bytes keeps the bit order the same on any host: the high bit of the first
    // byte is the leftmost pixel. Row 0 then sets pixels 0 and 15, row 1 pixels 0 to 7.
    bytes[0] = 0x80, bytes[1] = 0x01, bytes[2] = 0xFF, bytes[3] = 0x00; // device format
    static BITBLK blk{data, 2, 2, 0, 0, BLUE};
    // The object is 1 by 1, so the pixel at 115 can only come from the BITBLK's own width of 2
    // bytes.
    tree.add(0, G_IMAGE, reinterpret_cast<uintptr_t>(&blk), 100, 100, 1, 1);
    draw();
    EXPECT_EQ(pixel(100, 100), BLUE);
    EXPECT_EQ(pixel(101, 100), RED);
    EXPECT_EQ(pixel(115, 100), BLUE);
    EXPECT_EQ(pixel(107, 101), BLUE);
}

// The hollow interior starts at 102 and turns from white to black. Had the inversion covered the
// border too, the pixels at 100 and 101 would be white.
TEST_F(Draw, SelectedInvertsTheInteriorOnly) {
    tree.add(0, G_BOX, packed(0, 2, 0x1100), 100, 100, 20, 10, 0, SELECTED);
    draw();
    EXPECT_EQ(pixel(100, 100), BLACK) << "border untouched";
    EXPECT_EQ(pixel(101, 101), BLACK);
    EXPECT_EQ(pixel(102, 102), BLACK) << "white interior inverted";
}

// The dither whitens every other pixel, 32 of 64, beginning with the top left one. Inversion comes
// after it: the other order would turn the solid black box white first, and the white dither would
// then leave no black pixel at 200,100.
TEST_F(Draw, DisabledDitherAndSelectedOverIt) {
    tree.add(0, G_BOX, packed(0, 0, 0x0071), 100, 100, 8, 8, 0, DISABLED);
    tree.add(0, G_BOX, packed(0, 0, 0x0071), 200, 100, 8, 8, 0, DISABLED | SELECTED);
    draw();
    EXPECT_EQ(count_color({100, 100, 8, 8}, WHITE), 32);
    EXPECT_EQ(pixel(100, 100), WHITE);
    EXPECT_EQ(pixel(101, 100), BLACK);
    EXPECT_EQ(pixel(200, 100), BLACK) << "inverted dither";
    EXPECT_EQ(pixel(201, 100), WHITE);
}

// The white lines join the corners of the interior 101..118, inside the border of 1, so the middle
// of the top row at 110 stays black.
TEST_F(Draw, CrossedAndChecked) {
    tree.add(0, G_BOX, packed(0, 1, 0x1171), 100, 100, 20, 20, 0, CROSSED);
    tree.add(0, G_BOX, packed(0, 0, 0x0000), 200, 100, 20, 16, 0, CHECKED);
    draw();
    EXPECT_EQ(pixel(101, 101), WHITE);
    EXPECT_EQ(pixel(118, 118), WHITE);
    EXPECT_EQ(pixel(118, 101), WHITE);
    EXPECT_EQ(pixel(110, 101), BLACK);
    // Counting the tick's cell and then the whole box must give the same number, which proves that
    // no black lies outside columns 202..209.
    int tick = count_color({202, 100, 8, 16}, BLACK);
    EXPECT_GT(tick, 8);
    EXPECT_EQ(count_color({200, 100, 20, 16}, BLACK), tick) << "the tick at x + 2 only";
}

// The box ends at 119,109. Two white pixels follow on each side and then the black frame, so its
// corners lie at 97,97 and 122,112.
TEST_F(Draw, OutlinedFramesThreeOutsideWithAWhiteBand) {
    tree.add(0, G_BOX, packed(0, 0, 0x1171), 100, 100, 20, 10, 0, OUTLINED);
    draw();
    EXPECT_EQ(pixel(97, 97), BLACK);
    EXPECT_EQ(pixel(98, 98), WHITE);
    EXPECT_EQ(pixel(99, 105), WHITE);
    EXPECT_EQ(pixel(96, 96), RED);
    EXPECT_EQ(pixel(122, 112), BLACK);
}

// Strips are twice the absolute thickness wide and start that thickness below or right of the
// border's outer corner.
TEST_F(Draw, ShadowInTheBorderColour) {
    tree.add(0, G_BOX, packed(0, 2, 0x4100), 100, 100, 20, 10, 0, SHADOWED);  // blue, t = 2
    tree.add(0, G_BOX, packed(0, -1, 0x1100), 200, 100, 20, 10, 0, SHADOWED); // black, t = -1
    tree.add(0, G_BOX, packed(0, 0, 0x1100), 300, 100, 20, 10, 0, SHADOWED);  // t = 0: none
    draw();
    // t = 2: right strip x 120..123 from y 102, bottom strip y 110..113 from x 102.
    EXPECT_EQ(pixel(120, 101), RED);
    EXPECT_EQ(pixel(120, 102), BLUE);
    EXPECT_EQ(pixel(123, 113), BLUE);
    EXPECT_EQ(pixel(124, 113), RED);
    EXPECT_EQ(pixel(101, 110), RED);
    EXPECT_EQ(pixel(102, 110), BLUE);
    EXPECT_EQ(pixel(102, 114), RED);
    // t = -1: the border's outer edge is 199..220; strips 2 wide beyond it.
    EXPECT_EQ(pixel(221, 100), BLACK);
    EXPECT_EQ(pixel(222, 112), BLACK);
    EXPECT_EQ(pixel(223, 112), RED);
    EXPECT_EQ(pixel(221, 99), RED);
    // The fill is white, so any black in this area, which reaches 10 pixels beyond the box, could
    // only be a shadow.
    EXPECT_EQ(count_color({300, 100, 30, 20}, BLACK), 0);
}

TEST_F(Draw, ExtentsCoverWhatIsPainted) {
    static const char label[] = "A rather long label";
    struct Case {
        const char* what;
        uint16_t type;
        uintptr_t spec;
        uint16_t flags, state;
        GRECT extent;
    } cases[] = {
        {"plain", G_BOX, packed(0, 2, 0x1100), 0, 0, {100, 100, 20, 10}},
        {"outside border", G_BOX, packed(0, -2, 0x1100), 0, 0, {98, 98, 24, 14}},
        {"shadow t > 0", G_BOX, packed(0, 2, 0x1100), 0, SHADOWED, {100, 100, 24, 14}},
        {"shadow t < 0", G_BOX, packed(0, -1, 0x1100), 0, SHADOWED, {99, 99, 24, 14}},
        {"outlined", G_BOX, packed(0, 1, 0x1100), 0, OUTLINED, {97, 97, 26, 16}},
        {"default button", G_BUTTON, 0, EXIT | DEFAULT, 0, {97, 97, 26, 16}},
        {"text runs over", G_STRING, spec_of(label), 0, 0, {100, 97, 152, 16}},
    };
    for (const auto& c : cases) {
        Tree t;
        t.add(NIL, c.type, c.spec, 100, 100, 20, 10, c.flags, c.state);
        GRECT e = host::aes::tree_extent(t.data(), 0);
        EXPECT_EQ(e.g_x, c.extent.g_x) << c.what;
        EXPECT_EQ(e.g_y, c.extent.g_y) << c.what;
        EXPECT_EQ(e.g_w, c.extent.g_w) << c.what;
        EXPECT_EQ(e.g_h, c.extent.g_h) << c.what;
    }
    // A string whose box is empty: its text alone, none of the empty box's height.
    Tree flat;
    flat.add(NIL, G_STRING, spec_of(label), 100, 100, 0, 40, 0, 0);
    GRECT e = host::aes::tree_extent(flat.data(), 0);
    EXPECT_EQ(e.g_x, 100);
    EXPECT_EQ(e.g_y, 112);
    EXPECT_EQ(e.g_w, 152);
    EXPECT_EQ(e.g_h, 16);
}
