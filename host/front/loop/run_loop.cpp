// The run loop. Only one of the host thread and the accessory runs at a time (the baton), so
// everything the loop looks at between two resumes is still.
#include "host/front/loop/run_loop.h"

#include "host/aes/events/events.h"
#include "host/aes/queue/modal.h"
#include "host/aes/queue/queue.h"
#include "host/aes/windows/windows.h"
#include "host/core/baton.h"
#include "host/core/clock.h"
#include "host/core/session.h"
#include "host/core/sound.h"

namespace host::front {
namespace {

struct LoopState {
    Frontend* active = nullptr;
    const DataGate* gate = nullptr;
    uint64_t timer_alert = 0;            // modal_begun() of the alert a timer opened, 0 for none
    std::optional<uint64_t> ac_close_ms; // when the accessory was handed AC_CLOSE
    std::optional<uint64_t> modal_woken; // the modal woken to answer the end
};
LoopState state;

void sound_to_active(int freq_hz, int duration_ms) {
    if (state.active)
        state.active->sound(freq_hz, duration_ms);
}

bool alert_open() {
    return aes::modal_info().kind == aes::ModalInfo::Kind::Alert;
}

// With no window open and nothing modal, the first alert of a turn that the timer began is an
// office call's (no key or click reaches the accessory then): the office writes nothing until
// it is answered, and reads today's page again before it writes. Any other alert may stand in
// the middle of a change of the files (a card set to create, a page being written, a disk
// asked for): the lock stays while it waits.
void note_timer_alert(const baton::Wake& wake, bool modal_before, uint64_t begun_before) {
    if (aes::modal_begun() == begun_before)
        return;
    bool timer_call = wake.timed_out && !modal_before && alert_open() && aes::windows_top() == 0;
    state.timer_alert = timer_call ? aes::modal_begun() : 0;
}

// Every turn of the accessory passes the gate first. A change from outside reaches the
// accessory as the message GEM's programs send when they change a drive's files.
void turn(baton::Wake wake) {
    if (state.gate->before && state.gate->before()) {
        const int16_t msg[8] = {SH_WDRAW, 0, 0, -1, 0, 0, 0, 0};
        aes::msg_post(msg);
    }
    bool modal_before = aes::modal_open();
    uint64_t begun_before = aes::modal_begun();
    baton::resume(wake);
    note_timer_alert(wake, modal_before, begun_before);
}

// The accessory holds nothing of the files that it would write back unread: it waits for its
// next event with nothing open, or for the answer to an office call's alert.
bool holds_nothing() {
    if (aes::windows_top() != 0 || session::quit_requested())
        return false;
    if (aes::events_idle() && !aes::modal_open())
        return true;
    return alert_open() && aes::modal_waiting() && aes::modal_begun() == state.timer_alert;
}

void gate_idle() {
    if (state.gate->idle && holds_nothing())
        state.gate->idle();
}

bool accessory_done() {
    return baton::finished() || aes::events_ended();
}

// After a quit request the accessory must get to see it: in evnt_multi it waits for input
// that may never come, so it is woken there to find AC_CLOSE.
bool wake_for_quit() {
    if (!session::quit_requested() || session::ac_close_sent() || !aes::events_idle())
        return false;
    turn(baton::Wake{true, {}});
    return true;
}

// A dialog, alert or item selector waiting for input when the end is asked for is woken once
// to answer it (form_answer_end); one that opens later answers it before it waits.
bool wake_modal_for_quit() {
    if (!session::quit_requested() || !aes::modal_waiting() ||
        state.modal_woken == aes::modal_begun())
        return false;
    state.modal_woken = aes::modal_begun();
    turn(baton::Wake{true, {}});
    return true;
}

// The end has answered all the modals it answers, and another one waits: the program ends
// without the accessory.
bool end_answers_spent() {
    return session::end_answers_spent() && aes::modal_open();
}

bool grace_over(Frontend& fe) {
    if (!session::ac_close_sent() || aes::modal_open())
        return false;
    if (!state.ac_close_ms)
        state.ac_close_ms = fe.now_ms();
    return fe.now_ms() - *state.ac_close_ms > kQuitGrace_ms;
}

} // namespace

int run(Frontend& fe, void (*body)(), const DesktopNotices& notices, const DataGate& gate) {
    state = LoopState{};
    state.active = &fe;
    state.gate = &gate;
    sound::set_sink(sound_to_active);
    clock::read_from([&fe] { return fe.now_ms(); });
    AlertWatch watch = alert_watch_start();
    baton::start(body);
    int status = 0;
    while (!accessory_done()) {
        alert_watch_turn(watch, fe, notices);
        fe.present();
        if (wake_for_quit() || wake_modal_for_quit())
            continue;
        if (grace_over(fe) || end_answers_spent())
            break;
        gate_idle();
        Poll p = fe.next(baton::deadline_ms());
        if (p.kind == Poll::Kind::Event) {
            turn(baton::Wake{false, p.event});
        } else if (p.kind == Poll::Kind::Deadline) {
            turn(baton::Wake{true, {}});
        } else if (p.kind == Poll::Kind::Quit) {
            // Asked again, the end is already on its way through the accessory.
            session::request_quit();
        } else {
            status = p.status;
            break;
        }
    }
    alert_watch_end(watch, notices);
    fe.present();
    baton::abandon();
    clock::read_from({});
    sound::set_sink(nullptr);
    state = LoopState{};
    return status;
}

} // namespace host::front
