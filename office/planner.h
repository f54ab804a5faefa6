// The office window's clicks and the day planner dialog.
#pragma once

#include "gem/gem.h"

// Every record of the office as the program is loaded.
void ofc_reset();

// A button press at screen position mx, my in the office window: arrows, the month/year
// selector, the clock and date fields, the two switches, or a day cell opening the planner.
void ofc_click(int16_t mx, int16_t my);
// Opens the planner on the day of cell (12..53) of the shown month; returns when it is left,
// with today's page back in OFFICETREE and the slots rebuilt.
void ofc_planner(int16_t cell);
// Sets a box character's symbol and text colour; redraws its area while the office window is
// open.
void ofc_set_boxchar(OBJECT* tree, int16_t object, int16_t character, int16_t colour);
