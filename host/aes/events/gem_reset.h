// GEM as it is when the machine is switched on, for the program's start and for every test
// that runs an accessory.
#pragma once

namespace host::aes {

// No session end asked for, no sound sink or log, empty message and input queues, nothing
// modal, no application or registered Desk entry, no event state, a white screen of planes
// colour planes, no virtual workstation open, no window, no item selector (not even one that a
// run left open) and the desktop's own menu bar. The DOS services and the time base keep their
// state: their callers set them up.
void gem_reset(int planes);

} // namespace host::aes
