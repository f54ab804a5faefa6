// The card window's partial redraw, and hiding and showing objects of CARDTREE in it.
#pragma once

#include "gem/gem.h"

// Redraws the object's area grown by one pixel on every side in the card window, drawing the
// tree from start; nothing is drawn while the card window is closed.
void obj_card_redraw(OBJECT* tree, int16_t object, int16_t start);
void obj_card_hide(int16_t object); // HIDETREE on CARDTREE object, then redraw its area
void obj_card_show(int16_t object);
