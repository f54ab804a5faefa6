// The geometry the accessory shares: x aligned to 16 pixels, rectangle intersection, minimum
// and maximum.

#include "support/geometry/geometry.h"

#include <gtest/gtest.h>

namespace {

// Tables of edge cases pin small integer helpers that keep no state. Alignment rounds up from a
// remainder of 4, not 8: 99 is 96 + 3 and falls to 96, while 100 rises to 112. Negative x counts
// from the multiple below, so -13 is -16 + 3 and gives -16.
TEST(AlignX, RoundsToMultiplesOf16ByBits2And3) {
    const int16_t cases[][2] = {{0, 0},   {3, 0},     {4, 16}, {15, 16},  {16, 16},
                                {99, 96}, {100, 112}, {-1, 0}, {-13, -16}};
    for (const auto& c : cases)
        EXPECT_EQ(acc_align_x(c[0]), c[1]) << c[0];
}

TEST(Intersect, GivesTheCommonPartAndWhetherItIsEmpty) {
    struct Case {
        GRECT a, b, expected;
        int16_t result;
    } cases[] = {
        {{0, 0, 100, 100}, {50, 60, 100, 100}, {50, 60, 50, 40}, 1},
        {{10, 10, 20, 20}, {0, 0, 100, 100}, {10, 10, 20, 20}, 1}, // b holds a
        {{0, 0, 10, 10}, {10, 0, 10, 10}, {10, 0, 0, 10}, 0},      // a shared edge only
        {{0, 0, 10, 10}, {0, 10, 10, 10}, {0, 10, 10, 0}, 0},
        {{0, 0, 10, 10}, {30, 40, 5, 5}, {30, 40, -20, -30}, 0}, // apart
    };
    for (Case& c : cases) {
        // The intersection overwrites its second argument, so a copy is passed.
        GRECT b = c.b;
        EXPECT_EQ(acc_intersect(&c.a, &b), c.result);
        EXPECT_EQ(b.g_x, c.expected.g_x);
        EXPECT_EQ(b.g_y, c.expected.g_y);
        // Sizes are not clamped: for the rectangles apart, right edge 10 minus left edge 30 leaves
        // -20.
        EXPECT_EQ(b.g_w, c.expected.g_w);
        EXPECT_EQ(b.g_h, c.expected.g_h);
    }
    EXPECT_EQ(acc_min(-3, 2), -3);
    EXPECT_EQ(acc_max(-3, 2), 2);
}

} // namespace
