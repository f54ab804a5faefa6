// The three formats cards are exchanged in, chosen by name or by a file's extension, and the
// card lists written to and read from each. Texts are UTF-8 throughout.
#pragma once

#include "exchange/card_text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

enum class CardFormat { Csv, Vcard, Json };

// "csv", "vcard" (or "vcf"), "json"; nullopt for any other name.
std::optional<CardFormat> card_format_named(std::string_view name);
// The format a file's extension names (.csv, .vcf or .vcard, .json); nullopt otherwise.
std::optional<CardFormat> card_format_of_file(std::string_view path);

std::string cards_format(CardFormat format, const std::vector<Card>& cards);

struct ParsedCards {
    std::vector<Card> cards;
    std::string error; // empty when the whole text was read
};
// A CSV text starts with the header title,line1,...,line7; its records have those eight
// fields (blank lines are skipped). drop_extra_lines lets lines past the seventh go.
ParsedCards cards_parse(CardFormat format, std::string_view text, bool drop_extra_lines);

} // namespace exchange
