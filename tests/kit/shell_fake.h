// Stand-ins for the shell's records and window helpers, for the tests of the modules that use
// the shell (the office's): the two window records, the menu-bar flag, the
// message buffer, and an acc_redraw that draws nothing but records its clip in
// fake::state.redraws and the log. The geometry (acc_min, acc_max, acc_align_x) is not faked: a
// test links the real one.
#pragma once

#include "tests/kit/gem_fake.h"
#include "windows/windows.h"

namespace fake {

// Both windows closed, no menu bar, an empty message buffer.
void reset_shell();

} // namespace fake
