// The signals that end the program from outside: SIGINT (Ctrl-C in the terminal), SIGTERM
// (a kill, the session ending) and SIGHUP (the terminal closing). Each asks for the end as
// the window's close button does, so that the accessory closes what it holds. The handler
// only notes the signal; the front ends look for it between their waits.
#pragma once

namespace host::front {

// Takes the three signals over for the rest of the run. Without SA_RESTART, a read the main
// thread is blocked in (a script from standard input) returns when one comes.
void end_signals_install();
// Does what a signal does, from a place where little else is safe (a signal handler, a
// library's error callback).
void end_signal_raise();
// Whether a signal has come since the last call; takes it.
bool end_signal_take();

} // namespace host::front
