// The office window's clicks and the day planner dialog.
#pragma once

#include "gem/gem.h"

void ofc_click(int16_t mx, int16_t my);
void ofc_planner(int16_t cell);
void ofc_set_boxchar(OBJECT* tree, int16_t object, int16_t character, int16_t colour);
