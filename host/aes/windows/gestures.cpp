// Press gestures on window frames. Each gesture reads input until the button goes up; when
// the input ends (the program is ending) a gesture is dropped without a message. Outlines
// are drawn with XOR, so drawing one twice leaves the screen as it was.
#include "host/aes/windows/gestures.h"

#include "host/aes/queue/queue.h"
#include "host/aes/windows/frame.h"
#include "host/aes/windows/frame_draw.h"
#include "host/aes/windows/windows.h"
#include "host/aes/windows/wm_table.h"
#include "host/core/clock.h"
#include "host/core/rect.h"
#include "host/vdi/screen.h"

#include <algorithm>
#include <optional>

namespace host::aes {
namespace {

// The arrow or track of the top window held down since its first WM_ARROWED.
struct Hold {
    int16_t handle = 0;
    FramePart part = FramePart::None;
    int16_t code = 0;
    uint64_t due_ms = 0;
};
std::optional<Hold> hold;

void post(int16_t type, int16_t handle, GRECT words = {0, 0, 0, 0}) {
    const int16_t msg[8] = {type,      kScreenManagerId, 0,         handle,
                            words.g_x, words.g_y,        words.g_w, words.g_h};
    msg_post(msg);
}

// The next pointer event of the gesture (keys are ignored while the button is held).
std::optional<InputEvent> next_pointer_event() {
    while (std::optional<InputEvent> ev = input_next(std::nullopt))
        if (ev->kind != InputKind::Key)
            return ev;
    return std::nullopt;
}

void wait_release() {
    while (std::optional<InputEvent> ev = next_pointer_event())
        if (ev->kind == InputKind::Release)
            return;
}

// A closer or fuller: shown pressed while the pointer is on it; true when released on it.
bool track_box(GRECT box) {
    bool inside = true;
    frame_invert_box(box);
    while (std::optional<InputEvent> ev = next_pointer_event()) {
        const bool now = rect_contains(box, ev->x, ev->y);
        if (now != inside) {
            frame_invert_box(box);
            inside = now;
        }
        if (ev->kind == InputKind::Release) {
            if (inside)
                frame_invert_box(box);
            return inside;
        }
    }
    if (inside)
        frame_invert_box(box);
    return false;
}

// A dotted outline that follows the pointer; returns where it was at the release. The work
// area of a window being sized gets an outline of its own inside (inner_kind, -1 for none).
template <typename Place>
std::optional<GRECT> drag_outline(GRECT start, Place place, int inner_kind = -1) {
    auto toggle = [inner_kind](GRECT r) {
        vdi::xor_frame_dotted(r);
        if (inner_kind >= 0)
            vdi::xor_frame_dotted(frame_work_of(static_cast<int16_t>(inner_kind), r));
    };
    ScreenClipKeeper keep_clip;
    vdi::set_clip(nullptr);
    GRECT shown = start;
    toggle(shown);
    while (std::optional<InputEvent> ev = next_pointer_event()) {
        const GRECT next = place(ev->x, ev->y);
        if (!rect_equal(next, shown)) {
            toggle(shown);
            toggle(next);
            shown = next;
        }
        if (ev->kind == InputKind::Release) {
            toggle(shown);
            return shown;
        }
    }
    toggle(shown);
    return std::nullopt;
}

// The mover: the outline keeps off the menu bar and the screen's left edge.
void drag_window(int16_t handle, GRECT outer, const InputEvent& press) {
    const int grab_x = press.x - outer.g_x, grab_y = press.y - outer.g_y;
    auto place = [&](int x, int y) {
        GRECT r = outer;
        r.g_x = static_cast<int16_t>(std::max(0, x - grab_x));
        r.g_y = static_cast<int16_t>(std::max<int>(kDesktop.g_y, y - grab_y));
        return r;
    };
    if (std::optional<GRECT> end = drag_outline(outer, place))
        post(WM_MOVED, handle, *end);
}

// An elevator dragged along its track; its position is reported even when it did not move.
void drag_elevator(int16_t handle, const ScrollBar& sb, bool vertical, const InputEvent& press) {
    const int track_at = vertical ? sb.track.g_y : sb.track.g_x;
    const int track_len = vertical ? sb.track.g_h : sb.track.g_w;
    const int elev_len = vertical ? sb.elevator.g_h : sb.elevator.g_w;
    const int grab = vertical ? press.y - sb.elevator.g_y : press.x - sb.elevator.g_x;
    int offset = (vertical ? sb.elevator.g_y : sb.elevator.g_x) - track_at;
    auto place = [&](int x, int y) {
        offset = std::clamp((vertical ? y : x) - grab - track_at, 0, track_len - elev_len);
        GRECT r = sb.elevator;
        (vertical ? r.g_y : r.g_x) = static_cast<int16_t>(track_at + offset);
        return r;
    };
    if (drag_outline(sb.elevator, place)) {
        const int16_t position = frame_elevator_position(track_len, elev_len, offset);
        post(vertical ? WM_VSLID : WM_HSLID, handle, {position, 0, 0, 0});
    }
}

// The size box: the top left corner stays, the size follows the pointer down to seven
// boxes either way.
void drag_size(int16_t handle, const Window& w, const InputEvent& press) {
    constexpr int kMinW = 7 * kBoxW, kMinH = 7 * kBoxH;
    auto place = [&](int x, int y) {
        GRECT r = w.outer;
        r.g_w = static_cast<int16_t>(std::max(kMinW, w.outer.g_w + x - press.x));
        r.g_h = static_cast<int16_t>(std::max(kMinH, w.outer.g_h + y - press.y));
        return r;
    };
    if (std::optional<GRECT> end = drag_outline(w.outer, place, w.kind))
        post(WM_SIZED, handle, *end);
}

// The WM_ARROWED code of an arrow or a track; -1 for the other parts.
int16_t arrow_code(FramePart part) {
    switch (part) {
    case FramePart::UpArrow:
        return WA_UPLINE;
    case FramePart::DownArrow:
        return WA_DNLINE;
    case FramePart::LeftArrow:
        return WA_LFLINE;
    case FramePart::RightArrow:
        return WA_RTLINE;
    case FramePart::PageUp:
        return WA_UPPAGE;
    case FramePart::PageDown:
        return WA_DNPAGE;
    case FramePart::PageLeft:
        return WA_LFPAGE;
    case FramePart::PageRight:
        return WA_RTPAGE;
    default:
        return -1;
    }
}

// The first WM_ARROWED goes at once; the repeats come from the wait for events, so that the
// owner scrolls between them.
void arrow(int16_t handle, FramePart part, int16_t code) {
    post(WM_ARROWED, handle, {code, 0, 0, 0});
    hold = Hold{handle, part, code, clock::now_ms() + kRepeatDelay_ms};
}

// The part of the top window's frame under the pointer; None when handle is no longer on top.
FramePart part_under_pointer(int16_t handle) {
    const Window* w = wm_window(handle);
    if (!w || !w->open || !wm_is_top(handle))
        return FramePart::None;
    const MouseState m = mouse();
    return frame_part_at(frame_layout(*w), m.x, m.y);
}

// A press on the top window's frame.
void press_frame(int16_t handle, const InputEvent& ev) {
    const Window& w = *wm_window(handle);
    const FrameLayout f = frame_layout(w);
    const FramePart part = frame_part_at(f, ev.x, ev.y);
    if (const int16_t code = arrow_code(part); code >= 0) {
        arrow(handle, part, code);
        return;
    }
    switch (part) {
    case FramePart::Closer:
        if (track_box(f.closer))
            post(WM_CLOSED, handle, w.outer);
        break;
    case FramePart::Fuller:
        if (track_box(f.fuller))
            post(WM_FULLED, handle, w.outer);
        break;
    case FramePart::Title:
        if (w.kind & MOVER)
            drag_window(handle, w.outer, ev);
        else
            wait_release();
        break;
    case FramePart::VElevator:
        drag_elevator(handle, f.vbar, true, ev);
        break;
    case FramePart::HElevator:
        drag_elevator(handle, f.hbar, false, ev);
        break;
    case FramePart::SizeBox:
        if (w.kind & SIZER)
            drag_size(handle, w, ev);
        else
            wait_release();
        break;
    default:
        wait_release();
        break;
    }
}

} // namespace

bool gesture_press(const InputEvent& ev) {
    if (ev.kind != InputKind::Press)
        return false;
    hold.reset(); // a new press starts over, wherever it is
    if (ev.y < kDesktop.g_y)
        return false;
    const int16_t handle = windows_find(ev.x, ev.y);
    if (handle == 0 || windows_in_top_work(ev.x, ev.y))
        return false;
    if (!wm_is_top(handle)) {
        post(WM_TOPPED, handle);
        wait_release();
        return true;
    }
    press_frame(handle, ev);
    return true;
}

std::optional<uint64_t> gesture_repeat_due_ms() {
    return hold ? std::optional<uint64_t>(hold->due_ms) : std::nullopt;
}

// While the pointer is off the part (or a track's elevator has come under it) the hold only
// waits; GEM's screen manager likewise acts on what is under the pointer at each repeat.
void gesture_repeat() {
    if (!hold || clock::now_ms() < hold->due_ms)
        return;
    if (!mouse().left_down) {
        hold.reset();
        return;
    }
    if (part_under_pointer(hold->handle) == hold->part)
        post(WM_ARROWED, hold->handle, {hold->code, 0, 0, 0});
    hold->due_ms = clock::now_ms() + kRepeatStep_ms;
}

void gesture_release() {
    hold.reset();
}

void gesture_reset() {
    hold.reset();
}

} // namespace host::aes
