// The card set's side of a sync: its cards with their data records, read through the
// accessory, and the changes a sync makes, done by the accessory's own insert, delete and line
// writing on a copy beside the set that then takes the set's place, so the set is the old or
// the new one whole at every moment.
#pragma once

#include "exchange/base/card_text.h"
#include "exchange/set/set_files.h"

#include <cstdint>
#include <string>
#include <vector>

namespace exchange {

struct SetCard {
    int16_t record = 0; // its data record: what keeps a card the same card while it changes
    Card card;          // stored form
};

// Every card of the set in index order; none when the set does not exist yet. The set is read
// from a copy, so the accessory's repairs at opening do not touch it. "" or what went wrong.
std::string sync_cards_read(const CardSet& set, std::vector<SetCard>* cards);

struct CardChanges {
    std::vector<int16_t> remove;  // records whose cards go
    std::vector<SetCard> rewrite; // a card given new texts (a new title moves it)
    std::vector<Card> add;        // new cards
};

// Makes the changes (the set is made when it does not exist). *rewritten and *added receive
// the record each rewritten and each added card holds afterwards, in the order given. "" or
// what went wrong; the set is then as it was.
std::string sync_cards_apply(CardSet* set, const CardChanges& changes,
                             std::vector<int16_t>* rewritten, std::vector<int16_t>* added);

// A card's content as one text for hashing and comparing.
std::string sync_card_text(const Card& card);

} // namespace exchange
