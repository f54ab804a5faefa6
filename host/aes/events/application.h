// The accessory's registration with the AES and its hold on the screen: appl_init, the
// global array, graf_handle, graf_mouse and wind_update. The GEM calls are declared in
// gem/aes.h; this header adds what the host needs around them.
#pragma once

#include "host/aes/queue/queue.h" // kAccessoryApId

#include <cstdint>

namespace host::aes {

constexpr int16_t kPhysicalHandle = 1; // the screen's VDI workstation
constexpr int16_t kAesVersion = 0x0300;

// Clears the global array and forgets the registration.
void application_reset();

} // namespace host::aes
