// One accessory operation on its own thread over a freshly reset host, as the program runs it:
// the DOS services on a drive folder with a virtual clock, and every wait of the accessory
// answered from the host side: a timeout for a wait with a deadline, the caller's answer for an
// open alert, dialog or item selector. Meant for a child process: it runs once per process.
#pragma once

#include "host/aes/queue/modal.h"
#include "host/dos/dos_clock.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct Step {
    enum class Kind { Key, Button, Choose } kind = Kind::Key;
    uint16_t key = 0;
    std::string text; // Button: its text, blanks around it not counted; Choose: a DOS path
};

Step key_step(uint16_t key);
Step button_step(std::string text);
Step choose_step(std::string dos_path);
std::vector<Step> type_steps(std::string_view text); // one key for each character

// The steps that answer an open modal; none when the run cannot go on.
using Answer = std::function<std::vector<Step>(const host::aes::ModalInfo&)>;
using Seen = std::function<void(const host::aes::ModalInfo&)>;

// "alert: line | line [ OK ]", as findings name a modal.
std::string modal_text(const host::aes::ModalInfo& modal);

// Resets every host module and serves data_dir/C as drive C, the current drive, with the DOS
// clock starting at clock on the virtual time base.
void host_begin(const std::filesystem::path& data_dir, const host::dos::DosClock& clock);

// Runs body as the accessory until it returns; every modal that opens is passed to seen, then
// answered. False when the accessory waits for input that nothing asks for, or never ends.
bool host_run(void (*body)(), const Answer& answer, const Seen& seen);

} // namespace kit
