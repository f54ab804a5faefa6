// Rectangle lists: for every window the parts of its outer rectangle that no higher window
// covers, built as GEM builds them, and walked by WF_FIRSTXYWH / WF_NEXTXYWH. The lists are
// rebuilt after every change of the stack or of a window's rectangle.
#pragma once

#include "host/aes/windows/wm_table.h"

namespace host::aes {

// Desktop first, then the open windows bottom to top: each list starts as its outer
// rectangle and is broken by every higher window in turn; closed windows get none.
void rectlist_rebuild();
// The first / next piece of w's list within its work area and the desktop area, skipping
// pieces that leave nothing; w = h = 0 at the end.
GRECT rectlist_first(Window& w);
GRECT rectlist_next(Window& w);
// The bounding box of the visible parts of w within area (clipped to the desktop area);
// empty when nothing of w shows there.
GRECT rectlist_visible_box(const Window& w, GRECT area);

} // namespace host::aes
