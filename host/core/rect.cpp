// Rectangle algebra. Sums are taken in int, so rectangles near the edge of the 16-bit range
// never wrap.
#include "host/core/rect.h"

#include <algorithm>

namespace host {

// Compares rectangles by their edges, with the right and bottom ones exclusive, and turns the
// edges back into a corner and a size for the result. rect_intersect is the base: rect_meets tests
// its result for emptiness, and rect_subtract cuts around it. The functions work on copies and
// share no state, so they can be called in any order.
static int right_of(GRECT r) {
    return r.g_x + r.g_w;
}
static int bottom_of(GRECT r) {
    return r.g_y + r.g_h;
}

static GRECT make_rect(int x, int y, int w, int h) {
    return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w),
            static_cast<int16_t>(h)};
}

bool rect_empty(GRECT r) {
    return r.g_w <= 0 || r.g_h <= 0;
}

bool rect_contains(GRECT r, int x, int y) {
    return !rect_empty(r) && x >= r.g_x && x < right_of(r) && y >= r.g_y && y < bottom_of(r);
}

bool rect_equal(GRECT a, GRECT b) {
    return a.g_x == b.g_x && a.g_y == b.g_y && a.g_w == b.g_w && a.g_h == b.g_h;
}

GRECT rect_intersect(GRECT a, GRECT b) {
    int x = std::max<int>(a.g_x, b.g_x);
    int y = std::max<int>(a.g_y, b.g_y);
    int right = std::min(right_of(a), right_of(b));
    int bottom = std::min(bottom_of(a), bottom_of(b));
    // Rectangles that only touch do not meet: x 0 with width 10 against x 10 gives right = x = 10.
    if (rect_empty(a) || rect_empty(b) || right <= x || bottom <= y)
        return {0, 0, 0, 0};
    return make_rect(x, y, right - x, bottom - y);
}

bool rect_meets(GRECT a, GRECT b) {
    return !rect_empty(rect_intersect(a, b));
}

bool rect_inside(GRECT inner, GRECT outer) {
    // An empty inner passes wherever it lies, even where the edge tests below would reject it.
    if (rect_empty(inner))
        return true;
    return inner.g_x >= outer.g_x && inner.g_y >= outer.g_y && right_of(inner) <= right_of(outer) &&
           bottom_of(inner) <= bottom_of(outer);
}

GRECT rect_union(GRECT a, GRECT b) {
    if (rect_empty(a))
        return rect_empty(b) ? GRECT{0, 0, 0, 0} : b;
    if (rect_empty(b))
        return a;
    int x = std::min<int>(a.g_x, b.g_x);
    int y = std::min<int>(a.g_y, b.g_y);
    int w = std::max(right_of(a), right_of(b)) - x;
    int h = std::max(bottom_of(a), bottom_of(b)) - y;
    return make_rect(x, y, std::min(w, INT16_MAX), std::min(h, INT16_MAX));
}

GRECT rect_shrink(GRECT r, int by_px) {
    // The size loses by_px on both sides: 10 by 10 shrunk by 3 is 4 by 4, and by 5 it is empty.
    return make_rect(r.g_x + by_px, r.g_y + by_px, r.g_w - 2 * by_px, r.g_h - 2 * by_px);
}

RectPieces rect_subtract(GRECT piece, GRECT hole) {
    RectPieces out;
    GRECT overlap = rect_intersect(piece, hole);
    if (rect_empty(overlap)) {
        if (!rect_empty(piece))
            out.piece[out.count++] = piece;
        return out;
    }
    auto add = [&out](int x, int y, int w, int h) {
        if (w > 0 && h > 0)
            out.piece[out.count++] = make_rect(x, y, w, h);
    };
    add(piece.g_x, piece.g_y, piece.g_w, overlap.g_y - piece.g_y);
    add(piece.g_x, overlap.g_y, overlap.g_x - piece.g_x, overlap.g_h);
    add(right_of(overlap), overlap.g_y, right_of(piece) - right_of(overlap), overlap.g_h);
    add(piece.g_x, bottom_of(overlap), piece.g_w, bottom_of(piece) - bottom_of(overlap));
    return out;
}

int16_t rect_centre_x(GRECT r) {
    return static_cast<int16_t>(r.g_x + r.g_w / 2);
}

int16_t rect_centre_y(GRECT r) {
    return static_cast<int16_t>(r.g_y + r.g_h / 2);
}

} // namespace host
