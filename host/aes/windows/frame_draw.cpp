// Frame drawing. Every element is a white box with a black outline; the glyphs are drawn
// by hand (the system font has no GEM frame characters), so they leave no text behind in
// the screen's text layer, only the name and the info line do.
#include "host/aes/windows/frame_draw.h"

#include "host/aes/windows/frame.h"
#include "host/aes/windows/windows.h"
#include "host/core/rect.h"
#include "host/vdi/screen.h"

#include <algorithm>
#include <cstring>

namespace host::aes {
namespace {

constexpr std::size_t kMaxTitleChars = 256; // a title without its NUL is truncated here
constexpr int kTrackPattern = 4;            // the grey dither of a scroll track

enum class Direction : uint8_t { Up, Down, Left, Right };

void draw_box(GRECT r) {
    vdi::fill(r, 0, WHITE);
    vdi::frame(r, BLACK);
}

int centre_x(GRECT r) {
    return r.g_x + r.g_w / 2;
}
int centre_y(GRECT r) {
    return r.g_y + r.g_h / 2;
}

// A filled arrow head of five rows and a three-pixel stem behind it.
void draw_arrow(GRECT box, Direction d) {
    const int cx = centre_x(box), cy = centre_y(box);
    for (int i = 0; i < 5; ++i) {
        switch (d) {
        case Direction::Up:
            vdi::hline(cx - i, cx + i, cy - 4 + i, BLACK);
            break;
        case Direction::Down:
            vdi::hline(cx - i, cx + i, cy + 4 - i, BLACK);
            break;
        case Direction::Left:
            vdi::vline(cx - 4 + i, cy - i, cy + i, BLACK);
            break;
        case Direction::Right:
            vdi::vline(cx + 4 - i, cy - i, cy + i, BLACK);
            break;
        }
    }
    switch (d) {
    case Direction::Up:
        vdi::fill({int16_t(cx - 1), int16_t(cy + 1), 3, 4}, 7, BLACK);
        break;
    case Direction::Down:
        vdi::fill({int16_t(cx - 1), int16_t(cy - 4), 3, 4}, 7, BLACK);
        break;
    case Direction::Left:
        vdi::fill({int16_t(cx + 1), int16_t(cy - 1), 4, 3}, 7, BLACK);
        break;
    case Direction::Right:
        vdi::fill({int16_t(cx - 4), int16_t(cy - 1), 4, 3}, 7, BLACK);
        break;
    }
}

GRECT centred_square(GRECT box, int side) {
    return {int16_t(centre_x(box) - side / 2), int16_t(centre_y(box) - side / 2), int16_t(side),
            int16_t(side)};
}

void draw_closer(GRECT box) {
    draw_box(box);
    vdi::frame(centred_square(box, 9), BLACK);
}

void draw_fuller(GRECT box) {
    draw_box(box);
    GRECT outer = centred_square(box, 9);
    vdi::frame(outer, BLACK);
    vdi::fill({outer.g_x, outer.g_y, 5, 5}, 7, BLACK);
}

// Two overlapping squares: the window and the size it is dragged to.
void draw_sizer(GRECT box) {
    draw_box(box);
    const GRECT outer = centred_square(box, 11);
    vdi::frame(outer, BLACK);
    vdi::frame({outer.g_x, outer.g_y, 7, 7}, BLACK);
}

enum class Align : uint8_t { Left, Centre };

// As much of s as fits in the bar r, one pixel below its top edge.
void draw_bar_text(GRECT r, const char* s, Align align, bool replace) {
    if (!s)
        return;
    constexpr int kMarginPx = 4;
    const int fits = (r.g_w - kMarginPx) / kCharW;
    const int len = std::min(static_cast<int>(strnlen(s, kMaxTitleChars)), fits);
    if (len <= 0)
        return;
    const int x = align == Align::Centre ? r.g_x + (r.g_w - len * kCharW) / 2 : r.g_x + kMarginPx;
    vdi::text(x, r.g_y + (kBoxH - kCharH) / 2, s, len, vdi::Font::System, BLACK, replace);
}

// The active title bar is striped around the name; the name's cells stay white.
void draw_stripes(GRECT name) {
    for (int y = name.g_y + 3; y < name.g_y + name.g_h - 3; y += 2)
        vdi::hline(name.g_x + 2, name.g_x + name.g_w - 3, y, BLACK);
}

void draw_title(const FrameLayout& f, const Window& w, bool top) {
    draw_box(f.title);
    if (!top) {
        draw_bar_text(f.title, w.name, Align::Centre, false);
        return;
    }
    draw_stripes(f.name);
    if (!rect_empty(f.closer))
        draw_closer(f.closer);
    if (!rect_empty(f.fuller))
        draw_fuller(f.fuller);
    draw_bar_text(f.name, w.name, Align::Centre, true);
}

void draw_info(const FrameLayout& f, const Window& w) {
    draw_box(f.info);
    draw_bar_text(f.info, w.info, Align::Left, false);
}

void draw_scroll_bar(const ScrollBar& sb, bool vertical, bool top) {
    draw_box(sb.bar);
    if (!top)
        return;
    if (!rect_empty(sb.track))
        vdi::fill(rect_shrink(sb.track, 1), kTrackPattern, BLACK);
    if (!rect_empty(sb.elevator))
        draw_box(sb.elevator);
    if (!rect_empty(sb.arrow_back)) {
        draw_box(sb.arrow_back);
        draw_arrow(sb.arrow_back, vertical ? Direction::Up : Direction::Left);
    }
    if (!rect_empty(sb.arrow_fwd)) {
        draw_box(sb.arrow_fwd);
        draw_arrow(sb.arrow_fwd, vertical ? Direction::Down : Direction::Right);
    }
}

void draw_frame(const Window& w, bool top) {
    FrameLayout f = frame_layout(w);
    if (!rect_empty(f.title))
        draw_title(f, w, top);
    if (!rect_empty(f.info))
        draw_info(f, w);
    if (!rect_empty(f.vbar.bar))
        draw_scroll_bar(f.vbar, true, top);
    if (!rect_empty(f.hbar.bar))
        draw_scroll_bar(f.hbar, false, top);
    if (!rect_empty(f.size_box)) {
        if (top && (w.kind & SIZER))
            draw_sizer(f.size_box);
        else
            draw_box(f.size_box);
    }
    vdi::frame(f.outer, BLACK);
}

} // namespace

void frame_draw_visible(const Window& w, bool top, GRECT area) {
    GRECT clip_area = rect_intersect(area, kDesktop);
    if (rect_empty(clip_area))
        return;
    ScreenClipKeeper keep_clip;
    for (GRECT piece : w.pieces) {
        GRECT r = rect_intersect(piece, clip_area);
        if (rect_empty(r))
            continue;
        vdi::set_clip(&r);
        draw_frame(w, top);
    }
}

void frame_invert_box(GRECT box) {
    ScreenClipKeeper keep_clip;
    vdi::set_clip(&kDesktop);
    vdi::xor_rect(rect_shrink(box, 1));
}

} // namespace host::aes
