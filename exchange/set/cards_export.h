// Reading a whole card file set through the accessory's own storage code, for the exports.
#pragma once

#include "exchange/base/card_text.h"
#include "exchange/set/set_files.h"

#include <string>
#include <vector>

namespace exchange {

// Every card of the set in index order, in its stored form (code page 437), and when records
// is given the data record of each. The set is read from a temporary copy, so the
// accessory's repairs at opening never touch it. "" or what went wrong.
std::string cards_read(const CardSet& set, std::vector<Card>* cards,
                       std::vector<int16_t>* records = nullptr);

// On the accessory's thread, with the set open: every card in index order and, when records is
// given, the data record of each; false when the index ends before its count.
bool cards_read_open(std::vector<Card>* cards, std::vector<int16_t>* records);

// Reads the set mapped as drive S: through the accessory (on its thread); "" or the failure.
std::string cards_read_mapped(const CardSet& set, std::vector<Card>* cards,
                              std::vector<int16_t>* records = nullptr);

} // namespace exchange
