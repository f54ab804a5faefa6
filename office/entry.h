// Setting the system date and time (or the alarm call's time) by two digits typed into the
// calendar's clock and date fields.
#pragma once

#include "gem/gem.h"

struct ENTRY_STATE {
    int16_t entry_field;
    int16_t entry_count;
    int16_t entry_value;
};

extern ENTRY_STATE ofc_entry;

void ofc_key(OBJECT* tree, int16_t key);
