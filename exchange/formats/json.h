// Cards as JSON: an array of objects {"title": "...", "lines": ["...", ... seven]}.
#pragma once

#include "exchange/base/card_text.h"

#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// Texts are UTF-8; the array is written two spaces deep with one card per object.
std::string json_format(const std::vector<Card>& cards);

struct JsonCards {
    std::vector<Card> cards;
    std::string error;                // empty when the text was an array of cards
    std::vector<std::string> dropped; // one line for each card whose extra lines were dropped
};
// "lines" may be missing or hold fewer than seven strings (the rest are empty); more than
// seven are an error unless those after the seventh are empty or drop_extra_lines is set
// (each card they are dropped from is named).
JsonCards json_parse(std::string_view text, bool drop_extra_lines);

} // namespace exchange
