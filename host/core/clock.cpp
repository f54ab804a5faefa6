// The host's time base. Exactly one of the host thread and the accessory runs at a time, so the
// front end's reader is set and read in turn; the times themselves are atomic all the same.
#include "host/core/clock.h"

#include <chrono>
#include <memory>

namespace host::clock {
namespace {

struct State {
    std::function<uint64_t()> front_end;  // the running front end's time
    std::unique_ptr<VirtualTime> harness; // while a harness uses virtual time
};

State& state() {
    static State s;
    return s;
}

} // namespace

void VirtualTime::advance_to(uint64_t ms) {
    uint64_t now = ms_;
    while (ms > now && !ms_.compare_exchange_weak(now, ms)) {
    }
}

uint64_t real_ms() {
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

uint64_t now_ms() {
    const State& s = state();
    if (s.front_end)
        return s.front_end();
    return s.harness ? s.harness->now_ms() : real_ms();
}

void read_from(std::function<uint64_t()> front_end_now_ms) {
    state().front_end = std::move(front_end_now_ms);
}

void use_virtual(bool on) {
    state().harness = on ? std::make_unique<VirtualTime>() : nullptr;
}

void advance_to(uint64_t ms) {
    if (VirtualTime* harness = state().harness.get())
        harness->advance_to(ms);
}

} // namespace host::clock
