// The event library: evnt_multi and evnt_timer (declared in gem/aes.h), and how the program's
// end reaches the accessory. Inside evnt_multi every input event is routed as GEM's screen
// manager would: the menu bar first, then the window frames, and only then the accessory.
#pragma once

#include <cstdint>

namespace host::aes {

// Keys typed while the accessory waits without MU_KEYBD wait for it, as in the BIOS buffer.
constexpr int kKeyBufferSize = 15;
// Menu ids are handed out from slot 0 and the accessory is the only one registering, so its
// first entry always has this id; AC_CLOSE carries it.
constexpr int16_t kFirstMenuId = 0;

void events_reset();

// True while the accessory sits in evnt_multi waiting for the host (not inside a dialog, a
// menu or a drag): resuming it then with a timed-out wake lets it notice a quit request.
bool events_idle();

// True once the accessory, having been handed AC_CLOSE, waits in evnt_multi again: everything
// it wanted to write is written and the program may end.
bool events_ended();

} // namespace host::aes
