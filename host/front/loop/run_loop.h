// The host thread's loop: starts the accessory, then hands it input from the front end until
// the program ends. Quitting answers an open dialog or alert as Return does (an item selector
// as Cancel does), then sends AC_CLOSE and lets the accessory answer it before the end.
#pragma once

#include "host/front/loop/alert_watch.h"
#include "host/front/loop/frontend.h"

#include <functional>

namespace host::front {

// Keeps other processes out of the drives' files while the accessory may touch them. The loop
// calls before() ahead of every turn of the accessory and idle() while it holds nothing of the
// files that it would write back unread: with no window open, it waits in its event loop with
// no dialog or alert open, or waits for the answer to the first alert that its timer brought
// (an alarm's, a reminder's or the alarm call's). before() is true when another process may have
// changed the files since idle(): the accessory then first gets SH_WDRAW for every drive. Either
// may be empty.
struct DataGate {
    std::function<bool()> before;
    std::function<void()> idle;
};

// After AC_CLOSE the accessory gets this long (host clock, outside dialogs) to wait in
// evnt_multi again before the program ends without it.
constexpr uint64_t kQuitGrace_ms = 60'000;

// Runs body as the accessory until the end; returns the program's exit status. While it runs
// the host reads fe's time and the sound sink points at fe; alerts that open unseen go to
// notices; gate guards the files between turns.
int run(Frontend& fe, void (*body)(), const DesktopNotices& notices = {},
        const DataGate& gate = {});

} // namespace host::front
