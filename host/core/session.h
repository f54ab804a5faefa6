// The program's end: a quit asked for by the window, the desktop's Quit, a signal or the
// script. The AES sends AC_CLOSE when the accessory next waits outside any dialog, lets it
// handle it, then the host ends.
#pragma once

namespace host::session {

void request_quit();
bool quit_requested();
void mark_ac_close_sent();
bool ac_close_sent();
void reset();

} // namespace host::session
