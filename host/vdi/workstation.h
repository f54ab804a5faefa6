// The VDI calls of gem/vdi.h: virtual workstations, raster format conversion and the speaker.
//
// Raster formats. Standard format: 16-bit words in the machine's own byte order, MSB the
// leftmost pixel, plane after plane. Device format (what blit_mono and G_IMAGE read): the same
// layout as a byte stream, the byte at the lower address holding the left 8 pixels; on this
// little-endian machine, as on the PC under GEM, vr_trnfm swaps the bytes of every word. An
// image written as words and put through vr_trnfm once therefore draws right.
#pragma once

#include "gem/vdi.h"

namespace host::vdi {

constexpr int16_t kPhysicalHandle = 1; // what graf_handle reports
constexpr int kMaxWorkstations = 8;

void workstation_reset();              // closes every virtual workstation
bool workstation_open(int16_t handle); // a virtual handle from v_opnvwk, not yet closed

} // namespace host::vdi
