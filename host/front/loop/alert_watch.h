// Reaching a person who is not looking at the window. An alert that opens while the window
// lacks the focus also goes to the desktop as a notification, and the window asks for
// attention; the notification is taken back when the alert is answered.
#pragma once

#include "host/front/loop/frontend.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host::front {

// Where the notifications go; either may be empty (no notifications).
struct DesktopNotices {
    std::function<void(const std::vector<std::string>& cp437_lines)> show; // one per alert
    std::function<void()> withdraw; // the alert last shown was answered
};

struct AlertWatch {
    uint64_t begun_seen = 0; // modal calls begun when the watch last looked
    bool shown = false;      // a notification is shown for the open alert
};

// Starts watching from the modal calls begun so far.
AlertWatch alert_watch_start();
// Looks at the open modal after a turn of the accessory: shows an alert that opened unseen,
// withdraws one that has been answered.
void alert_watch_turn(AlertWatch& watch, Frontend& fe, const DesktopNotices& notices);
// The run ends: a notification still shown is withdrawn.
void alert_watch_end(AlertWatch& watch, const DesktopNotices& notices);

} // namespace host::front
