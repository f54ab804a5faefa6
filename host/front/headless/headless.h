// The headless front end: input comes from a script, time is the virtual clock, which moves
// only through the script's waits, so that a run repeats to the byte.
#pragma once

#include "gem/gem.h"
#include "host/core/clock.h"
#include "host/front/headless/script.h"
#include "host/front/loop/frontend.h"

#include <deque>
#include <istream>
#include <string>

namespace host::front {

class HeadlessFrontend final : public Frontend {
  public:
    // Reads commands from in one line at a time, as they are needed; name is how messages
    // call the script ("cards.orva:7: ..."). Its time is virtual, from 0.
    HeadlessFrontend(std::istream& in, std::string name);

    void present() override {}
    // Runs script lines until one gives input or the accessory's deadline comes within a
    // wait. A failing line ends with status 1; the script's end, quit or an end signal asks
    // for the quit, and the run ends at once when an alert or dialog the quit could not
    // answer stays open.
    Poll next(std::optional<uint64_t> deadline_ms) override;
    uint64_t now_ms() override { return time_.now_ms(); }
    void sound(int, int) override {}
    // A run starts focused; the script's focus command moves it. There is no window to flash
    // or raise.
    bool focused() override { return focused_; }

  private:
    enum class Step { Next, Fail, Quit };

    Step run_line(const Command& cmd);
    Step run_menu(const Command& cmd);
    Step run_button(const Command& cmd);
    Step run_fsel(const Command& cmd);
    Step fail(const std::string& message);
    Poll after_script(std::optional<uint64_t> deadline_ms);
    Poll reach(uint64_t deadline_ms);
    void press_release(GRECT r);

    host::clock::VirtualTime time_;
    std::istream& in_;
    std::string name_;
    int line_no_ = 0;
    bool script_done_ = false;
    bool quit_given_ = false;
    bool focused_ = true;
    std::optional<uint64_t> wait_until_ms_;
    std::deque<InputEvent> pending_;
};

} // namespace host::front
