#include "host/core/rect.h"

#include <gtest/gtest.h>

#include <vector>

namespace host {
namespace {

bool same(GRECT a, GRECT b) {
    return rect_equal(a, b);
}

// Only the first count entries belong to the result, so whatever the rest of the array holds is
// not compared.
std::vector<GRECT> pieces(const RectPieces& p) {
    return {p.piece.begin(), p.piece.begin() + p.count};
}

void expect_pieces(const std::vector<GRECT>& got, const std::vector<GRECT>& want) {
    // A size mismatch returns from this helper at once, so the loop cannot index past the end of
    // got.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(same(got[i], want[i])) << "piece " << i << ": " << got[i].g_x << ","
                                           << got[i].g_y << "," << got[i].g_w << "," << got[i].g_h;
}

// Every empty intersection is the same (0, 0, 0, 0), wherever the rectangles lie.
TEST(Rect, IntersectionOfRectanglesThatShareOnlyAnEdgeIsEmpty) {
    EXPECT_TRUE(same(rect_intersect({0, 0, 10, 10}, {10, 0, 10, 10}), {0, 0, 0, 0}));
    EXPECT_TRUE(same(rect_intersect({0, 0, 10, 10}, {0, 10, 10, 10}), {0, 0, 0, 0}));
    // Both axes overlap from 5 up to 10, which leaves 5 by 5.
    EXPECT_TRUE(same(rect_intersect({0, 0, 10, 10}, {5, 5, 10, 10}), {5, 5, 5, 5}));
    EXPECT_TRUE(same(rect_intersect({0, 0, 0, 10}, {0, 0, 10, 10}), {0, 0, 0, 0}));
    EXPECT_TRUE(same(rect_intersect({300, 200, 50, 50}, {400, 300, 9, 9}), {0, 0, 0, 0}));
}

struct UnionCase {
    const char* what;
    GRECT a, b, box;
};

// Each case is taken both ways round: the union does not care which comes first.
TEST(Rect, UnionIsTheBoundingBoxWithEmptyRectanglesLeftOut) {
    const std::vector<UnionCase> cases = {
        {"apart", {0, 0, 2, 2}, {8, 9, 2, 1}, {0, 0, 10, 10}},
        {"overlapping", {10, 20, 30, 40}, {50, 10, 10, 10}, {10, 10, 50, 50}},
        {"one inside the other", {0, 0, 100, 100}, {10, 10, 5, 5}, {0, 0, 100, 100}},
        {"touching edges", {0, 0, 10, 10}, {10, 0, 10, 10}, {0, 0, 20, 10}},
        {"negative places", {-20, -10, 5, 5}, {0, 0, 5, 5}, {-20, -10, 25, 15}},
        {"empty at the origin", {0, 0, 0, 0}, {5, 5, 2, 2}, {5, 5, 2, 2}},
        {"no width, far away", {5, 5, 2, 2}, {100, 100, 0, 7}, {5, 5, 2, 2}},
        {"no height", {300, 0, 10, 0}, {5, 5, 2, 2}, {5, 5, 2, 2}},
        {"negative size", {-50, -50, -3, 20}, {5, 5, 2, 2}, {5, 5, 2, 2}},
        {"both empty", {30, 40, 0, 5}, {7, 8, 5, -1}, {0, 0, 0, 0}},
        {"wider than 16 bits", {-30000, 0, 10, 10}, {30000, 5, 10, 10}, {-30000, 0, 32767, 15}},
        {"taller than 16 bits", {0, 32000, 1, 767}, {0, -100, 1, 1}, {0, -100, 1, 32767}},
    };
    for (const UnionCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (GRECT got : {rect_union(c.a, c.b), rect_union(c.b, c.a)})
            EXPECT_TRUE(same(got, c.box))
                << got.g_x << "," << got.g_y << "," << got.g_w << "," << got.g_h;
    }
}

TEST(Rect, ContainsCountsTheLastPixelInAndTheEdgeOut) {
    EXPECT_TRUE(rect_contains({10, 10, 5, 5}, 14, 14));
    EXPECT_FALSE(rect_contains({10, 10, 5, 5}, 15, 10));
    EXPECT_FALSE(rect_contains({10, 10, 5, 5}, 9, 12));
}

TEST(Rect, InsideWantsEveryEdgeWithin) {
    EXPECT_TRUE(rect_inside({0, 19, 640, 461}, {0, 19, 640, 461}));
    EXPECT_FALSE(rect_inside({0, 18, 10, 10}, {0, 19, 640, 461}));
    // 635 + 10 = 645 passes the right edge at 640.
    EXPECT_FALSE(rect_inside({635, 100, 10, 10}, {0, 19, 640, 461}));
}

struct SubtractCase {
    const char* what;
    GRECT hole;
    std::vector<GRECT> left;
};

// The piece is 100,100,100,100; what remains comes top, left, right, bottom.
TEST(Rect, SubtractLeavesStripsInGemOrder) {
    const GRECT piece{100, 100, 100, 100};
    const std::vector<SubtractCase> cases = {
        {"middle",
         {130, 140, 20, 10},
         {{100, 100, 100, 40}, {100, 140, 30, 10}, {150, 140, 50, 10}, {100, 150, 100, 50}}},
        {"top left corner", {50, 50, 100, 100}, {{150, 100, 50, 50}, {100, 150, 100, 50}}},
        {"bottom right corner", {150, 150, 100, 100}, {{100, 100, 100, 50}, {100, 150, 50, 50}}},
        {"band across", {0, 120, 400, 10}, {{100, 100, 100, 20}, {100, 130, 100, 70}}},
        {"column down", {120, 0, 10, 400}, {{100, 100, 20, 100}, {130, 100, 70, 100}}},
        {"whole", {90, 90, 200, 200}, {}},
        {"apart", {300, 300, 10, 10}, {{100, 100, 100, 100}}},
        {"touching edge", {200, 100, 10, 100}, {{100, 100, 100, 100}}},
    };
    for (const SubtractCase& c : cases) {
        SCOPED_TRACE(c.what);
        expect_pieces(pieces(rect_subtract(piece, c.hole)), c.left);
    }
}

} // namespace
} // namespace host
