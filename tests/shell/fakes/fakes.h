// The world the shell's tests run in: the shared fake GEM (tests/kit), and stand-ins for
// the DOS services, the card file and the office the shell calls, which write to the same log
// as a line of their name and arguments. fake::reset_all() starts every test clean;
// fake::prepare_trees() gives freshly prepared trees.
#pragma once

#include "cardfile/commands.h"
#include "tests/kit/gem_fake.h"

#include <cstdint>

namespace fake {

// What the stand-ins answer.
struct Modules {
    int16_t card_open_result = 1;            // card_open_set
    int32_t timer_ms = 61000;                // ofc_timer_interval
    int16_t drive = 0;                       // sys_get_drive
    int16_t year = 1986, month = 9, day = 1; // sys_get_date, month 1..12
};

extern Modules modules;

// fake::reset(), the stand-ins' answers, and every record of the accessory as the program is
// loaded (acc_reset, which resets the stand-ins' records too).
void reset_all();
// The trees' stored form (acc_reset_trees), then acc_prepare_trees with planes.
void prepare_trees(int16_t planes);

} // namespace fake
