// The X session going away while the window is open. Xlib ends a program whose display
// connection breaks at once, with exit(1), before the accessory has written anything; the
// window asks for the end instead, as its close button does, and the accessory closes what
// it holds (drawing into the broken connection does nothing).
#pragma once

#include <SDL.h>

namespace host::front {

// When window is on X11, a broken connection counts as an end signal (end_signals.h); on
// other video drivers nothing changes.
void x_session_watch(SDL_Window* window);
// The connection broke: SDL's waits no longer sleep and no thread may wake them through it.
bool x_session_gone();

} // namespace host::front
