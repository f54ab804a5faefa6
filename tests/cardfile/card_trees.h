// Small stand-ins for the four trees the card file works on, MENUTREE, CARDTREE, SEARCHTREE and
// INFOTREE, built with fake::build_tree: every text object of the real trees with a buffer of
// its real size and guard bytes behind it, the letter items of the A - N and O - Z menus with
// their letters, the dialogs' roots sized and outlined as the real ones with their exit
// buttons. CARDTREE's objects lie apart, so that each object's area is its own: object i at
// 8 * i, 20 + 4 * i, 256 by 16 pixels, the pulled-out card (8) 256 by 112.
#pragma once

#include "tests/kit/text_trees.h"

#include <string>
#include <utility>
#include <vector>

namespace fake {

// Builds the four trees afresh and points the tree addresses at them.
void reset_card_trees();
// form_do answers in turn: the text typed into SEARCHTREE's title field and the exit object;
// Cancel (3) once they are used up.
void answer_dialogs(std::vector<std::pair<std::string, int16_t>> answers);

} // namespace fake
