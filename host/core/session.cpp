// The program's end, asked for from anywhere (window, menu, signal, script) and carried out by
// the AES's event wait: AC_CLOSE once, then the host ends.
#include "host/core/session.h"

#include <atomic>

namespace host::session {
namespace {

struct State {
    std::atomic<bool> quit{false};
    std::atomic<bool> ac_close{false};
    int end_answers = 0;
};

State& state() {
    static State s;
    return s;
}

} // namespace

void request_quit() {
    state().quit = true;
}
bool quit_requested() {
    return state().quit;
}
void mark_ac_close_sent() {
    state().ac_close = true;
}
bool ac_close_sent() {
    return state().ac_close;
}

bool take_end_answer() {
    if (state().end_answers >= kEndAnswers)
        return false;
    ++state().end_answers;
    return true;
}
bool end_answers_spent() {
    return state().end_answers >= kEndAnswers;
}

void reset() {
    state().quit = false;
    state().ac_close = false;
    state().end_answers = 0;
}

} // namespace host::session
