// The host's time base in milliseconds: real (steady clock) in the window, virtual in headless
// runs, where it advances only when the script waits.
#pragma once

#include <cstdint>

namespace host::clock {

void use_virtual(bool on);     // virtual starts at 0
uint64_t now_ms();
void advance_to(uint64_t ms);  // virtual only; never goes back

} // namespace host::clock
