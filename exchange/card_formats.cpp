// Dispatch by format; the CSV layout of cards lives here, the CSV rules in csv.cpp.
#include "exchange/card_formats.h"

#include "exchange/csv.h"
#include "exchange/json.h"
#include "exchange/vcard.h"

#include <algorithm>
#include <cctype>

namespace exchange {
namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char gives for bytes above 127 where char is signed.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The one definition of the card layout: csv_cards writes it, our_header compares with it and
// our_csv_cards takes its field count from it, so a change here alters writing and reading
// together.
CsvRow csv_header() {
    CsvRow header{"title"};
    for (int i = 1; i <= kCardLines; ++i)
        header.push_back("line" + std::to_string(i));
    return header;
}

// The header is written even for an empty list, so such a text is still recognised by our_header
// when read back and gives no cards and no error.
std::string csv_cards(const std::vector<Card>& cards) {
    std::string out = csv_format_row(csv_header());
    for (const Card& card : cards) {
        CsvRow row{card.title};
        row.insert(row.end(), card.lines.begin(), card.lines.end());
        out += csv_format_row(row);
    }
    return out;
}

// A row of separators only has more than one field, so it is not blank: with the right number of
// fields it becomes an empty card.
bool blank_row(const CsvRow& row) {
    return row.size() == 1 && row[0].empty();
}

ParsedCards parse_csv_cards(std::string_view text) {
    ParsedCards result;
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.starts_with(kBom))
        text.remove_prefix(kBom.size());
    CsvTable table = csv_parse(text);
    if (!table.error.empty()) {
        result.error = table.error;
        return result;
    }
    CsvRow header = csv_header();
    if (table.rows.empty()) {
        result.error = "it has no header line title,line1,...,line7";
        return result;
    }
    CsvRow first = table.rows[0];
    for (std::string& name : first)
        name = lower(name);
    if (first != header) {
        result.error = "its first line is not the header title,line1,...,line7";
        return result;
    }
    for (size_t r = 1; r < table.rows.size(); ++r) {
        const CsvRow& row = table.rows[r];
        if (blank_row(row))
            continue;
        if (row.size() != header.size()) {
            result.cards.clear();
            result.error = "record " + std::to_string(r) + " has " + std::to_string(row.size()) +
                           " fields, not " + std::to_string(header.size());
            return result;
        }
        Card card;
        card.title = row[0];
        std::copy(row.begin() + 1, row.end(), card.lines.begin());
        result.cards.push_back(std::move(card));
    }
    return result;
}

} // namespace

std::optional<CardFormat> card_format_named(std::string_view name) {
    std::string n = lower(name);
    if (n == "csv")
        return CardFormat::Csv;
    if (n == "vcard" || n == "vcf")
        return CardFormat::Vcard;
    if (n == "json")
        return CardFormat::Json;
    return std::nullopt;
}

std::optional<CardFormat> card_format_of_file(std::string_view path) {
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    return card_format_named(path.substr(dot + 1));
}

std::string cards_format(CardFormat format, const std::vector<Card>& cards) {
    switch (format) {
    case CardFormat::Csv:
        return csv_cards(cards);
    case CardFormat::Vcard:
        return vcard_format(cards);
    case CardFormat::Json:
        return json_format(cards);
    }
    return {};
}

ParsedCards cards_parse(CardFormat format, std::string_view text, bool drop_extra_lines) {
    switch (format) {
    case CardFormat::Csv:
        return parse_csv_cards(text);
    case CardFormat::Vcard: {
        VcardCards v = vcard_parse(text, drop_extra_lines);
        return {std::move(v.cards), v.error};
    }
    case CardFormat::Json: {
        JsonCards j = json_parse(text, drop_extra_lines);
        return {std::move(j.cards), j.error};
    }
    }
    return {};
}

} // namespace exchange
