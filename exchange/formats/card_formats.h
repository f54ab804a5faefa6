// The formats cards are exchanged in, chosen by name or by a file's extension, and the card
// lists written to and read from each. Texts are UTF-8 throughout.
#pragma once

#include "exchange/base/card_text.h"
#include "exchange/base/text_encoding.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

enum class CardFormat { Csv, Vcard, Vcard3, Json };

// "csv", "vcard" (or "vcf"), "vcard3", "json"; nullopt for any other name.
std::optional<CardFormat> card_format_named(std::string_view name);
// The format a file's extension names (.csv, .vcf or .vcard, .json); nullopt otherwise.
std::optional<CardFormat> card_format_of_file(std::string_view path);
bool card_format_is_vcard(CardFormat format);

// The cards in format; uids (one for each card) are needed by the vCard formats only.
std::string cards_format(CardFormat format, const std::vector<Card>& cards,
                         const std::vector<std::string>& uids);

struct ReadOptions {
    bool truncate = false; // truncate texts to a line's 30 characters, drop lines past the seventh
    TextEncoding encoding = TextEncoding::Utf8; // of the text (vCard: values without CHARSET)
};

// Something of the source that is not on its card, at the line of the source it is on.
struct CardNotice {
    size_t line;
    std::string text; // "card 2 ('Ann Smith'): EMAIL left out: the seven lines are full: ..."
};

struct ParsedCards {
    std::vector<Card> cards;
    std::vector<CardNotice> left_out;
    std::vector<size_t> lines; // where each card begins in the source; empty for JSON
    std::string error;         // empty when the whole text was read; else names the line
};
// CSV: with the header title,line1,...,line7 each record is a card; with an address book's
// header (csv_contacts.h) each is a contact. vCard: each vCard is a contact. Contacts become
// cards as contact_card says (an empty one is named). JSON: an array of {title, lines}. A text in
// UTF-16 or Shift-JIS is refused, naming its encoding.
ParsedCards cards_parse(CardFormat format, std::string_view text, const ReadOptions& options);

} // namespace exchange
