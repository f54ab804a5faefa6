// The host's time base in milliseconds. The front end that runs the accessory keeps the time
// (real in the window, virtual in a headless run, where it moves only when the script waits),
// and while it runs every host module reads the time there. Outside a run a harness may use a
// virtual time of its own; otherwise the time is real.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace host::clock {

// A virtual time: 0 when made, moving only forward.
class VirtualTime {
  public:
    uint64_t now_ms() const { return ms_; }
    void advance_to(uint64_t ms); // never goes back

  private:
    std::atomic<uint64_t> ms_{0};
};

// The steady clock, counted from the program's first reading of it.
uint64_t real_ms();

// The time the host modules read: the running front end's, else the harness's virtual time,
// else real time.
uint64_t now_ms();

// The run loop has the host read the running front end's time; an empty reader ends that.
void read_from(std::function<uint64_t()> front_end_now_ms);

// For harnesses that run the host without a front end: a virtual time from 0 (on), or real
// time again (off). advance_to moves it; it moves no other time.
void use_virtual(bool on);
void advance_to(uint64_t ms);

} // namespace host::clock
