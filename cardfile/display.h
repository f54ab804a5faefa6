// The card stack display: eleven titles around the card in front, the pulled-out card with
// its lines, the moving-box animation, the not-found box, the vertical slider, and the clicks
// that bring a card of the stack to the front.
#pragma once

#include <cstdint>

extern int16_t card_pos;       // 1..card_count, 0 with an empty index
extern int16_t card_shown_pos; // what the window shows; differing forces a rebuild
extern int16_t card_pulled;    // 1 while the card in front is drawn pulled out
extern int16_t card_nf_show;   // the next display shows the not-found box
extern int16_t card_nf_shown;  // the not-found box is on the screen
extern int16_t card_nf_hide;   // the next display hides the not-found box
void card_reset_display();     // the records above as the program is loaded

// Clamps card_pos into 1..card_count, updates the not-found box and the slider, and when the
// position changed rebuilds the stack, ending any edit first.
void card_display();
// A click in screen coordinates: a card of the stack comes to the front, a line gets the cursor.
void card_click(int16_t x, int16_t y);

// The slider arithmetic, in double precision one operation at a time, truncated toward zero;
// a division by zero gives 0. Position (0 top .. 1000 bottom): 1000 - (pos - 1) / (count - 1)
// * 1000, so the last card is at the top; size: 6 / max(6, count) * 1000.
int16_t card_slider_position(int16_t pos, int16_t count);
int16_t card_slider_size(int16_t count);
