// Small stand-ins for the two trees the office works on, OFFICETREE and CALTREE, built with
// fake::build_tree: every text object of the real trees with a buffer of its real size and
// guard bytes behind it, the root of OFFICETREE sized and outlined as the real one, EXIT its
// default object, and the two switches of CALTREE as the real tree starts them.
#pragma once

#include "tests/kit/text_trees.h"

namespace fake {

// Builds both trees afresh and points OFFICETREE and CALTREE at them.
void reset_office_trees();

} // namespace fake
