// A card written back into the vCard it came from, changing only what the card shows. Each of
// the card's lines is tied to the property it came from (with its parameters, group and
// label): a changed line changes that property's value, a cleared line removes that property,
// a new line adds a property (or goes to the note). FN and N change only with the title.
// Everything else, the vCard's version, its folding and its line breaks included, stays as it
// was, byte for byte.
#pragma once

#include "exchange/base/card_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace exchange {

struct VcardMerged {
    std::string text;     // the vCard with the card's changes; seen itself when there were none
    Card card;            // the card it gives (UTF-8), the card written back wherever it can
    bool in_part = false; // its card shows only part of it
};

// The vCard text seen (one vCard, as another program wrote it) with the card (UTF-8) written
// into it; rev is REV's value when anything changed ("20270104T211440Z"). nullopt when seen is
// not one vCard that can be read.
std::optional<VcardMerged> vcard_merge(std::string_view seen, const Card& card,
                                       std::string_view rev);

} // namespace exchange
