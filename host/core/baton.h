// The accessory runs on a stack of its own; exactly one of it and the host runs at any moment.
// The accessory gives up control only inside the AES calls that wait (baton::wait); the host
// resumes it with the next input event or with the end of its wait.
#pragma once

#include "host/core/input.h"

#include <cstdint>
#include <optional>

namespace host::baton {

struct Wake {
    bool timed_out = false; // the deadline passed; event is meaningless then
    InputEvent event;
};

// Host side. start runs body on the accessory's stack until it first waits (or returns).
void start(void (*body)());
bool finished();                       // body returned
std::optional<uint64_t> deadline_ms(); // of the accessory's current wait (host clock)
void resume(const Wake& wake);         // runs the accessory until it waits again
bool on_accessory_thread(); // the caller runs on the accessory's stack, in its thread of control

// Accessory side: hand control to the host until an input event or the deadline.
Wake wait(std::optional<uint64_t> deadline_ms);

// Leaves the accessory where it waits, never to run it further (the process is ending).
void abandon();

} // namespace host::baton
