// objc_edit (declared in gem/aes.h) and where a field's text and cursor are on the screen.
// The cursor is a 1-pixel XOR line, so ED_INIT and ED_END come in pairs, and ED_CHAR erases
// and redraws it around the change. Editing needs no dialog: the card window drives it from
// the accessory's own key events exactly as form_do does.
#pragma once

#include "gem/gem.h"

namespace host::aes {

// The TEDINFO of an editable text object (G_FTEXT, G_FBOXTEXT); nullptr for any other object.
TEDINFO* edit_field_ted(OBJECT* tree, int16_t obj);

// The formatted text of a field on the screen: top left of its first cell, the cell size of
// its font, and its length in characters (the template's).
struct FieldPlace {
    int16_t x = 0, y = 0;
    int16_t cell_w = 8, cell_h = 16;
    int16_t len = 0;
};
FieldPlace edit_field_place(OBJECT* tree, int16_t obj); // obj must be a field
// The cursor line for text index idx: 1 pixel wide, 3 pixels beyond the cell above and below.
GRECT edit_cursor_rect(OBJECT* tree, int16_t obj, int idx);
// Draws the cursor for idx, or erases it when it is drawn there (XOR).
void edit_xor_cursor(OBJECT* tree, int16_t obj, int idx);

} // namespace host::aes
