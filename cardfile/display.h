// The card stack display: eleven titles around the card in front, the pulled-out card with
// its lines, the moving-box animation, the not-found box and the vertical slider.
#pragma once

#include <cstdint>

extern int16_t card_pos;       // 1..card_count, 0 with an empty index
extern int16_t card_shown_pos; // what the window shows; differing forces a rebuild
extern int16_t card_pulled;
extern int16_t card_nf_show;
extern int16_t card_nf_shown;
extern int16_t card_nf_hide;

void card_display();
