// Frame geometry. A frame is built from boxes of kBoxW x kBoxH that overlap their neighbours
// by one pixel, so every element's outline is a single line shared with the next.
#include "host/aes/windows/frame.h"

#include "host/aes/windows/windows.h"
#include "host/core/rect.h"

#include <algorithm>

namespace host::aes {
namespace {

// A closer or fuller sits in the title bar, so either one brings the bar in even without NAME.
bool has_title(int16_t kind) {
    return kind & (NAME | CLOSER | FULLER);
}
bool has_info(int16_t kind) {
    return kind & INFO;
}
bool has_right_bar(int16_t kind) {
    // SIZER counts for both the right and the bottom bar, because the size box sits in the corner
    // where the two meet.
    return kind & (UPARROW | DNARROW | VSLIDE | SIZER);
}
bool has_bottom_bar(int16_t kind) {
    return kind & (LFARROW | RTARROW | HSLIDE | SIZER);
}

// The arithmetic runs in int; the casts are needed because braces refuse a narrowing conversion to
// GRECT's 16-bit fields.
GRECT make_rect(int x, int y, int w, int h) {
    return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w),
            static_cast<int16_t>(h)};
}

// The parts of a bar along one axis: offsets and lengths along the bar.
struct BarSpan {
    int back_at = 0, track_at = 0, track_len = 0, fwd_at = 0, elev_at = 0, elev_len = 0;
};

// Each arrow takes cell - 1 pixels from the track, as its last line is shared. With bar_len 100,
// cell 20 and both arrows, the track starts at 19 and is 62 long; the forward arrow starts at 80
// and ends exactly with the bar.
BarSpan bar_span(int bar_len, int cell, bool back, bool fwd, bool slider, int size, int pos) {
    BarSpan s;
    s.track_at = back ? cell - 1 : 0;
    s.track_len = bar_len - (back ? cell - 1 : 0) - (fwd ? cell - 1 : 0);
    s.fwd_at = s.track_at + s.track_len - 1;
    // Arrows that use up a short bar leave no track; the elevator then stays at zero length, and
    // the callers test the same condition before making its rectangles.
    if (slider && s.track_len > 0) {
        s.elev_len = frame_elevator_length(s.track_len, size, cell);
        s.elev_at = s.track_at + frame_elevator_offset(s.track_len, s.elev_len, pos);
    }
    return s;
}

ScrollBar vertical_bar(GRECT bar, const Window& w) {
    ScrollBar sb;
    sb.bar = bar;
    bool up = w.kind & UPARROW, down = w.kind & DNARROW, slider = w.kind & VSLIDE;
    BarSpan s = bar_span(bar.g_h, kBoxH, up, down, slider, w.vslsize, w.vslide);
    if (up)
        sb.arrow_back = make_rect(bar.g_x, bar.g_y, kBoxW, kBoxH);
    if (down)
        sb.arrow_fwd = make_rect(bar.g_x, bar.g_y + s.fwd_at, kBoxW, kBoxH);
    if (slider && s.track_len > 0) {
        sb.track = make_rect(bar.g_x, bar.g_y + s.track_at, kBoxW, s.track_len);
        sb.elevator = make_rect(bar.g_x, bar.g_y + s.elev_at, kBoxW, s.elev_len);
    }
    return sb;
}

ScrollBar horizontal_bar(GRECT bar, const Window& w) {
    ScrollBar sb;
    sb.bar = bar;
    bool left = w.kind & LFARROW, right = w.kind & RTARROW, slider = w.kind & HSLIDE;
    BarSpan s = bar_span(bar.g_w, kBoxW, left, right, slider, w.hslsize, w.hslide);
    if (left)
        sb.arrow_back = make_rect(bar.g_x, bar.g_y, kBoxW, kBoxH);
    if (right)
        sb.arrow_fwd = make_rect(bar.g_x + s.fwd_at, bar.g_y, kBoxW, kBoxH);
    if (slider && s.track_len > 0) {
        sb.track = make_rect(bar.g_x + s.track_at, bar.g_y, s.track_len, kBoxH);
        sb.elevator = make_rect(bar.g_x + s.elev_at, bar.g_y, s.elev_len, kBoxH);
    }
    return sb;
}

// The order decides who owns shared pixels: arrows win the line they share with the track, and the
// elevator must come before the track it lies in. What is left of the track pages backward before
// the elevator and forward after it.
FramePart bar_part_at(const ScrollBar& sb, bool vertical, int x, int y) {
    if (rect_contains(sb.arrow_back, x, y))
        return vertical ? FramePart::UpArrow : FramePart::LeftArrow;
    if (rect_contains(sb.arrow_fwd, x, y))
        return vertical ? FramePart::DownArrow : FramePart::RightArrow;
    if (rect_contains(sb.elevator, x, y))
        return vertical ? FramePart::VElevator : FramePart::HElevator;
    if (rect_contains(sb.track, x, y)) {
        if (vertical)
            return y < sb.elevator.g_y ? FramePart::PageUp : FramePart::PageDown;
        return x < sb.elevator.g_x ? FramePart::PageLeft : FramePart::PageRight;
    }
    return FramePart::None;
}

} // namespace

FrameBorders frame_borders(int16_t kind) {
    FrameBorders b{1, 1, 1, 1};
    // Title and info each add kBoxH - 1 to the single outline pixel, so with both the top border
    // is 2 * kBoxH - 1.
    b.top += (has_title(kind) ? kBoxH - 1 : 0) + (has_info(kind) ? kBoxH - 1 : 0);
    b.right += has_right_bar(kind) ? kBoxW - 1 : 0;
    b.bottom += has_bottom_bar(kind) ? kBoxH - 1 : 0;
    return b;
}

GRECT frame_work_of(int16_t kind, GRECT outer) {
    FrameBorders b = frame_borders(kind);
    return make_rect(outer.g_x + b.left, outer.g_y + b.top, outer.g_w - b.left - b.right,
                     outer.g_h - b.top - b.bottom);
}

// Exact inverse of frame_work_of for the same kind, since both take their borders from
// frame_borders.
GRECT frame_outer_of(int16_t kind, GRECT work) {
    FrameBorders b = frame_borders(kind);
    return make_rect(work.g_x - b.left, work.g_y - b.top, work.g_w + b.left + b.right,
                     work.g_h + b.top + b.bottom);
}

FrameLayout frame_layout(const Window& w) {
    FrameLayout f;
    const GRECT o = w.outer;
    const int16_t k = w.kind;
    f.outer = o;
    f.work = frame_work_of(k, o);
    int title_h = has_title(k) ? kBoxH - 1 : 0;
    int bars_top = o.g_y + frame_borders(k).top - 1; // the line above the work area
    if (has_title(k)) {
        f.title = make_rect(o.g_x, o.g_y, o.g_w, kBoxH);
        // The name box begins on the closer's last column and ends on the fuller's first, or at
        // the window's edge where that box is absent.
        int name_x = o.g_x + ((k & CLOSER) ? kBoxW - 1 : 0);
        int name_right = o.g_x + o.g_w - ((k & FULLER) ? kBoxW - 1 : 0);
        f.name = make_rect(name_x, o.g_y, name_right - name_x, kBoxH);
    }
    if (k & CLOSER)
        f.closer = make_rect(o.g_x, o.g_y, kBoxW, kBoxH);
    if (k & FULLER)
        f.fuller = make_rect(o.g_x + o.g_w - kBoxW, o.g_y, kBoxW, kBoxH);
    if (has_info(k))
        f.info = make_rect(o.g_x, o.g_y + title_h, o.g_w, kBoxH);
    // The bar's height is the work area's plus the line above and the line below it, so it meets
    // the title or info above and the size box beneath.
    if (has_right_bar(k))
        f.vbar =
            vertical_bar(make_rect(f.work.g_x + f.work.g_w, bars_top, kBoxW, f.work.g_h + 2), w);
    if (has_bottom_bar(k))
        f.hbar =
            horizontal_bar(make_rect(o.g_x, f.work.g_y + f.work.g_h, f.work.g_w + 2, kBoxH), w);
    // The corner exists whenever both bars do, even without SIZER; drawing and gestures check
    // SIZER themselves before treating it as a sizer.
    if (has_right_bar(k) && has_bottom_bar(k))
        f.size_box = make_rect(f.work.g_x + f.work.g_w, f.work.g_y + f.work.g_h, kBoxW, kBoxH);
    return f;
}

int frame_elevator_length(int track_px, int size, int min_px) {
    if (track_px <= 0)
        return 0;
    // A negative size asks for the minimum. Size 500 on a track of 62 gives 31, while a track of
    // 10 with a minimum of 20 gives 10, as the final min keeps the elevator inside the track.
    int len = size < 0 ? min_px : std::max(min_px, size * track_px / 1000);
    return std::min(len, track_px);
}

int frame_elevator_offset(int track_px, int elevator_px, int position) {
    // Position scales the free travel, not the whole track: track 62 and elevator 31 leave 31
    // pixels, so position 500 gives 15 and 1000 gives 31.
    return (track_px - elevator_px) * std::clamp(position, 0, 1000) / 1000;
}

int16_t frame_elevator_position(int track_px, int elevator_px, int offset_px) {
    // No free travel means nothing to divide by, hence the early 0. Otherwise division rounds
    // down, so a round trip can lose a little: position 500 gives offset 15 on a range of 31,
    // which reads back as 483.
    int range = track_px - elevator_px;
    if (range <= 0)
        return 0;
    return static_cast<int16_t>(std::clamp(offset_px, 0, range) * 1000 / range);
}

FramePart frame_part_at(const FrameLayout& f, int x, int y) {
    if (!rect_contains(f.outer, x, y))
        return FramePart::None;
    if (rect_contains(f.work, x, y))
        return FramePart::Work;
    // Closer and fuller lie within the title rectangle, so they must be tested before it.
    if (rect_contains(f.closer, x, y))
        return FramePart::Closer;
    if (rect_contains(f.fuller, x, y))
        return FramePart::Fuller;
    if (rect_contains(f.title, x, y))
        return FramePart::Title;
    if (rect_contains(f.info, x, y))
        return FramePart::Info;
    if (FramePart p = bar_part_at(f.vbar, true, x, y); p != FramePart::None)
        return p;
    if (FramePart p = bar_part_at(f.hbar, false, x, y); p != FramePart::None)
        return p;
    if (rect_contains(f.size_box, x, y))
        return FramePart::SizeBox;
    // Reached on plain outline pixels and on bar areas that have no arrow or track, such as a
    // right bar present only because of SIZER.
    return FramePart::Border;
}

} // namespace host::aes
