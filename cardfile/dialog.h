// The card file's dialogs and the information box.
#pragma once

#include "gem/gem.h"

// Runs SEARCHTREE or INFOTREE centred (x on 16 pixels) with the cursor in start (-1 none);
// the object that ended it, drawn normal again. A click on INFOTREE's picture plays a tune.
// A line being edited stays in edit: its cursor is hidden for the box and shown again after.
int16_t card_dialog(OBJECT* tree, int16_t start);
