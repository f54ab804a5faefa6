// Object tree helpers beside the objc_* calls: walking, parents, rectangles and how far an
// object paints outside its rectangle.
#pragma once

#include "gem/gem.h"

namespace host::aes {

int16_t tree_parent(const OBJECT* tree, int16_t obj); // -1 for the root
GRECT tree_screen_rect(OBJECT* tree, int16_t obj);    // objc_offset with ob_width / ob_height
GRECT tree_extent(OBJECT* tree, int16_t obj);         // what drawing the object may paint
int16_t object_thickness(const OBJECT& o);              // the border thickness its type uses
// Draws one object (no children) at its screen position, clipped to the current clip.
void object_draw_one(OBJECT* tree, int16_t obj);

} // namespace host::aes
