// The accessory inside a fuzz process. Its trees are prepared once (preparation cannot run
// twice); before every input the host and the accessory are brought back to what start-up
// leaves, so that no input's run depends on the inputs before it.
#pragma once

namespace fuzz {

// Resets the host (a white 4-plane screen: the desktop is not drawn; no windows, empty queues,
// sound muted),
// the temporary drives (drive_reset) and the accessory: trees, windows, card file and office
// records as start-up leaves them before the event loop, with the built-in paths on drive C:.
// The accessory's part runs on its own thread.
void accessory_reset();

// Aborts, naming the object, when a text object of any tree has no NUL within te_txtlen.
void accessory_check_texts();

} // namespace fuzz
