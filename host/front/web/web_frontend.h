// The browser's front end: the screen on a canvas of the page, integer-scaled in the display's
// own pixels, with the mouse, the keyboard through a hidden text field, the speaker through
// Web Audio and the mouse form as the canvas's cursor. The page's script side is
// web_frontend.js; only this front end calls it.
#pragma once

#include "host/front/loop/frontend.h"

namespace host::front {

class WebFrontend final : public Frontend {
  public:
    // scale 0 picks the largest whole scale that fits the browser's window.
    explicit WebFrontend(int scale);

    // Draws the canvas when the framebuffer changed since it was last drawn, and sets the
    // cursor; the browser shows it when the program next waits.
    void present() override;
    // Gives the browser control until input or the deadline. The page being closed comes as
    // Quit; from then on every timed wait ends at once, so that the accessory's quit path runs
    // to its end before the page goes, and a wait for input ends the run.
    Poll next(std::optional<uint64_t> deadline_ms) override;
    uint64_t now_ms() override;
    void sound(int freq_hz, int duration_ms) override;
    // The page is shown and has the focus.
    bool focused() override;
    // Marks the tab's title until the page gets the focus.
    void ask_attention() override;

  private:
    uint64_t painted_;
    int16_t form_ = -1;
    bool cursor_shown_ = true;
};

} // namespace host::front
