// The object calls on whole trees: walking, finding, offsets, clipping and state changes.
#include "host/aes/objects/objects.h"

#include "gem/aes.h"
#include "tree_fixture.h"

using namespace objects_test;
using host::vdi::pixel;

// The low byte counts character cells of 8 by 16 and the high byte adds signed pixels: 0x0203 is 3
// * 8 + 2 = 26, and 0xFF05 is 5 * 8 - 1 = 39. Vertically, 25 cells mean the full 480 rows instead
// of 400, and the pixels are still added, so 0x0119 gives 481.
TEST(Obfix, CellsAndSignedPixelsWithFullLines) {
    struct Case {
        int16_t x, y, w, h;
        int16_t want_x, want_y, want_w, want_h;
    } cases[] = {
        {0x0203, 0x0102, 10, 1, 26, 33, 80, 16},                // cells plus pixels
        {int16_t(0xFF05), int16_t(0xFE01), 0, 0, 39, 14, 0, 0}, // negative adjustments
        {int16_t(0x8001), 0, 0, 0, 136, 0, 0, 0},               // 128 stays +128
        {80, 25, 80, 25, 640, 480, 640, 480},                   // a full line is the whole screen
        {0x0150, 0x0119, 25, 80, 641, 481, 200, 1280}, // 25 across and 80 down are plain cells
    };
    for (const auto& c : cases) {
        OBJECT o{NIL, NIL, NIL, G_BOX, 0, 0, 0, c.x, c.y, c.w, c.h};
        // The object is converted in place, so each case needs a fresh one; a second call would
        // take the pixel values for cells again.
        EXPECT_EQ(rsrc_obfix(&o, 0), 1);
        EXPECT_EQ(o.ob_x, c.want_x) << c.x;
        EXPECT_EQ(o.ob_y, c.want_y) << c.y;
        EXPECT_EQ(o.ob_width, c.want_w) << c.w;
        EXPECT_EQ(o.ob_height, c.want_h) << c.h;
    }
}

namespace {

// root (10,20) 300x200
//   1 box (5,5) 100x100
//     2 box (10,10) 50x50
//     3 box (30,30) 50x50   overlaps 2, on top
//   4 box (5,5) 100x100 hidden, would cover 1
class Walk : public Screen {
  protected:
    // Indexes follow the order of the add calls below. On the screen object 1 covers 15..114 by
    // 25..124, object 2 covers 25..74 by 35..84 and object 3 covers 45..94 by 55..104.
    Tree tree;
    void SetUp() override {
        Screen::SetUp();
        tree.add(NIL, G_BOX, packed(0, 0, 0x0000), 10, 20, 300, 200);
        tree.add(0, G_BOX, packed(0, 0, 0x0071), 5, 5, 100, 100);
        tree.add(1, G_BOX, packed(0, 0, 0x0072), 10, 10, 50, 50);
        tree.add(1, G_BOX, packed(0, 0, 0x0073), 30, 30, 50, 50, DISABLED);
        tree.add(0, G_BOX, packed(0, 0, 0x0074), 5, 5, 100, 100, HIDETREE);
    }
};

} // namespace

// An object stores no parent. The last child's ob_next leads back to it: 2 points to 3, and 3 to
// 1.
TEST_F(Walk, ParentsAndOffsets) {
    EXPECT_EQ(host::aes::tree_parent(tree.data(), 0), NIL);
    EXPECT_EQ(host::aes::tree_parent(tree.data(), 1), 0);
    EXPECT_EQ(host::aes::tree_parent(tree.data(), 2), 1);
    EXPECT_EQ(host::aes::tree_parent(tree.data(), 3), 1);
    EXPECT_EQ(host::aes::tree_parent(tree.data(), 4), 0);
    int16_t x = 0, y = 0;
    // Coordinates are relative to the parent, so the screen position is the sum along the path 3,
    // 1, 0.
    EXPECT_EQ(objc_offset(tree.data(), 3, &x, &y), 1);
    EXPECT_EQ(x, 10 + 5 + 30);
    EXPECT_EQ(y, 20 + 5 + 30);
    GRECT r = host::aes::tree_screen_rect(tree.data(), 2);
    EXPECT_EQ(r.g_x, 25);
    EXPECT_EQ(r.g_y, 35);
    EXPECT_EQ(r.g_w, 50);
}

// Later siblings are drawn over earlier ones, so the search has to prefer the last match among the
// children and then go down into it, as far as the depth allows.
TEST_F(Walk, FindTakesTheTopmostVisibleAndDescends) {
    struct Case {
        int16_t start, depth, x, y, want;
    } cases[] = {
        {0, 8, 50, 70, 3}, // 2 and 3 overlap: 3 is later, so on top (and found though disabled)
        {0, 8, 30, 40, 2}, {0, 8, 20, 30, 1},   // the hidden 4 would cover this point
        {0, 1, 50, 70, 1},                      // depth 1: the root's children only
        {0, 0, 50, 70, 0}, {0, 8, 5, 5, NIL},   // outside the root
        {1, 8, 50, 70, 3}, {4, 8, 20, 30, NIL}, // a hidden start
    };
    for (const auto& c : cases)
        EXPECT_EQ(objc_find(tree.data(), c.start, c.depth, c.x, c.y), c.want)
            << c.x << "," << c.y << " d" << c.depth;
}

// Depth 1 reaches the root's children only, so object 1 still shows its black where object 2 would
// be. The second draw adds the next level.
TEST_F(Walk, DrawHonoursDepthAndHidetree) {
    objc_draw(tree.data(), ROOT, 1, 0, 0, 0, 0);
    EXPECT_EQ(pixel(16, 26), BLACK);
    EXPECT_EQ(pixel(30, 40), BLACK) << "depth 1 leaves the grandchildren out";
    objc_draw(tree.data(), ROOT, 8, 0, 0, 0, 0);
    EXPECT_EQ(pixel(30, 40), RED);
    EXPECT_EQ(pixel(16, 26), BLACK) << "the hidden box is not drawn";
}

TEST_F(Walk, DrawFromAChildDrawsOnlyItsSubtreeInPlace) {
    objc_draw(tree.data(), 2, 8, 0, 0, 0, 0);
    EXPECT_EQ(pixel(25, 35), RED);
    // This corner of object 2 also lies inside object 3, so it would be green if the walk went on
    // to the sibling.
    EXPECT_EQ(pixel(74, 84), RED);
    EXPECT_EQ(pixel(80, 90), WHITE) << "the sibling drawn later is not drawn";
    EXPECT_EQ(pixel(16, 26), WHITE) << "nor the parent";
}

TEST_F(Walk, ClipLimitsTheDrawAndZeroSizeSwitchesItOff) {
    // The clip covers 30..39 by 40..49, so column 40 is the first one outside it.
    objc_draw(tree.data(), ROOT, 8, 30, 40, 10, 10);
    EXPECT_EQ(pixel(30, 40), RED);
    EXPECT_EQ(pixel(29, 40), WHITE);
    EXPECT_EQ(pixel(40, 40), WHITE);
    EXPECT_EQ(host::vdi::clip().g_w, 640) << "the caller's clip comes back";
    // A width of 0 is enough to switch the clip off, although the height is 10: pixel 16,26 is far
    // from 300,300 and is painted all the same.
    objc_draw(tree.data(), ROOT, 8, 300, 300, 0, 10);
    EXPECT_EQ(pixel(16, 26), BLACK);
}

// Children may stick out of their parent, so a parent outside the clip must not end the walk below
// it. Object 1 stops at column 114, while the widened object 2 reaches 224 and fills the 10 by 10
// clip at 150.
TEST_F(Walk, ObjectsOutsideTheClipAreSkippedButTheirChildrenAreNot) {
    tree[2].ob_width = 200; // child 2 now reaches beyond its parent 1
    uint64_t before = host::vdi::pixels_painted();
    // Starting at object 1 keeps the root out of the count, since it would paint the same 100
    // pixels.
    objc_draw(tree.data(), 1, 8, 150, 40, 10, 10);
    EXPECT_EQ(pixel(150, 40), RED);
    EXPECT_EQ(host::vdi::pixels_painted() - before, 100u) << "only the child painted";
}

// A spec with all 32 bits set means that there is nothing to draw. The white root shows where
// object 1 would be, object 2 still appears, and objc_change leaves the state of such an object
// alone.
TEST_F(Walk, AbsentSpecIsSkippedChildrenStillDrawn) {
    tree[1].ob_spec = 0xFFFFFFFFu;
    objc_draw(tree.data(), ROOT, 8, 0, 0, 0, 0);
    EXPECT_EQ(pixel(16, 26), WHITE);
    EXPECT_EQ(pixel(30, 40), RED);
    uint16_t before = tree[1].ob_state;
    objc_change(tree.data(), 1, 0, 0, 0, 0, 0, SELECTED, 1);
    EXPECT_EQ(tree[1].ob_state, before);
}

// With INDIRECT set, ob_spec is the address of the real spec, so that variable has to stay alive
// while the tree is drawn.
TEST_F(Walk, IndirectSpecIsFollowed) {
    static uintptr_t real = packed(0, 0, 0x0074);
    tree[2].ob_spec = reinterpret_cast<uintptr_t>(&real);
    tree[2].ob_flags |= INDIRECT;
    objc_draw(tree.data(), ROOT, 8, 0, 0, 0, 0);
    EXPECT_EQ(pixel(30, 40), BLUE);
}

TEST_F(Walk, DrawingHidesTheMouseAndShowsItAgain) {
    // The count starts at 1 because it stops at 0: from there, one mouse_show too many would go
    // unnoticed.
    host::aes::mouse_hide();
    objc_draw(tree.data(), ROOT, 8, 0, 0, 0, 0);
    EXPECT_EQ(host::aes::mouse_hide_count(), 1);
}

TEST_F(Walk, ChangeOfSelectedOnlyInverts) {
    objc_draw(tree.data(), ROOT, 8, 0, 0, 0, 0);
    // SELECTED and CROSSED at once: only the inversion shows.
    objc_change(tree.data(), 2, 0, 0, 0, 0, 0, SELECTED | CROSSED, 1);
    EXPECT_EQ(tree[2].ob_state, SELECTED | CROSSED);
    EXPECT_EQ(pixel(25, 35), LCYAN) << "red inverted";
    EXPECT_EQ(pixel(26, 36), LCYAN) << "no white cross line";
    // A call with the same state must do nothing; a second inversion would bring the red back.
    objc_change(tree.data(), 2, 0, 0, 0, 0, 0, SELECTED | CROSSED, 1); // unchanged: nothing
    EXPECT_EQ(pixel(25, 35), LCYAN);
    // The given state replaces the old one, so SELECTED goes as well. With the last argument 0 the
    // screen keeps its inverted pixels.
    objc_change(tree.data(), 2, 0, 0, 0, 0, 0, CROSSED, 0); // stored, not drawn
    EXPECT_EQ(pixel(25, 35), LCYAN);
    EXPECT_EQ(tree[2].ob_state, CROSSED);
}

TEST_F(Walk, ChangeOfOtherBitsRedrawsTheObjectAlone) {
    objc_draw(tree.data(), ROOT, 8, 0, 0, 0, 0);
    objc_change(tree.data(), 3, 0, 0, 0, 0, 0, NORMAL, 1); // clears DISABLED
    EXPECT_EQ(pixel(45, 55), GREEN);
    // Two neighbours are checked because the dither whitens every other pixel, so one of them
    // would be white if it were still drawn.
    EXPECT_EQ(pixel(46, 55), GREEN);
    objc_change(tree.data(), 2, 0, 25, 35, 5, 5, CROSSED, 1); // clipped to the given rectangle
    EXPECT_EQ(pixel(25, 35), WHITE);
    EXPECT_EQ(pixel(40, 40), RED) << "outside the clip";
}

TEST_F(Walk, CyclicTreesEndTheWalk) {
    // The last child normally points back to its parent. With this link the walk never gets there
    // and has to stop by itself, and the find must still return the right object.
    tree[3].ob_next = 2; // 2 -> 3 -> 2 -> ... never back to the parent
    objc_draw(tree.data(), ROOT, 8, 0, 0, 0, 0);
    EXPECT_EQ(objc_find(tree.data(), 0, 8, 30, 40), 2);
}
