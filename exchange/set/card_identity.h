// What a card is known by outside the accessory: a UID that stays the same in every export for
// as long as the card exists, whatever is done to its lines, and that no other card of any
// set of any installation has.
//
// A card's set, its data record and its title tell it apart from every other card: the record
// is given to the card when it is inserted and stays its own until it is deleted, and the
// title is set at the insert and can never be edited (only the seven lines can), so neither
// changes while the card exists, and no two cards of a set share a record. A card deleted
// gives its record back for reuse: the next card made in it has a title of its own, so it gets
// a UID of its own. Only a card made in that record under the very same title cannot be told
// from the old one in the files (which hold nothing more about a card); it keeps the old UID,
// and other programs see the old contact with new lines.
#pragma once

#include "exchange/set/set_files.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace exchange {

struct CardIdentity {
    int16_t record;    // the card's data record
    std::string title; // as stored (code page 437)
};

// The set as its cards' UIDs name it: its path inside the data folder (the drive letter
// folder, the folders and the base name, in upper case as DOS sees them), so that the data
// folder can be moved whole; a set outside the data folder by its absolute path.
std::string card_set_scope(const CardSet& set, const std::filesystem::path& data_dir);

// The UID of a card, a UUID in text form (also usable as a file name).
std::string card_uid(std::string_view installation_id, std::string_view set_scope,
                     const CardIdentity& card);

} // namespace exchange
