// The accessory inside a fuzz process. Before every input the host is reset and the real
// accessory starts again, so that no input's run depends on the inputs before it.
#pragma once

namespace fuzz {

// Resets the host (a white 4-plane screen: the desktop is not drawn; no windows, empty queues,
// sound muted) and the temporary drives (drive_reset), then runs the accessory's start-up
// without the office's day (acc_init_without_day) on its own thread: every record as the
// program is loaded, then what start-up leaves before the event loop, with the built-in paths
// on drive C:.
void accessory_reset();

// Aborts, naming the object, when a text object of any tree has no NUL within te_txtlen.
void accessory_check_texts();

} // namespace fuzz
