// Xlib's handlers for a broken connection: they return instead of exiting, and every later
// call on that display returns at once. Nothing here may call Xlib or SDL again: Xlib ends a
// program whose handler reaches the broken connection once more.
#include "host/front/sdl/x_session.h"

#include "host/front/loop/end_signals.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace host::front {
namespace {

std::atomic<bool> gone{false};

// Xlib's own handler exits; the exit handler below follows this one.
int on_io_error(Display*) {
    return 0;
}

void on_connection_lost(Display*, void*) {
    gone.store(true);
    end_signal_raise();
}

} // namespace

bool x_session_gone() {
    return gone.load();
}

void x_session_watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    XSetIOErrorHandler(on_io_error);
    XSetIOErrorExitHandler(info.info.x11.display, on_connection_lost, nullptr);
}

} // namespace host::front
