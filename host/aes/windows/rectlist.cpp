// Rectangle lists. A piece that a higher window overlaps is replaced, in place, by what is
// left of it (top strip, left, right, bottom strip), so list order matches GEM's and an
// accessory that draws piece by piece sees the same sequence.
#include "host/aes/windows/rectlist.h"

#include "host/aes/windows/windows.h"
#include "host/core/rect.h"

namespace host::aes {

static void split_around(std::vector<GRECT>& pieces, GRECT cover) {
    std::vector<GRECT> kept;
    kept.reserve(pieces.size() + 3);
    for (GRECT piece : pieces) {
        RectPieces left = rect_subtract(piece, cover);
        kept.insert(kept.end(), left.piece.begin(), left.piece.begin() + left.count);
    }
    pieces.swap(kept);
}

void rectlist_rebuild() {
    for (int16_t h = 0; h <= kMaxWindow; ++h)
        if (Window* w = wm_window(h)) {
            w->pieces.clear();
            w->cursor = 0;
        }
    std::vector<Window*> order{wm_window(0)};
    for (int16_t h : wm_stack())
        order.push_back(wm_window(h));
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i]->pieces.push_back(order[i]->outer);
        for (std::size_t lower = 0; lower < i; ++lower)
            split_around(order[lower]->pieces, order[i]->outer);
    }
}

GRECT rectlist_next(Window& w) {
    GRECT clip = rect_intersect(w.work, kDesktop);
    while (w.cursor < w.pieces.size()) {
        GRECT r = rect_intersect(w.pieces[w.cursor++], clip);
        if (!rect_empty(r))
            return r;
    }
    return {0, 0, 0, 0};
}

GRECT rectlist_first(Window& w) {
    w.cursor = 0;
    return rectlist_next(w);
}

GRECT rectlist_visible_box(const Window& w, GRECT area) {
    GRECT clip = rect_intersect(area, kDesktop);
    GRECT box{0, 0, 0, 0};
    for (GRECT piece : w.pieces)
        box = rect_union(box, rect_intersect(piece, clip));
    return box;
}

} // namespace host::aes
