// A stand-in for form_alert that records what it was asked to show.
#pragma once

#include <string>

namespace fake_alert {

struct Shown {
    int count = 0;
    int default_button = 0;
    std::string text;
};
Shown& shown();

} // namespace fake_alert
