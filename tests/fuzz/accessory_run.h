// Running accessory code that waits (alerts, dialogs, timers) from a fuzz target: the code runs
// on the accessory's thread and the target's thread plays the host, answering each wait as a
// person who wants the operation over would.
#pragma once

namespace fuzz {

// Runs body to its end. A wait with a deadline is answered by its timeout, the virtual clock
// moved to the deadline; a wait without one by a Return key, and when the Return key left an
// alert or dialog open, by a click on its first button. on_wait (may be null) runs on the host
// side before each answer. Aborts when body still waits after max_waits answers.
void run_on_accessory(void (*body)(), void (*on_wait)() = nullptr, int max_waits = 10'000);

} // namespace fuzz
