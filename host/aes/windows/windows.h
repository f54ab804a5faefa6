// The host's window manager, beyond the wind_* calls: the desktop (window 0), what a press on
// a window's frame or on a window that is not on top does, redraws of screen areas, and the
// window list for the dump.
#pragma once

#include "gem/gem.h"
#include "host/core/input.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host::aes {

constexpr int16_t kCharW = 8, kCharH = 16, kBoxW = 19, kBoxH = 19;
constexpr GRECT kMenuBar{0, 0, 640, 19};
constexpr GRECT kDesktop{0, 19, 640, 461};
constexpr int16_t kScreenManagerId = 1; // msg[1] of the messages that user gestures send

void windows_reset();
// The desktop background, clipped to area and to what no window covers.
void desktop_draw(GRECT area);
// Repaints area: the desktop background where visible, every window frame in it, and a
// WM_REDRAW (merged) for each window whose work area meets it.
void windows_redraw_area(GRECT area);
// A press at ev: frame parts and windows that are not on top become messages (drags run to
// the release through input_next; an arrow or track is held, see below). false: the press
// is not the window manager's (top window's work area, the desktop, the menu bar).
bool windows_handle_press(const InputEvent& ev);
// A held arrow or track sends WM_ARROWED again while the button stays down on it. The wait
// for events asks when the next one is due (nullopt: nothing held), calls windows_repeat at
// that time, and passes on the release that ends the hold.
std::optional<uint64_t> windows_repeat_due_ms();
void windows_repeat();
void windows_handle_release();
int16_t windows_top();                      // 0 when no window is open
int16_t windows_find(int16_t x, int16_t y); // topmost window under the point, 0 the desktop
bool windows_in_top_work(int16_t x, int16_t y);

struct WindowInfo {
    int16_t handle;
    std::string title; // code page 437, read through the kept address
    GRECT outer, work;
};
std::vector<WindowInfo> windows_list(); // top first

} // namespace host::aes
