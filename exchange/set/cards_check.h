// The rules of a consistent card file set, checked on its bytes: the index count against the
// slots, each card's record in range and used once, the free list against the records, the
// order of the title keys, and a NUL in every title and line.
#pragma once

#include "exchange/set/set_bytes.h"

#include <string>
#include <vector>

namespace exchange {

struct CheckReport {
    std::vector<std::string> problems; // one line for each broken rule, UTF-8; empty: consistent
    size_t cards = 0;                  // the cards the accessory would see
    size_t free = 0;                   // free records listed
};

CheckReport cards_check(const RawSet& raw, const CardSet& set);

// How the user sees a card in a message: "card 3 ('Meier')".
std::string card_label(size_t position, const std::string& cp437_title);

// The number of free records that counts: the claim bounded by the words present, 0 without
// a usable count.
size_t free_count_used(const RawFree& free);

} // namespace exchange
