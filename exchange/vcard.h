// vCard 4.0 (RFC 6350) for cards: FN holds the title, NOTE the seven lines joined with "\n".
// Text values are escaped as the RFC says (backslash, comma, semicolon, newline) and content
// lines are folded after 75 octets, never inside a UTF-8 character.
#pragma once

#include "exchange/card_text.h"

#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// Every card as one vCard, in order. Texts are UTF-8.
std::string vcard_format(const std::vector<Card>& cards);

struct VcardCards {
    std::vector<Card> cards;
    std::string error; // empty when every vCard was read
};
// Reads the FN and NOTE of every vCard (versions 3.0 and 4.0); other properties are not
// kept. A vCard without FN, or whose NOTE has more than seven lines, is an error unless
// the lines after the seventh are empty (or drop_extra_lines is set).
VcardCards vcard_parse(std::string_view text, bool drop_extra_lines);

// The escaped form of a text value, and back; unescape leaves an unknown escape as it stands.
std::string vcard_escape(std::string_view text);
std::string vcard_unescape(std::string_view value);

} // namespace exchange
