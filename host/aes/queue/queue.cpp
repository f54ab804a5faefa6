// The accessory's message queue, its pending input, the mouse as last seen, the screen-update
// lock and the mouse form. Messages are merged as GEM merges them, so a burst of redraws or
// arrows never piles up.
#include "host/aes/queue/queue.h"

#include "host/core/baton.h"
#include "host/core/clock.h"
#include "host/core/rect.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <vector>

namespace host::aes {
namespace {

using Message = std::array<int16_t, 8>;

// What the queue remembers between calls sits in this one value, so queue_reset can replace it
// whole; a new field needs a default that suits a fresh start.
struct State {
    std::deque<Message> messages;
    std::deque<InputEvent> pending;
    MouseState mouse;
    int update_depth = 0;
    int16_t mouse_form = ARROW;
    int mouse_hidden = 0;
};

State& state() {
    static State s;
    return s;
}

bool is_scroll(int16_t type) {
    return type == WM_ARROWED || type == WM_VSLID || type == WM_HSLID;
}

// An unread message of the same kind for the same window takes the new one in.
bool merge(const Message& m) {
    for (Message& queued : state().messages) {
        if (queued[3] != m[3])
            continue;
        if (m[0] == WM_REDRAW && queued[0] == WM_REDRAW) {
            GRECT r =
                rect_union({queued[4], queued[5], queued[6], queued[7]}, {m[4], m[5], m[6], m[7]});
            queued[4] = r.g_x, queued[5] = r.g_y, queued[6] = r.g_w, queued[7] = r.g_h;
            return true;
        }
        if (is_scroll(m[0]) && is_scroll(queued[0])) {
            queued = m;
            return true;
        }
    }
    return false;
}

} // namespace

void msg_post(const int16_t msg[8]) {
    Message m;
    std::copy(msg, msg + 8, m.begin());
    if (!merge(m))
        state().messages.push_back(m);
}

void msg_post_redraw(int16_t handle, GRECT r) {
    // An empty rectangle must stop here, since merging would still stretch a queued redraw out to
    // its corner.
    if (r.g_w <= 0 || r.g_h <= 0)
        return;
    const int16_t m[8] = {WM_REDRAW, kAccessoryApId, 0, handle, r.g_x, r.g_y, r.g_w, r.g_h};
    msg_post(m);
}

bool msg_pending() {
    return !state().messages.empty();
}

bool msg_take(int16_t out[8]) {
    State& s = state();
    if (s.messages.empty())
        return false;
    std::copy(s.messages.front().begin(), s.messages.front().end(), out);
    s.messages.pop_front();
    return true;
}

void msg_drop_window(int16_t handle) {
    auto& q = state().messages;
    q.erase(std::remove_if(q.begin(), q.end(),
                           [handle](const Message& m) {
                               // Word 3 is compared as a window handle only for types from
                               // WM_REDRAW up to, but not including, AC_OPEN; other messages stay
                               // even if that word happens to match.
                               return m[0] >= WM_REDRAW && m[0] < AC_OPEN && m[3] == handle;
                           }),
            q.end());
}

std::optional<InputEvent> input_next(std::optional<uint64_t> deadline_ms) {
    State& s = state();
    // Pending events go first and are returned without waiting, even when the deadline has passed.
    if (!s.pending.empty()) {
        InputEvent ev = s.pending.front();
        s.pending.pop_front();
        mouse_note(ev);
        return ev;
    }
    baton::Wake wake = baton::wait(deadline_ms);
    if (wake.timed_out)
        return std::nullopt;
    mouse_note(wake.event);
    return wake.event;
}

// Goes to the front, so the last event put back is the first one read; input_defer adds at the end
// instead.
void input_unread(const InputEvent& ev) {
    state().pending.push_front(ev);
}

namespace {

constexpr int kClickSlop_px = 2; // how far the pointer may wander between the clicks

bool near(const InputEvent& a, const InputEvent& b) {
    return std::abs(a.x - b.x) <= kClickSlop_px && std::abs(a.y - b.y) <= kClickSlop_px;
}

} // namespace

int input_count_clicks(const InputEvent& press, int wanted) {
    // Set once for the whole count: a further click does not extend the time.
    const uint64_t deadline_ms = clock::now_ms() + kDoubleClick_ms;
    std::vector<InputEvent> kept; // releases and small moves on the way, for later
    int clicks = 1;
    while (clicks < wanted) {
        std::optional<InputEvent> ev = input_next(deadline_ms);
        if (!ev)
            break;
        // Distance is measured from the first press, so small drifts cannot add up. Counted
        // presses are consumed.
        if (ev->kind == InputKind::Press && near(*ev, press)) {
            ++clicks;
            continue;
        }
        // These are held aside until the loop ends; put back at once, input_next would return the
        // same event again and again.
        if (ev->kind == InputKind::Release || (ev->kind == InputKind::Move && near(*ev, press))) {
            kept.push_back(*ev);
            continue;
        }
        // A key, or a press or move too far away, ends the count and stays readable.
        input_unread(*ev);
        break;
    }
    // Backwards, because each goes to the front: with a release and a move kept and a key that
    // ended the count, the next reads give release, move, key.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        input_unread(*it);
    return clicks;
}
void input_defer(const InputEvent& ev) {
    state().pending.push_back(ev);
}
bool input_pending() {
    return !state().pending.empty();
}

MouseState mouse() {
    return state().mouse;
}

void mouse_note(const InputEvent& ev) {
    MouseState& m = state().mouse;
    switch (ev.kind) {
    case InputKind::Move:
        m.x = ev.x, m.y = ev.y;
        break;
    case InputKind::Press:
        m.x = ev.x, m.y = ev.y, m.left_down = true;
        break;
    case InputKind::Release:
        m.x = ev.x, m.y = ev.y, m.left_down = false;
        break;
    // Keys leave position and button as they were.
    case InputKind::Key:
        break;
    }
}

void update_begin() {
    ++state().update_depth;
}
void update_end() {
    // Held at zero, so a surplus end cannot cancel a later begin.
    state().update_depth = std::max(0, state().update_depth - 1);
}
int update_depth() {
    return state().update_depth;
}

void set_mouse_form(int16_t form) {
    state().mouse_form = form;
}
int16_t mouse_form() {
    return state().mouse_form;
}
void mouse_hide() {
    // Hides nest: after two of them it takes two shows to bring the count back to zero.
    ++state().mouse_hidden;
}
void mouse_show() {
    state().mouse_hidden = std::max(0, state().mouse_hidden - 1);
}
int mouse_hide_count() {
    return state().mouse_hidden;
}

void queue_reset() {
    state() = State{};
}

} // namespace host::aes
