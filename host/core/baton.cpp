// The baton's bookkeeping: which body runs, whether it has finished and what its wait asks
// for. The accessory's stack is made at the first start and runs one body after another; a
// body the host abandons keeps its stack, never jumped to again, and the next start makes a
// new one. The jumps themselves are stack_switch's.
#include "host/core/baton.h"

#include "host/core/clock.h"
#include "host/core/stack_switch.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace host::baton {
namespace {

struct State {
    Stack* accessory = nullptr;    // of the current run; its body waits, or it has finished
    std::vector<Stack*> abandoned; // kept, never switched to again
    bool on_accessory = false;
    void (*body)() = nullptr;
    bool finished = false;
    std::optional<uint64_t> deadline;
    Wake wake;
};

// Never destroyed: an accessory left waiting at the program's end must not find it gone.
State& state() {
    static State* s = new State;
    return *s;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "orva: %s\n", what);
    std::abort();
}

void switch_to_accessory() {
    State& s = state();
    s.on_accessory = true;
    stack_enter(*s.accessory);
    s.on_accessory = false;
}

// The accessory stack's bottom frame: each start hands it a body to run.
void run_bodies() {
    State& s = state();
    for (;;) {
        s.body();
        s.finished = true;
        stack_leave(*s.accessory);
    }
}

void abandon_current() {
    State& s = state();
    if (s.accessory && !s.finished) {
        s.abandoned.push_back(s.accessory);
        s.accessory = nullptr;
    }
}

} // namespace

void start(void (*body)()) {
    State& s = state();
    if (s.on_accessory)
        fail("the accessory cannot start another run");
    abandon_current();
    if (!s.accessory)
        s.accessory = stack_make(run_bodies);
    s.body = body;
    s.finished = false;
    s.deadline.reset();
    switch_to_accessory();
}

bool finished() {
    return state().finished;
}

std::optional<uint64_t> deadline_ms() {
    return state().deadline;
}

void resume(const Wake& wake) {
    State& s = state();
    if (s.finished || !s.accessory || s.on_accessory)
        return;
    s.wake = wake;
    switch_to_accessory();
}

bool on_accessory_thread() {
    return state().on_accessory;
}

Wake wait(std::optional<uint64_t> deadline_ms) {
    State& s = state();
    if (!s.on_accessory) {
        // No host to hand to (a unit test calling a waiting AES function directly): the
        // wait can only end by its deadline.
        if (!deadline_ms)
            fail("an AES call waits forever outside the accessory thread");
        clock::advance_to(*deadline_ms);
        return Wake{true, {}};
    }
    s.deadline = deadline_ms;
    stack_leave(*s.accessory);
    s.deadline.reset();
    return s.wake;
}

void abandon() {
    abandon_current();
    state().finished = true;
}

} // namespace host::baton
