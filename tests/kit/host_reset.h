// A freshly reset host for the real accessory, as the program has it before it starts the
// accessory.
#pragma once

#include "host/dos/dos_clock.h"

#include <filesystem>

namespace kit {

// Resets every host module of GEM: a white 4-plane screen (the desktop is not drawn), no windows,
// empty queues; the sound muted. The DOS services and the clock are left as they were.
void host_reset();

// host_reset, then the virtual clock, and data_dir/C served as drive C, the current drive, with
// the DOS clock starting at clock on the virtual time base. Aborts when the DOS services refuse.
void host_begin(const std::filesystem::path& data_dir, const host::dos::DosClock& clock);

} // namespace kit
