// Running the accessory's own code from the command line. Its card and day file functions call
// GEM: they show form_error and other alerts when DOS fails, and alerts wait for the user. So
// they run on the accessory's thread, and the host side answers each alert as it comes.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace exchange {

struct AccessoryRun {
    bool finished = true;            // false: it waited for more than an alert and was given up
    std::vector<std::string> alerts; // each alert shown, its lines joined, UTF-8
};

// Resets the host's AES and screen, starts the accessory afresh (acc_init_without_day), then
// runs body on the accessory's thread until it returns.
// Every alert is answered with its Cancel button where it has one, else its default button, so
// no retry goes on for ever. The DOS services are left as the caller set them up.
AccessoryRun accessory_run(const std::function<void()>& body);

// One line for the user: "the accessory reported: <alert>; <alert>".
std::string accessory_failure(const AccessoryRun& run);

} // namespace exchange
