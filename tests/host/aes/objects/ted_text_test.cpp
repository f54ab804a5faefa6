/*
 * Checks how a TEDINFO becomes characters on the screen, one stage at a time. The typed text is
 * first merged into its template, then the object type decides whether that merged form or the raw
 * text is shown. The font number picks a font or none, and the placement turns a box, a length and
 * a justification into a start point and a count of characters that fit. Nothing is drawn, so no
 * screen has to be set up.
 */
#include "host/aes/objects/ted_text.h"

#include "tree_fixture.h"

using namespace host::aes;
using host::vdi::Font;
using objects_test::Ted;

// Each underscore is one place and other characters stand as they are. Surplus text loses its end
// when filled from the left and its beginning when filled from the right.
TEST(TedText, TemplatesShowTheTypedText) {
    struct Case {
        const char* text;
        const char* tmplt;
        int16_t just;
        const char* shown;
    } cases[] = {
        {"930", " __:__", 1, " _9:30"}, // right-justified: filled from the end backwards
        {"930", " __:__", 0, " 93:0_"},
        {"1230", " __:__", 2, " 12:30"},
        {"", " __:__", 1, " __:__"},
        {"@", "__.__", 0, "__.__"}, // the editors' placeholder counts as empty
        {"@12", "__.__", 1, "__.__"},
        {"123456", "__.__", 0, "12.34"}, // more than the places: the rest is dropped
        {"123456", "__.__", 1, "34.56"},
        {"Ab", "Name: ____", 0, "Name: Ab__"},
    };
    for (const auto& c : cases) {
        Ted t(c.text, c.tmplt, 3, c.just, 0x1180);
        EXPECT_EQ(ted_formatted(t.ted), c.shown) << c.text << " in " << c.tmplt;
    }
}

TEST(TedText, DisplayDependsOnTheType) {
    Ted t("@9", "__", 3, 0, 0x1180);
    EXPECT_EQ(ted_display(t.ted, G_TEXT), "@9");
    EXPECT_EQ(ted_display(t.ted, G_FBOXTEXT), "__");
    // Its pointers are null, and both the formatted and the plain type must then give an empty
    // string.
    TEDINFO empty{};
    EXPECT_EQ(ted_display(empty, G_FTEXT), "");
    EXPECT_EQ(ted_display(empty, G_BOXTEXT), "");
}

TEST(TedText, FontsThreeAndFiveOnly) {
    EXPECT_EQ(ted_font(3), Font::System);
    EXPECT_EQ(ted_font(5), Font::Small);
    EXPECT_FALSE(ted_font(4).has_value());
    EXPECT_FALSE(ted_font(0).has_value());
}

// System text snaps to multiples of 8 only when more than 16 pixels are left over.
// Right-justified, 3 + 100 - 16 = 87 goes down to 80; centred, 42 goes to 40. With 29 pixels three
// characters fit, leaving 5, so there is no snap.
TEST(TedText, PlacementWithThePcSnap) {
    struct Case {
        const char* what;
        GRECT box;
        int len;
        Font font;
        int16_t just;
        int x, y, count;
    } cases[] = {
        {"left, snapped up", {3, 10, 100, 16}, 2, Font::System, 0, 8, 10, 2},
        {"centre, snapped to nearest", {0, 0, 100, 16}, 2, Font::System, 2, 40, 0, 2},
        {"right, snapped down", {3, 0, 100, 16}, 2, Font::System, 1, 80, 0, 2},
        {"small font: no snap", {3, 0, 100, 8}, 2, Font::Small, 0, 3, 0, 2},
        {"slack 16: no snap", {3, 0, 32, 16}, 2, Font::System, 0, 3, 0, 2},
        {"centre rounds up", {0, 0, 27, 16}, 2, Font::System, 2, 6, 0, 2},
        {"vertically centred", {0, 0, 24, 21}, 3, Font::System, 0, 0, 3, 3},
        {"only whole characters", {0, 0, 29, 16}, 6, Font::System, 1, 5, 0, 3},
        {"lower than a character", {0, 0, 100, 15}, 2, Font::System, 0, 0, 0, 0},
        {"small font fits 8 rows", {0, 0, 100, 8}, 2, Font::Small, 0, 0, 0, 2},
    };
    for (const auto& c : cases) {
        TextPlace p = text_place(c.box, c.len, c.font, c.just);
        EXPECT_EQ(p.count, c.count) << c.what;
        // When nothing fits, only the count of 0 matters and the position is left open.
        if (!c.count)
            continue;
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
    }
}
