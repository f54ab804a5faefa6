// Setting the system date and time (or the alarm call's time) by two digits typed into the
// calendar's clock and date fields.
#pragma once

#include "gem/gem.h"

struct ENTRY_STATE {
    int16_t entry_field; // CALTREE field selected for typing, 0 while none ever was
    int16_t entry_count; // digits taken; 2 once the entry is over
    int16_t entry_value;
};

extern ENTRY_STATE ofc_entry;
void ofc_reset_entry(); // no field ever selected and no entry going on

// A key while the office window is on top (tree is CALTREE): digits go to the selected field;
// the second one sets the time, date or alarm time, then refreshes to today and redraws.
void ofc_key(OBJECT* tree, int16_t key);
