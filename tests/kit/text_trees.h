// Small stand-ins for the accessory's trees, for module tests that need only the texts and a
// few fields of a tree: each text buffer has the real size and is followed by guard bytes, so
// a test can tell whether anything was written beyond a buffer. A test points the six tree
// addresses of support/trees/trees.h at its stand-ins.
#pragma once

#include "gem/gem.h"

namespace fake {

// Lays count objects out as one flat tree: object 0 the root at 0, 0 holding the others in
// order, object i (i > 0) at 8 * i, 100 + i, every object 16 by 16 pixels, the last one LASTOB.
// An object for which buffer_size(i) is above 0 becomes a G_TEXT whose TEDINFO (teds[i]) has
// an empty buffer of that many bytes; the others are G_BOX objects.
void build_tree(OBJECT* objects, TEDINFO* teds, int count, int (*buffer_size)(int object));
// Forgets every buffer handed out, before the trees are built again.
void forget_buffers();
// True when no buffer handed out since forget_buffers was written beyond its size.
bool guards_intact();

} // namespace fake
