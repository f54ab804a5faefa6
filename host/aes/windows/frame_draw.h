// Drawing of window frames: outline, title bar with the name read through its kept address,
// info line, scroll bars with arrows and elevators, size box. The top window's frame is drawn
// active; the others show an empty title bar with the name and empty bars. Frame drawing
// keeps the screen's clip rectangle as it found it.
#pragma once

#include "host/aes/windows/wm_table.h"
#include "host/vdi/screen.h"

namespace host::aes {

// Keeps the screen's clip rectangle across the host's own drawing: what the accessory set
// before is back when this goes out of scope.
struct ScreenClipKeeper {
    GRECT saved = vdi::clip();
    ScreenClipKeeper() = default;
    ScreenClipKeeper(const ScreenClipKeeper&) = delete;
    ScreenClipKeeper& operator=(const ScreenClipKeeper&) = delete;
    ~ScreenClipKeeper() { vdi::set_clip(&saved); }
};

// Draws w's frame where it shows within area (its rectangle-list pieces, clipped to the
// desktop area); the work area is left for the owner to draw.
void frame_draw_visible(const Window& w, bool top, GRECT area);
// Inverts the inside of a frame box (a closer held down); calling it twice restores it.
void frame_invert_box(GRECT box);

} // namespace host::aes
