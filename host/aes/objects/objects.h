// Object tree helpers beside the objc_* calls: walking, parents, rectangles and how far an
// object paints outside its rectangle.
#pragma once

#include "gem/gem.h"

namespace host::aes {

int16_t tree_parent(const OBJECT* tree, int16_t obj); // -1 for the root
GRECT tree_screen_rect(OBJECT* tree, int16_t obj);    // objc_offset with ob_width / ob_height
GRECT tree_extent(OBJECT* tree, int16_t obj);         // what drawing the object may paint
int16_t object_thickness(const OBJECT& o);            // the border thickness its type uses
// Draws one object (no children) at its screen position, clipped to the current clip.
void object_draw_one(OBJECT* tree, int16_t obj);

// ob_spec as the object means it: with INDIRECT, the value ob_spec points to (a uintptr_t).
uintptr_t object_spec(const OBJECT& o);
// ob_spec 0xFFFFFFFF (or all bits set): objc_draw skips the object, objc_change ignores it.
bool object_spec_absent(const OBJECT& o);
// The screen rectangle objc_change inverts for SELECTED: shrunk by a positive thickness.
GRECT tree_interior(OBJECT* tree, int16_t obj);

} // namespace host::aes
