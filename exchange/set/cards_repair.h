// Rebuilding a consistent card file set from what its files hold: every card whose index slot can
// be read, its title and lines truncated to 30 characters, a record of its own for each card, the
// cards in key order and the free list made anew from the records no card holds.
#pragma once

#include "exchange/set/set_bytes.h"

#include <string>
#include <vector>

namespace exchange {

struct RepairResult {
    std::string error;                // empty when the set was repaired (or was consistent)
    std::vector<std::string> changes; // what was changed, one line each, UTF-8
    std::vector<std::string> kept;    // the names the original files were kept under
};

// Checks the set; a consistent set is left as it is. Otherwise the originals are kept beside the
// set (card_set_keep_originals), the consistent set is written by the accessory's own code into a
// copy beside the set, and the copy replaces the set (card_set_replace).
RepairResult cards_repair(CardSet* set);

} // namespace exchange
