// Running accessory code that waits (alerts, dialogs, timers) from a fuzz target: the code runs
// on the accessory's thread and the target's thread plays the host, answering each wait as a
// person who wants the operation over would.
#pragma once

#include <string>

namespace fuzz {

struct Answers {
    std::string typed;        // typed into every dialog (not alert) when it opens
    bool click_first = false; // a modal's first answer is a click on its first button
};

// Runs body to its end. A wait with a deadline is answered by its timeout, the virtual clock
// moved to the deadline. A wait without one gets, for each alert or dialog that opens, first
// the typed keys, then a Return key (or with click_first a click on its first button), and
// while it stays open, click and Return by turns. on_wait (may be null) runs on the host side
// before each answer. Aborts when body still waits after max_waits answers.
void run_on_accessory(void (*body)(), const Answers& answers = {}, void (*on_wait)() = nullptr,
                      int max_waits = 10'000);

} // namespace fuzz
