// Tracking of a dropped menu: from the pointer arriving on a title until an item is chosen
// or a click lands elsewhere, reading input through input_next.
#pragma once

#include "host/core/input.h"

namespace host::aes {

// A move or press on a title drops its menu and tracks it to the end; a press elsewhere on
// the bar is taken and does nothing. false: the event is not on the menu bar.
bool menu_track_input(const InputEvent& ev);

} // namespace host::aes
