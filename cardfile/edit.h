// Editing the seven lines of the card in front in place, and clicks on the card stack.
#pragma once

#include <cstdint>

extern int16_t card_editing;
extern int16_t card_edit_obj;
extern int16_t card_edit_idx;

void card_key(int16_t key);
void card_click(int16_t x, int16_t y);
void card_edit_start(int16_t object);
void card_edit_end(); // writes the card in front back when a line was being edited
