// Editing the seven lines of the card in front in place.
// Every objc_edit names CARDTREE, the edited line and the one shared cursor index.
#pragma once

#include <cstdint>

extern int16_t card_editing;  // 1 while a line of the card in front has the cursor
extern int16_t card_edit_obj; // the line being edited, CARDTREE object 9..15
extern int16_t card_edit_idx; // the cursor index objc_edit keeps
void card_reset_edit();       // no edit, as the program is loaded

// A key from evnt_multi (scan code high, character low): Return or line feed starts editing
// on line 1 or moves to the next line (7 wraps to 1); other keys go to the edited line.
void card_key(int16_t key);
void card_edit_start(int16_t object); // object 9..15; nothing with an empty index
void card_edit_end();                 // writes the card in front back when a line was being edited
// The edit cursor is drawn in XOR: a redraw of the card window under it erases it, and the
// end of the edit would then draw it back as a stray line. A redraw of the window is wrapped
// in card_edit_hide and card_edit_show, which put the cursor back where it was.
void card_edit_hide();
void card_edit_show();
