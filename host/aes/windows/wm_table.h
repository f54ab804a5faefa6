// The window table: eight slots, 0 the desktop and 1..7 the windows wind_create hands out, and
// the stack of open windows from bottom to top. Invariant: a handle is on the stack exactly
// when its slot is open; the desktop is never on the stack.
#pragma once

#include "gem/gem.h"

#include <array>
#include <cstddef>
#include <vector>

namespace host::aes {

constexpr int16_t kMaxWindow = 7; // the highest handle

struct Window {
    bool created = false, open = false;
    int16_t kind = 0;
    GRECT outer{}, prev{}, full{}, work{};
    // Kept by address and read again at every frame redraw, as the accessory expects.
    const char* name = nullptr;
    const char* info = nullptr;
    int16_t hslide = 0, vslide = 0;     // 0..1000
    int16_t hslsize = -1, vslsize = -1; // -1 (smallest elevator) or 0..1000
    std::vector<GRECT> pieces;          // the rectangle list: visible parts of outer
    std::size_t cursor = 0;             // of WF_FIRSTXYWH / WF_NEXTXYWH
};

void wm_reset(); // the desktop alone, all handles free
// The slot of a handle: the desktop for 0, a created window for 1..7; nullptr otherwise.
Window* wm_window(int16_t handle);
int16_t wm_allocate();                  // lowest free handle, marked created; -1 when none is free
void wm_free(int16_t handle);           // the slot becomes free (and blank) again
void wm_push_top(int16_t handle);       // onto the top of the stack (off it first if it is there)
void wm_remove(int16_t handle);         // off the stack
const std::vector<int16_t>& wm_stack(); // open handles, bottom first
int16_t wm_top();                       // 0 when no window is open
bool wm_is_top(int16_t handle);

} // namespace host::aes
