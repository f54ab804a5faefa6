// evnt_multi and evnt_timer. Keys and a click in the top window's work area are collected as
// input is routed, then reported together with a queued message, a mouse rectangle and the
// timer; several bits can come back from one call, as in GEM.
#include "host/aes/events/events.h"

#include "gem/aes.h"
#include "host/aes/events/application.h"
#include "host/aes/menus/menus.h"
#include "host/aes/queue/modal.h"
#include "host/aes/queue/queue.h"
#include "host/aes/windows/windows.h"
#include "host/core/baton.h"
#include "host/core/clock.h"
#include "host/core/session.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

namespace host::aes {
namespace {

struct Click {
    int16_t x, y, clicks;
};

// Invariant: keys holds at most kKeyBufferSize keys; click is set only between the routing of
// a press and the return of the evnt_multi that reports it.
struct EventsState {
    bool idle = false;
    bool ac_close_delivered = false;
    bool ended = false;
    std::deque<uint16_t> keys;
    std::optional<Click> click;
};
EventsState state;

struct MouseRect {
    int16_t leave, x, y, w, h;
};

struct Request {
    int16_t flags, bclicks, bmask, bstate;
    MouseRect m1, m2;
    std::optional<uint64_t> deadline_ms;
};

struct Report {
    int16_t* msg;
    int16_t* key;
    int16_t* clicks;
};

bool wants(const Request& req, int16_t flag) {
    return (req.flags & flag) != 0;
}

// GEM's button condition, for a left press: the masked buttons equal the wanted state, or
// differ from it when the high byte of bclicks asks to leave the state.
bool press_matches(const Request& req) {
    constexpr int16_t kLeftDown = 1;
    bool same = (req.bmask & (req.bstate ^ kLeftDown)) == 0;
    bool leave = (req.bclicks >> 8) != 0;
    return same != leave;
}

bool rect_holds(const MouseRect& r, MouseState m) {
    bool inside = m.x >= r.x && m.x < r.x + r.w && m.y >= r.y && m.y < r.y + r.h;
    return inside != (r.leave != 0);
}

void route_press(const InputEvent& ev, const Request& req) {
    if (menus_handle_input(ev) || windows_handle_press(ev))
        return;
    // Clicks on the desktop belong to the desktop program, and a click the accessory is not
    // waiting for is gone, as in GEM.
    if (windows_top() == 0 || !windows_in_top_work(ev.x, ev.y))
        return;
    if (!wants(req, MU_BUTTON) || !press_matches(req))
        return;
    // Asked for a double click, GEM waits the double-click time and reports the clicks it
    // counted; asked for one, it reports the press at once.
    const int wanted = req.bclicks & 0xFF;
    const int clicks = wanted >= 2 ? input_count_clicks(ev, wanted) : 1;
    state.click = Click{ev.x, ev.y, static_cast<int16_t>(clicks)};
}

void route(const InputEvent& ev, const Request& req) {
    switch (ev.kind) {
    case InputKind::Move:
        // GEM's screen manager watches the bar only while the button is up: a held arrow
        // dragged up to it drops no menu.
        if (!windows_repeat_due_ms())
            menus_handle_input(ev);
        break;
    case InputKind::Press:
        route_press(ev, req);
        break;
    case InputKind::Release: // no event for a one-click wait, but the end of a held arrow
        windows_handle_release();
        break;
    case InputKind::Key:
        // Keys belong to the owner of the top window; with none of ours open they are the
        // desktop's.
        if (windows_top() != 0 && static_cast<int>(state.keys.size()) < kKeyBufferSize)
            state.keys.push_back(ev.key);
        break;
    }
}

void post_quit_if_due() {
    if (!session::quit_requested() || session::ac_close_sent() || modal_open())
        return;
    const int16_t msg[8] = {AC_CLOSE, kScreenManagerId, 0, kFirstMenuId, 0, 0, 0, 0};
    msg_post(msg);
    session::mark_ac_close_sent();
}

int16_t take_message(int16_t* msg) {
    if (!msg_take(msg))
        return 0;
    if (msg[0] == AC_CLOSE && session::ac_close_sent())
        state.ac_close_delivered = true;
    return MU_MESAG;
}

// Everything that holds now, without waiting: the quick check of GEM's evnt_multi.
int16_t ready_now(const Request& req, const Report& out) {
    int16_t events = 0;
    if (wants(req, MU_MESAG) && msg_pending())
        events |= take_message(out.msg);
    if (wants(req, MU_KEYBD) && !state.keys.empty()) {
        *out.key = static_cast<int16_t>(state.keys.front());
        state.keys.pop_front();
        events |= MU_KEYBD;
    }
    if (wants(req, MU_BUTTON) && state.click)
        events |= MU_BUTTON;
    if (wants(req, MU_M1) && rect_holds(req.m1, mouse()))
        events |= MU_M1;
    if (wants(req, MU_M2) && rect_holds(req.m2, mouse()))
        events |= MU_M2;
    return events;
}

bool timer_due(const Request& req) {
    return req.deadline_ms && host::clock::now_ms() >= *req.deadline_ms;
}

std::optional<uint64_t> earliest(std::optional<uint64_t> a, std::optional<uint64_t> b) {
    if (!a)
        return b;
    if (!b)
        return a;
    return std::min(*a, *b);
}

uint32_t timer_ms(uint16_t tlc, uint16_t thc) {
    return (uint32_t{thc} << 16) | tlc;
}

// The accessory has answered AC_CLOSE and asks for more: the host ends the program here.
[[noreturn]] void park() {
    state.ended = true;
    for (;;)
        host::baton::wait(std::nullopt);
}

int16_t wait_for_events(const Request& req, const Report& out) {
    bool host_had_turn = false;
    for (;;) {
        post_quit_if_due();
        if (int16_t events = ready_now(req, out))
            return events | (timer_due(req) ? MU_TIMER : 0);
        // A due timer is reported only after queued input is routed and the host has had a
        // turn, so that a loop polling with a zero timer still sees new keys and clicks.
        if (timer_due(req) && host_had_turn && !input_pending())
            return MU_TIMER;
        state.idle = !input_pending();
        host_had_turn = host_had_turn || state.idle;
        const std::optional<uint64_t> wake_ms = earliest(req.deadline_ms, windows_repeat_due_ms());
        std::optional<InputEvent> ev = input_next(wake_ms);
        state.idle = false;
        if (ev)
            route(*ev, req);
        else
            windows_repeat();
    }
}

} // namespace

void events_reset() {
    state = EventsState{};
}
bool events_idle() {
    return state.idle;
}
bool events_ended() {
    return state.ended;
}

} // namespace host::aes

int16_t evnt_multi(int16_t flags, int16_t bclicks, int16_t bmask, int16_t bstate, int16_t m1flags,
                   int16_t m1x, int16_t m1y, int16_t m1w, int16_t m1h, int16_t m2flags, int16_t m2x,
                   int16_t m2y, int16_t m2w, int16_t m2h, int16_t* msg, uint16_t tlc, uint16_t thc,
                   int16_t* mx, int16_t* my, int16_t* mbutton, int16_t* kstate, int16_t* key,
                   int16_t* clicks) {
    using namespace host::aes;
    if (state.ac_close_delivered)
        park();
    Request req{flags,
                bclicks,
                bmask,
                bstate,
                {m1flags, m1x, m1y, m1w, m1h},
                {m2flags, m2x, m2y, m2w, m2h},
                std::nullopt};
    if (flags & MU_TIMER)
        req.deadline_ms = host::clock::now_ms() + timer_ms(tlc, thc);
    *key = 0;
    *clicks = 0;
    int16_t events = wait_for_events(req, Report{msg, key, clicks});
    MouseState m = mouse();
    *mx = m.x;
    *my = m.y;
    if (events & MU_BUTTON) {
        *mx = state.click->x;
        *my = state.click->y;
        *clicks = state.click->clicks;
        state.click.reset();
    }
    *mbutton = m.left_down ? 1 : 0;
    *kstate = 0;
    return events;
}

int16_t evnt_timer(uint16_t tlc, uint16_t thc) {
    using namespace host::aes;
    const uint64_t deadline = host::clock::now_ms() + timer_ms(tlc, thc);
    // GEM's screen manager would handle input meanwhile; here it waits for the accessory's
    // next call, in order and whole: a move over a menu title on the way drops that menu, so
    // that a click on its entry (during the pauses of the start-up, say) finds it there.
    std::vector<host::InputEvent> kept;
    while (host::clock::now_ms() < deadline) {
        if (std::optional<host::InputEvent> ev = input_next(deadline))
            kept.push_back(*ev);
    }
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        input_unread(*it);
    return 1;
}
