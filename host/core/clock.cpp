// The host's time base. Real time counts from the first reading; virtual time starts at 0 and
// moves only forward, by advance_to.
#include "host/core/clock.h"

#include <atomic>
#include <chrono>

namespace host::clock {
namespace {

struct State {
    std::atomic<bool> is_virtual{false};
    std::atomic<uint64_t> virtual_ms{0};
    std::chrono::steady_clock::time_point real_start = std::chrono::steady_clock::now();
};

State& state() {
    static State s;
    return s;
}

} // namespace

void use_virtual(bool on) {
    state().is_virtual = on;
    state().virtual_ms = 0;
}

uint64_t now_ms() {
    State& s = state();
    if (s.is_virtual)
        return s.virtual_ms;
    auto elapsed = std::chrono::steady_clock::now() - s.real_start;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void advance_to(uint64_t ms) {
    State& s = state();
    if (!s.is_virtual)
        return;
    uint64_t now = s.virtual_ms;
    while (ms > now && !s.virtual_ms.compare_exchange_weak(now, ms)) {
    }
}

} // namespace host::clock
