// The window manager's calls: wind_create ... wind_calc, the desktop, redraws of screen areas
// and the window list. Every change of the stack or of a window's rectangle rebuilds all
// rectangle lists before anything is drawn, and then repaints or asks for exactly the areas
// whose contents the change spoiled (more rather than less).
#include "host/aes/windows/windows.h"

#include "gem/aes.h"
#include "host/aes/queue/queue.h"
#include "host/aes/windows/frame.h"
#include "host/aes/windows/frame_draw.h"
#include "host/aes/windows/gestures.h"
#include "host/aes/windows/rectlist.h"
#include "host/aes/windows/wm_table.h"
#include "host/core/rect.h"
#include "host/vdi/screen.h"

#include <algorithm>
#include <cstring>

namespace host::aes {
namespace {

constexpr int kDesktopPattern = 4; // a 50 % dither
constexpr std::size_t kMaxTitleChars = 256;

GRECT make_rect(int16_t x, int16_t y, int16_t w, int16_t h) {
    return {x, y, w, h};
}

Window* open_window(int16_t handle) {
    Window* w = handle > 0 ? wm_window(handle) : nullptr;
    return w && w->open ? w : nullptr;
}

void put(int16_t* out, int16_t value) {
    if (out)
        *out = value;
}

void put_rect(GRECT r, int16_t* w1, int16_t* w2, int16_t* w3, int16_t* w4) {
    put(w1, r.g_x), put(w2, r.g_y), put(w3, r.g_w), put(w4, r.g_h);
}

// A WM_REDRAW for what shows of the window's work area within area.
void ask_redraw(int16_t handle, GRECT area) {
    const Window& w = *wm_window(handle);
    msg_post_redraw(handle, rectlist_visible_box(w, rect_intersect(area, w.work)));
}

void draw_frame(int16_t handle, GRECT area) {
    frame_draw_visible(*wm_window(handle), wm_is_top(handle), area);
}

// Frame and contents of the whole window, as a window newly on top needs them.
void redraw_whole(int16_t handle) {
    const Window& w = *wm_window(handle);
    draw_frame(handle, w.outer);
    ask_redraw(handle, w.work);
}

bool covered_by_higher(int16_t handle) {
    const auto& stack = wm_stack();
    auto it = std::find(stack.begin(), stack.end(), handle);
    const GRECT outer = wm_window(handle)->outer;
    return std::any_of(it + 1, stack.end(),
                       [outer](int16_t h) { return rect_meets(outer, wm_window(h)->outer); });
}

int16_t set_top(int16_t handle) {
    if (!open_window(handle))
        return 0;
    if (wm_is_top(handle))
        return 1;
    const int16_t old_top = wm_top();
    const bool covered = covered_by_higher(handle);
    wm_push_top(handle);
    rectlist_rebuild();
    draw_frame(old_top, wm_window(old_top)->outer);
    draw_frame(handle, wm_window(handle)->outer);
    if (covered)
        ask_redraw(handle, wm_window(handle)->work);
    return 1;
}

// Copies the top window's picture from old_outer to its new place, text layer included.
void blit_window(GRECT from, GRECT to) {
    vdi::SavedArea picture = vdi::save_area(from);
    const int dx = to.g_x - from.g_x, dy = to.g_y - from.g_y;
    picture.area = to;
    for (vdi::TextRun& run : picture.runs) {
        run.x = static_cast<int16_t>(run.x + dx);
        run.y = static_cast<int16_t>(run.y + dy);
    }
    ScreenClipKeeper keep_clip;
    vdi::set_clip(&kDesktop);
    vdi::restore_area(picture);
}

// A window made smaller with its top left corner kept: its new work area lies within the old
// one, so what shows of it stays as drawn.
bool is_pure_shrink(GRECT from, GRECT to) {
    return from.g_x == to.g_x && from.g_y == to.g_y && to.g_w <= from.g_w && to.g_h <= from.g_h;
}

// Repaints area for the desktop and the windows below handle; the windows above it are as
// they were.
void redraw_below(int16_t handle, GRECT area) {
    GRECT r = rect_intersect(area, kDesktop);
    if (rect_empty(r))
        return;
    desktop_draw(r);
    const auto& stack = wm_stack();
    for (auto it = std::find(stack.rbegin(), stack.rend(), handle) + 1; it != stack.rend(); ++it) {
        draw_frame(*it, r);
        ask_redraw(*it, r);
    }
}

// The shrunk window gets its frame drawn in the new place and no redraw of its own; the strips
// it gave up are repainted for what lies below.
void shrink_open_window(int16_t handle, GRECT from, GRECT to) {
    draw_frame(handle, to);
    RectPieces given_up = rect_subtract(from, to);
    for (int i = 0; i < given_up.count; ++i)
        redraw_below(handle, given_up.piece[i]);
}

// A top window that keeps its size and stays wholly on the desktop is blitted and needs no
// redraw of its own; only what it uncovers is repainted. A pure shrink redraws only the frame.
// Anything else repaints both places.
void move_open_window(int16_t handle, GRECT to) {
    Window& w = *wm_window(handle);
    const GRECT from = w.outer;
    const bool blit = wm_is_top(handle) && from.g_w == to.g_w && from.g_h == to.g_h &&
                      rect_inside(from, kDesktop) && rect_inside(to, kDesktop);
    w.prev = from;
    w.outer = to;
    w.work = frame_work_of(w.kind, to);
    rectlist_rebuild();
    if (is_pure_shrink(from, to)) {
        shrink_open_window(handle, from, to);
        return;
    }
    if (!blit) {
        windows_redraw_area(from);
        windows_redraw_area(to);
        return;
    }
    blit_window(from, to);
    RectPieces uncovered = rect_subtract(from, to);
    for (int i = 0; i < uncovered.count; ++i)
        windows_redraw_area(uncovered.piece[i]);
}

int16_t set_current(int16_t handle, GRECT to) {
    Window* w = handle > 0 ? wm_window(handle) : nullptr;
    if (!w)
        return 0;
    if (!w->open) {
        w->prev = w->outer;
        w->outer = to;
        return 1;
    }
    if (!rect_equal(w->outer, to))
        move_open_window(handle, to);
    return 1;
}

ScrollBar bar_of(const FrameLayout& f, int16_t field) {
    return field == WF_VSLIDE || field == WF_VSLSIZE ? f.vbar : f.hbar;
}

// Values are kept for every window; only the top window's bar shows them, and it is redrawn
// only when its elevator moved or changed length.
int16_t set_slider(int16_t handle, int16_t field, int16_t value) {
    Window* w = handle > 0 ? wm_window(handle) : nullptr;
    if (!w)
        return 0;
    const GRECT before = bar_of(frame_layout(*w), field).elevator;
    switch (field) {
    case WF_HSLIDE:
        w->hslide = std::clamp<int16_t>(value, 0, 1000);
        break;
    case WF_VSLIDE:
        w->vslide = std::clamp<int16_t>(value, 0, 1000);
        break;
    case WF_HSLSIZE:
        w->hslsize = std::clamp<int16_t>(value, -1, 1000);
        break;
    case WF_VSLSIZE:
        w->vslsize = std::clamp<int16_t>(value, -1, 1000);
        break;
    default:
        return 0;
    }
    const ScrollBar after = bar_of(frame_layout(*w), field);
    if (w->open && wm_is_top(handle) && !rect_equal(before, after.elevator))
        draw_frame(handle, after.bar);
    return 1;
}

void fill_desktop(GRECT r) {
    const int color = vdi::screen_planes() == 1 ? BLACK : BLUE;
    vdi::fill(r, kDesktopPattern, color);
}

} // namespace

void windows_reset() {
    wm_reset();
    gesture_reset();
    rectlist_rebuild();
}

void desktop_draw(GRECT area) {
    ScreenClipKeeper keep_clip;
    for (GRECT piece : wm_window(0)->pieces) {
        GRECT r = rect_intersect(rect_intersect(piece, area), kDesktop);
        if (rect_empty(r))
            continue;
        vdi::set_clip(&r);
        fill_desktop(r);
    }
}

void windows_redraw_area(GRECT area) {
    GRECT r = rect_intersect(area, kDesktop);
    if (rect_empty(r))
        return;
    desktop_draw(r);
    const auto& stack = wm_stack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        draw_frame(*it, r);
        ask_redraw(*it, r);
    }
}

bool windows_handle_press(const InputEvent& ev) {
    return gesture_press(ev);
}

std::optional<uint64_t> windows_repeat_due_ms() {
    return gesture_repeat_due_ms();
}

void windows_repeat() {
    gesture_repeat();
}

void windows_handle_release() {
    gesture_release();
}

int16_t windows_top() {
    return wm_top();
}

int16_t windows_find(int16_t x, int16_t y) {
    const auto& stack = wm_stack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (rect_contains(wm_window(*it)->outer, x, y))
            return *it;
    return 0;
}

bool windows_in_top_work(int16_t x, int16_t y) {
    const int16_t top = wm_top();
    return top != 0 && rect_contains(rect_intersect(wm_window(top)->work, kDesktop), x, y);
}

std::vector<WindowInfo> windows_list() {
    std::vector<WindowInfo> list;
    const auto& stack = wm_stack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const Window& w = *wm_window(*it);
        std::string title =
            w.name ? std::string(w.name, strnlen(w.name, kMaxTitleChars)) : std::string();
        list.push_back({*it, std::move(title), w.outer, w.work});
    }
    return list;
}

} // namespace host::aes

using namespace host::aes;

int16_t wind_create(int16_t kind, int16_t x, int16_t y, int16_t w, int16_t h) {
    const int16_t handle = wm_allocate();
    if (handle < 0)
        return -1;
    Window& win = *wm_window(handle);
    win.kind = kind;
    win.full = make_rect(x, y, w, h);
    return handle;
}

int16_t wind_open(int16_t handle, int16_t x, int16_t y, int16_t w, int16_t h) {
    Window* win = handle > 0 ? wm_window(handle) : nullptr;
    if (!win || win->open)
        return 0;
    const int16_t old_top = wm_top();
    win->prev = win->outer;
    win->outer = make_rect(x, y, w, h);
    win->work = frame_work_of(win->kind, win->outer);
    win->open = true;
    wm_push_top(handle);
    rectlist_rebuild();
    if (old_top)
        draw_frame(old_top, wm_window(old_top)->outer);
    redraw_whole(handle);
    return 1;
}

int16_t wind_close(int16_t handle) {
    Window* win = open_window(handle);
    if (!win)
        return 0;
    const bool was_top = wm_is_top(handle);
    const GRECT old = win->outer;
    wm_remove(handle);
    win->open = false;
    win->prev = old;
    win->outer = win->work = GRECT{0, 0, 0, 0};
    rectlist_rebuild();
    windows_redraw_area(old);
    if (was_top && wm_top())
        redraw_whole(wm_top());
    return 1;
}

int16_t wind_delete(int16_t handle) {
    Window* win = handle > 0 ? wm_window(handle) : nullptr;
    if (!win)
        return 0;
    if (win->open)
        wind_close(handle);
    wm_free(handle);
    msg_drop_window(handle);
    return 1;
}

int16_t wind_get(int16_t handle, int16_t field, int16_t* w1, int16_t* w2, int16_t* w3,
                 int16_t* w4) {
    if (field == WF_TOP) {
        put_rect({wm_top(), 0, 0, 0}, w1, w2, w3, w4);
        return 1;
    }
    Window* win = wm_window(handle);
    if (!win)
        return 0;
    switch (field) {
    case WF_WORKXYWH:
        put_rect(win->work, w1, w2, w3, w4);
        return 1;
    case WF_CURRXYWH:
        put_rect(win->outer, w1, w2, w3, w4);
        return 1;
    case WF_PREVXYWH:
        put_rect(win->prev, w1, w2, w3, w4);
        return 1;
    case WF_FULLXYWH:
        put_rect(win->full, w1, w2, w3, w4);
        return 1;
    case WF_FIRSTXYWH:
        put_rect(rectlist_first(*win), w1, w2, w3, w4);
        return 1;
    case WF_NEXTXYWH:
        put_rect(rectlist_next(*win), w1, w2, w3, w4);
        return 1;
    default:
        break;
    }
    if (handle == 0)
        return 0;
    switch (field) {
    case WF_HSLIDE:
        put(w1, win->hslide);
        return 1;
    case WF_VSLIDE:
        put(w1, win->vslide);
        return 1;
    case WF_HSLSIZE:
        put(w1, win->hslsize);
        return 1;
    case WF_VSLSIZE:
        put(w1, win->vslsize);
        return 1;
    default:
        return 0; // WF_KIND, WF_NAME, WF_INFO: PC GEM does not answer them either
    }
}

int16_t wind_set(int16_t handle, int16_t field, int16_t w1, int16_t w2, int16_t w3, int16_t w4) {
    switch (field) {
    case WF_TOP:
        return set_top(handle);
    case WF_CURRXYWH:
        return set_current(handle, make_rect(w1, w2, w3, w4));
    case WF_HSLIDE:
    case WF_VSLIDE:
    case WF_HSLSIZE:
    case WF_VSLSIZE:
        return set_slider(handle, field, w1);
    default:
        return 0;
    }
}

int16_t wind_set(int16_t handle, int16_t field, const char* text) {
    Window* win = handle > 0 ? wm_window(handle) : nullptr;
    if (!win || (field != WF_NAME && field != WF_INFO))
        return 0;
    (field == WF_NAME ? win->name : win->info) = text;
    if (win->open) {
        FrameLayout f = frame_layout(*win);
        draw_frame(handle, field == WF_NAME ? f.title : f.info);
    }
    return 1;
}

int16_t wind_calc(int16_t type, int16_t kind, int16_t x, int16_t y, int16_t w, int16_t h,
                  int16_t* ox, int16_t* oy, int16_t* ow, int16_t* oh) {
    if (type != WC_WORK && type != WC_BORDER)
        return 0;
    const GRECT in = make_rect(x, y, w, h);
    put_rect(type == WC_WORK ? frame_work_of(kind, in) : frame_outer_of(kind, in), ox, oy, ow, oh);
    return 1;
}
