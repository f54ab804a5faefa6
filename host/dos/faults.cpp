// The fault injector. At most one fault is armed; the call counter runs whether or not one is.
#include "host/dos/faults.h"

#include "host/dos/errors.h"
#include "host/dos/handles.h"
#include "support/dos/dos.h"

#include <utility>

namespace host::dos {
namespace {

struct State {
    uint32_t calls = 0;
    uint32_t changing_calls = 0; // never reset: a front end that saves the drive follows it
    uint32_t fault_call = 0;     // the number of the call that fails; 0: none armed
    Injected fault;
    bool power_cut = false;
    std::function<void()> hook;
    bool power_off = false;
    bool deny_writes = false;
};

State& state() {
    static State s;
    return s;
}

} // namespace

void faults_reset() {
    uint32_t changing = state().changing_calls;
    state() = State{};
    state().changing_calls = changing;
}

void fault_fail_at(uint32_t nth, int16_t dos_error, uint16_t bytes_kept) {
    State& s = state();
    s.fault_call = s.calls + nth;
    s.fault = Injected{dos_error, bytes_kept};
    s.power_cut = false;
    s.hook = {};
}

void fault_power_cut_at(uint32_t nth, std::function<void()> hook) {
    State& s = state();
    s.fault_call = s.calls + nth;
    s.fault = Injected{DOS_DRIVE_NOT_READY, 0};
    s.power_cut = true;
    s.hook = std::move(hook);
}

void fault_deny_writes() {
    state().deny_writes = true;
}

uint32_t dos_call_count() {
    return state().calls;
}

uint32_t dos_change_count() {
    return state().changing_calls;
}

int dos_open_handles() {
    return handles_open_count();
}

std::vector<std::string> dos_unflushed_files() {
    return handles_unflushed();
}

Injected fault_begin_call(bool changes) {
    State& s = state();
    ++s.calls;
    if (changes)
        ++s.changing_calls;
    if (s.power_off)
        return Injected{DOS_DRIVE_NOT_READY, 0};
    if (s.fault_call == 0 || s.calls != s.fault_call)
        return changes && s.deny_writes ? Injected{DOS_ACCESS_DENIED, 0} : Injected{};
    s.fault_call = 0;
    if (!s.power_cut)
        return s.fault;
    // Off first, so the hook runs once; called in place, so a longjmp out of it skips no
    // destructor of ours.
    s.power_off = true;
    if (s.hook)
        s.hook();
    return Injected{DOS_DRIVE_NOT_READY, 0};
}

} // namespace host::dos
