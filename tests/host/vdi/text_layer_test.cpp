// The text layer through the screen's primitives: what a person can read after drawing.
#include "host/vdi/screen.h"

#include <gtest/gtest.h>

using namespace host::vdi;

namespace {

class TextLayer : public ::testing::Test {
  protected:
    void SetUp() override { screen_reset(4); }
};

struct Seen {
    int x, y;
    std::string s;
};

std::vector<Seen> seen() {
    std::vector<Seen> out;
    for (const auto& run : text_runs())
        out.push_back({run.x, run.y, run.s});
    return out;
}

void expect_runs(const std::vector<Seen>& want) {
    auto got = seen();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].x, want[i].x) << i;
        EXPECT_EQ(got[i].y, want[i].y) << i;
        EXPECT_EQ(got[i].s, want[i].s) << i;
    }
}

void say(int x, int y, const char* s, bool replace = false) {
    text(x, y, s, -1, Font::System, BLACK, replace);
}

} // namespace

TEST_F(TextLayer, RunsInDrawingOrder) {
    say(100, 50, "second line");
    say(100, 20, "first");
    expect_runs({{100, 50, "second line"}, {100, 20, "first"}});
}

TEST_F(TextLayer, PaintingOverCellsSplitsRuns) {
    say(0, 0, "abcdefgh");
    fill({17, 4, 14, 2}, 7, RED); // meets the cells of c (16..23) and d (24..31)
    expect_runs({{0, 0, "ab"}, {32, 0, "efgh"}});
    hline(0, 640, 15, BLACK); // the last row of every cell holds no ink: still readable
    expect_runs({{0, 0, "ab"}, {32, 0, "efgh"}});
    hline(0, 640, 8, BLACK); // through the middle of every cell
    EXPECT_TRUE(text_runs().empty());
}

TEST_F(TextLayer, EachPaintingPrimitiveCovers) {
    struct Case {
        const char* what;
        void (*paint)();
        const char* left;
    } cases[] = {
        {"fill",
         [] {
             fill({9, 1, 1, 1}, 1, BLACK);
         },
         "a"},
        {"frame",
         [] {
             frame({8, 2, 8, 30}, BLACK);
         },
         "a"},
        {"vline", [] { vline(9, 0, 3, BLACK); }, "a"},
        {"diagonal", [] { line(8, 15, 15, 8, BLACK); }, "a"},
        {"blit",
         [] {
             uint8_t one = 0x80;
             blit_mono(9, 1, &one, 1, 1, BLACK);
         },
         "a"},
        {"tick", [] { tick_glyph(8, 0, BLACK); }, "a"},
        {"solid transparent",
         [] {
             fill_transparent({8, 0, 8, 16}, 7, BLACK);
         },
         "a"},
    };
    for (const auto& c : cases) {
        screen_reset(4);
        say(0, 0, "ab");
        c.paint();
        auto runs = text_runs();
        ASSERT_EQ(runs.size(), 1u) << c.what;
        EXPECT_EQ(runs[0].s, c.left) << c.what;
    }
}

// A one-pixel border along the edge of a cell, as a neighbouring object's outline draws it,
// leaves the character readable.
TEST_F(TextLayer, BordersAlongACellsEdgeLeaveItsText) {
    say(0, 16, "ab");
    frame({-1, 16, 18, 1}, BLACK); // along the top row of the cells
    frame({16, 16, 1, 16}, BLACK); // along the first column of the third cell
    vline(7, 16, 31, BLACK);       // along the last column of the first cell
    expect_runs({{0, 16, "ab"}});
}

TEST_F(TextLayer, XorAndDitherLeaveTextReadable) {
    say(0, 0, "menu item");
    xor_rect({0, 0, 72, 16});
    xor_frame_dotted({0, 0, 72, 16});
    fill_transparent({0, 0, 72, 16}, 4, WHITE); // the DISABLED look
    expect_runs({{0, 0, "menu item"}});
}

TEST_F(TextLayer, DiagonalRemovesOnlyTheCellsItCrosses) {
    say(0, 0, "abcdefgh");
    line(0, 0, 15, 15, WHITE); // through a and b only, though its box is 16 x 16
    say(0, 40, "abcdefgh");
    line(0, 40, 63, 47, WHITE); // flat: every cell of the top half
    expect_runs({{16, 0, "cdefgh"}});
}

TEST_F(TextLayer, TextOverTextReplacesTheCellsItTakes) {
    say(0, 0, "abcdef");
    say(12, 0, "XY"); // overlaps b, c and d by half a cell
    expect_runs({{0, 0, "a"}, {32, 0, "ef"}, {12, 0, "XY"}});
}

TEST_F(TextLayer, ClippedDrawingRecordsCellsThatShow) {
    GRECT c{20, 0, 100, 100};
    set_clip(&c);
    say(0, 0, "abcdef"); // a and b lie left of the clip; the clip runs through the middle of c
    expect_runs({{16, 0, "cdef"}});
    GRECT below{0, 200, 640, 10};
    set_clip(&below);
    say(0, 100, "gone");
    EXPECT_EQ(text_runs().size(), 1u);
}

TEST_F(TextLayer, RedrawInPiecesReadsAsOne) {
    // A window redrawn through a rectangle list of two pieces that split a character.
    const GRECT pieces[] = {{0, 0, 44, 16}, {44, 0, 596, 16}};
    for (const GRECT& piece : pieces) {
        set_clip(&piece);
        fill({0, 0, 640, 16}, 0, WHITE);
        say(20, 0, "Hello, world");
    }
    expect_runs({{20, 0, "Hello, world"}});
    // An edited field redraws only its changed characters.
    GRECT span{20 + 7 * 8, 0, 5 * 8, 16};
    set_clip(&span);
    say(20 + 7 * 8, 0, "there", true);
    expect_runs({{20, 0, "Hello, there"}});
}

TEST_F(TextLayer, SaveAndRestoreBringBackPixelsAndText) {
    say(0, 0, "under the menu");
    say(0, 100, "elsewhere");
    fill({0, 18, 10, 1}, 7, RED);
    SavedArea saved = save_area({0, 0, 40, 20}); // splits the first run after "under"
    fill({0, 0, 40, 20}, 7, BLACK);
    say(0, 0, "menu", true);
    restore_area(saved);
    EXPECT_EQ(pixel(5, 18), RED);
    EXPECT_EQ(pixel(30, 18), WHITE);
    // The restored "under" joins the rest of its line again, at the line's first place.
    expect_runs({{0, 0, "under the menu"}, {0, 100, "elsewhere"}});
}

TEST_F(TextLayer, SaveAreaIsLimitedToTheScreen) {
    SavedArea saved = save_area({600, 470, 100, 100});
    EXPECT_EQ(saved.area.g_w, 40);
    EXPECT_EQ(saved.area.g_h, 10);
    EXPECT_EQ(saved.pixels.size(), 400u);
    restore_area(saved);
    SavedArea none = save_area({700, 0, 10, 10});
    EXPECT_TRUE(none.pixels.empty());
    restore_area(none);
}
