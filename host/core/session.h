// The program's end: a quit asked for by the window, the desktop's Quit, a signal or the
// script. The AES sends AC_CLOSE when the accessory next waits outside any dialog, lets it
// handle it, then the host ends.
#pragma once

namespace host::session {

void request_quit();
bool quit_requested();
void mark_ac_close_sent();
bool ac_close_sent();

// The end answers the alerts and dialogs open on its way, each as Return does. Past a few (a
// disk that stays missing asks again and again) they wait, and the host ends without them.
constexpr int kEndAnswers = 8;
bool take_end_answer(); // true while answers remain, counting this one
bool end_answers_spent();
void reset();

} // namespace host::session
