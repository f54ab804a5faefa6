// Rectangle algebra for the host: intersection, bounding box, containment and the
// subtraction that breaks a rectangle-list piece around a higher window. A rectangle with a
// width or height of 0 or less is empty and meets nothing.
#pragma once

#include "gem/gem.h"

#include <array>

namespace host {

bool rect_empty(GRECT r);
bool rect_contains(GRECT r, int x, int y);
bool rect_equal(GRECT a, GRECT b);
// The common part; empty (0, 0, 0, 0) when they do not meet.
GRECT rect_intersect(GRECT a, GRECT b);
bool rect_meets(GRECT a, GRECT b);
bool rect_inside(GRECT inner, GRECT outer); // inner lies wholly in outer (an empty inner too)
// The bounding box of both; an empty one counts as absent, and two empty ones give
// (0, 0, 0, 0). A box too wide or tall for 16 bits is limited to 32767.
GRECT rect_union(GRECT a, GRECT b);
GRECT rect_shrink(GRECT r, int by_px); // every side moved inwards
// The middle of r, where a click on it aims.
int16_t rect_centre_x(GRECT r);
int16_t rect_centre_y(GRECT r);

// What is left of piece once hole is taken away, in the order GEM's rectangle lists use: the
// strip above hole (piece width), left and right of it (hole height), below it (piece width).
// Returns how many pieces were written; piece itself (1) when they do not overlap.
struct RectPieces {
    std::array<GRECT, 4> piece{};
    int count = 0;
};
RectPieces rect_subtract(GRECT piece, GRECT hole);

} // namespace host
