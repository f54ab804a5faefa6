// Adding cards to a card file set as if they had been typed: the set that the accessory's own
// insert gives for each card in the order given, with its order of keys and its reuse of free
// records, made in one pass (cards_build.h) or, where that does not apply, card by card.
#pragma once

#include "exchange/base/card_text.h"
#include "exchange/set/set_files.h"

#include <string>
#include <vector>

namespace exchange {

struct ImportResult {
    std::string error; // empty when every card was added
    int before = 0;    // cards in the set before
    int after = 0;     // and after
};

// How the cards get into the copy: OnePass where it applies, else card by card; CardByCard
// inserts each through the accessory (the same files, for comparing).
enum class ImportWay { OnePass, CardByCard };

// Adds cards (stored form, each text at most 30 characters without NUL) to the set, which is
// made when it does not exist. The work is done on a copy in a folder beside the set, which
// then replaces the set (card_set_replace); after a failure the set is as it was.
ImportResult cards_import(CardSet* set, const std::vector<Card>& cards,
                          ImportWay way = ImportWay::OnePass);

// Leaves out of cards (stored form) those whose title and seven lines a card of the set has
// already (a set that does not exist has none). "" or what went wrong reading the set.
std::string cards_drop_existing(const CardSet& set, std::vector<Card>* cards);

// Puts seven stored lines into CARDTREE's line buffers for card_write_lines, each buffer
// cleared whole first so that no byte of an earlier text stays behind the NUL.
void cards_put_lines(const std::array<std::string, kCardLines>& lines);

} // namespace exchange
