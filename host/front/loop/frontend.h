// The one interface between the host and a front end: the SDL window and the browser's canvas
// for people and the scripted headless run for tests implement it, and the run loop drives
// any of them.
#pragma once

#include "host/core/input.h"

#include <cstdint>
#include <optional>

namespace host::front {

// What the front end hands the run loop next.
struct Poll {
    enum class Kind {
        Event,    // an input event for the accessory
        Deadline, // the accessory's deadline has come
        Quit,     // the person (or the script) asks for the end of the program
        End,      // end now with status: no more input can come, or the input failed
    } kind = Kind::Deadline;
    InputEvent event{};
    int status = 0;
};

class Frontend {
  public:
    virtual ~Frontend() = default;
    // Shows the framebuffer and the mouse form as they are now; a window may hold the drawing
    // back until the input that has already come is handed out.
    virtual void present() = 0;
    // Waits for input until deadline_ms (host clock); without a deadline until input comes.
    virtual Poll next(std::optional<uint64_t> deadline_ms) = 0;
    // The time this front end keeps (real or virtual), in ms: the host's time while it runs.
    virtual uint64_t now_ms() = 0;
    // Starts a square-wave tone of freq_hz for duration_ms; freq 0 silences.
    virtual void sound(int freq_hz, int duration_ms) = 0;
    // Whether the person is looking: the window has the keyboard focus and is shown.
    virtual bool focused() { return true; }
    // The window asks the desktop for the person's attention until it gets the focus.
    virtual void ask_attention() {}
    // Brings the window to the front; may be called from any thread.
    virtual void to_front() {}
};

} // namespace host::front
