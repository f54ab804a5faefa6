// The GEM VDI calls the accessory makes, with GEM's names, parameters and results.
#pragma once

#include "gem/gem.h"

// work_in: 11 words; the handle goes in as the physical handle and comes back virtual
// (0 on failure); work_out: 57 words.
void v_opnvwk(int16_t* work_in, int16_t* handle, int16_t* work_out);
void v_clsvwk(int16_t handle);
// Converts between standard and device format in the direction of src->fd_stand; src == dst
// converts in place.
void vr_trnfm(int16_t handle, MFDB* src, MFDB* dst);
// A speaker tone of freq Hz for duration clock ticks (1/18.2 s); returns at once. A new tone
// replaces one still sounding; a frequency of 20000 or more is a rest.
void v_sound(int16_t handle, int16_t freq, int16_t duration);
