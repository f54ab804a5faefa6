// Drawing a single object: its box (border and fill), its text or image, then its states,
// in the PC AES's order. Everything is clipped to the screen's current clip.
#pragma once

#include "gem/gem.h"

namespace host::aes {

// Draws o with its rectangle at r (screen coordinates); children are not drawn.
void draw_object(const OBJECT& o, GRECT r);
// The rectangle the states work on: r shrunk by a positive border thickness, else r.
GRECT object_interior(const OBJECT& o, GRECT r);
// Everything drawing o at r may paint: borders outside, shadow, outline, text running over.
// An empty box paints nothing, so its place adds nothing to the rest.
GRECT object_extent(const OBJECT& o, GRECT r);

} // namespace host::aes
