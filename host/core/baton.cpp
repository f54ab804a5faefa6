// The accessory's thread and the host's hand control to each other through one baton: a turn
// flag under a mutex. Only the side whose turn it is runs. Each start() begins a new
// generation, so a thread left waiting by an earlier run never wakes again.
#include "host/core/baton.h"

#include "host/core/clock.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace host::baton {
namespace {

enum class Turn { Host, Accessory };

struct State {
    std::mutex mutex;
    std::condition_variable turn_changed;
    Turn turn = Turn::Host;
    unsigned generation = 0;
    bool finished = false;
    std::optional<uint64_t> deadline;
    Wake wake;
};

// Never destroyed: a thread left waiting at the program's end must not find it gone.
State& state() {
    static State* s = new State;
    return *s;
}

thread_local unsigned accessory_generation = 0; // 0: not an accessory thread

void hand_to_host_and_wait(std::unique_lock<std::mutex>& lock, unsigned generation) {
    State& s = state();
    s.turn = Turn::Host;
    s.turn_changed.notify_all();
    s.turn_changed.wait(lock, [&] { return s.generation == generation && s.turn == Turn::Accessory; });
}

void wait_for_host_turn(std::unique_lock<std::mutex>& lock) {
    State& s = state();
    s.turn_changed.wait(lock, [&] { return s.turn == Turn::Host; });
}

} // namespace

void start(void (*body)()) {
    State& s = state();
    std::unique_lock lock(s.mutex);
    unsigned generation = ++s.generation;
    s.finished = false;
    s.deadline.reset();
    s.turn = Turn::Accessory;
    std::thread([body, generation] {
        accessory_generation = generation;
        body();
        State& st = state();
        std::lock_guard done(st.mutex);
        if (st.generation == generation) {
            st.finished = true;
            st.turn = Turn::Host;
            st.turn_changed.notify_all();
        }
    }).detach();
    wait_for_host_turn(lock);
}

bool finished() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.finished;
}

std::optional<uint64_t> deadline_ms() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.deadline;
}

void resume(const Wake& wake) {
    State& s = state();
    std::unique_lock lock(s.mutex);
    if (s.finished || s.generation == 0)
        return;
    s.wake = wake;
    s.turn = Turn::Accessory;
    s.turn_changed.notify_all();
    wait_for_host_turn(lock);
}

bool on_accessory_thread() {
    return accessory_generation != 0 && accessory_generation == state().generation;
}

Wake wait(std::optional<uint64_t> deadline_ms) {
    if (!on_accessory_thread()) {
        // No host to hand to (a unit test calling a waiting AES function directly): the
        // wait can only end by its deadline.
        if (!deadline_ms) {
            std::fprintf(stderr, "orva: an AES call waits forever outside the accessory thread\n");
            std::abort();
        }
        clock::advance_to(*deadline_ms);
        return Wake{true, {}};
    }
    State& s = state();
    std::unique_lock lock(s.mutex);
    s.deadline = deadline_ms;
    hand_to_host_and_wait(lock, accessory_generation);
    s.deadline.reset();
    return s.wake;
}

void abandon() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    ++s.generation; // the waiting thread's generation no longer matches: it never runs again
    s.finished = true;
    s.turn = Turn::Host;
}

} // namespace host::baton
