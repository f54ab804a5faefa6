// The new set that inserting cards one by one through the accessory would give, made in one
// pass over the files instead of one rewrite of the whole index a card: the same bytes in the
// same files, as the accessory's insert places entries, takes records and writes lines.
//
// It is a second implementation on purpose: the accessory's insert works on one card in the
// 16-bit program's buffers and must stay as the card file has it, while an import of thousands
// of cards cannot pay a rewrite of the index for each. It uses the accessory's own key
// (card_make_key) and its file layout, and where its shortcut does not hold (an index out of
// key order, a free list it cannot read) the caller inserts one by one through the accessory.
// The import's test builds sets of every shape both ways and requires the same files
// (OnePassGivesTheFilesOfInsertingCardByCard); the sync and the importers' fuzz targets check
// every set it makes.
#pragma once

#include "exchange/base/card_text.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace exchange {

// The set's files in folder under their DOS names (dta, ndx, fre), with count cards in its
// index as the accessory counted them at opening. false when the one-pass build does not
// apply (an index out of key order, a free list whose words are missing or foreign, no room):
// the cards are then to be inserted one by one. "" in *error or what could not be read or
// written; the files are then not to be used. *records, when given, receives the record each
// card took, in the order given.
bool cards_build(const std::filesystem::path& dta, const std::filesystem::path& ndx,
                 const std::filesystem::path& fre, int16_t count, const std::vector<Card>& cards,
                 std::string* error, std::vector<int16_t>* records = nullptr);

} // namespace exchange
