// The host thread's loop: starts the accessory, then hands it input from the front end until
// the program ends. Quitting answers an open dialog or alert as Return does (an item selector
// as Cancel does), then sends AC_CLOSE and lets the accessory answer it before the end.
#pragma once

#include "host/front/loop/alert_watch.h"
#include "host/front/loop/frontend.h"

namespace host::front {

// After AC_CLOSE the accessory gets this long (host clock, outside dialogs) to wait in
// evnt_multi again before the program ends without it.
constexpr uint64_t kQuitGrace_ms = 60'000;

// Runs body as the accessory until the end; returns the program's exit status. While it runs
// the host reads fe's time and the sound sink points at fe; alerts that open unseen go to
// notices.
int run(Frontend& fe, void (*body)(), const DesktopNotices& notices = {});

} // namespace host::front
