// The interactive front end: the screen in an SDL window, integer-scaled, with the mouse, the
// keyboard, the speaker and the mouse form. SDL types stay inside its .cpp files.
#pragma once

#include "host/front/loop/frontend.h"

#include <memory>

namespace host::front {

class SdlFrontend final : public Frontend {
  public:
    // Opens the window; scale 0 picks the largest whole scale that fits the display. nullptr
    // with a message on stderr when SDL cannot open a window. Switches to real time. In the
    // background the window starts hidden, its close button hides it again, and to_front
    // shows it.
    static std::unique_ptr<SdlFrontend> open(int scale, bool background = false);
    ~SdlFrontend() override;

    // Nothing at once: the window is drawn in next() before it waits, when input that has
    // already come has been handed out, and only when the framebuffer or mouse form changed.
    void present() override;
    // Sleeps in SDL until input or the deadline; the window's close button, an end signal
    // (end_signals.h) and the X display going away come as Quit.
    Poll next(std::optional<uint64_t> deadline_ms) override;
    uint64_t now_ms() override;
    void sound(int freq_hz, int duration_ms) override;
    // Has the keyboard focus and is neither hidden nor minimised.
    bool focused() override;
    // Flashes the window (its task bar entry) until it gets the focus.
    void ask_attention() override;
    // Safe from any thread: the window is shown, restored and raised by the next call of
    // next().
    void to_front() override;

  private:
    struct Impl;
    explicit SdlFrontend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace host::front
