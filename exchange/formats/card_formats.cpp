// Dispatch by format; the CSV layout of cards lives here, the CSV rules in csv.cpp and the
// address books' columns in csv_contacts.cpp.
#include "exchange/formats/card_formats.h"

#include "exchange/base/text_encoding.h"
#include "exchange/formats/contact.h"
#include "exchange/formats/csv.h"
#include "exchange/formats/csv_contacts.h"
#include "exchange/formats/json.h"
#include "exchange/formats/vcard.h"

#include <algorithm>
#include <cctype>

namespace exchange {
namespace {

CsvRow csv_header() {
    CsvRow header{"title"};
    for (int i = 1; i <= kCardLines; ++i)
        header.push_back("line" + std::to_string(i));
    return header;
}

std::string csv_cards(const std::vector<Card>& cards) {
    std::string out = csv_format_row(csv_header());
    for (const Card& card : cards) {
        CsvRow row{card.title};
        row.insert(row.end(), card.lines.begin(), card.lines.end());
        out += csv_format_row(row);
    }
    return out;
}

bool blank_row(const CsvRow& row) {
    return row.size() == 1 && row[0].empty();
}

bool our_header(CsvRow row) {
    for (std::string& name : row)
        name = text_lower(name);
    return row == csv_header();
}

ParsedCards our_csv_cards(const CsvTable& table) {
    ParsedCards result;
    size_t fields = csv_header().size();
    for (size_t r = 1; r < table.rows.size(); ++r) {
        const CsvRow& row = table.rows[r];
        if (blank_row(row))
            continue;
        if (row.size() != fields) {
            result.cards.clear();
            result.error = "line " + std::to_string(table.lines[r]) + ": the record has " +
                           std::to_string(row.size()) + " fields, not " + std::to_string(fields);
            return result;
        }
        Card card;
        card.title = row[0];
        std::copy(row.begin() + 1, row.end(), card.lines.begin());
        result.cards.push_back(std::move(card));
        result.lines.push_back(table.lines[r]);
    }
    return result;
}

std::string card_named(size_t number, const std::string& title) {
    return "card " + std::to_string(number) + " (" + text_quoted(title) + "): ";
}

bool empty_card(const Card& card) {
    return card.title.empty() && std::all_of(card.lines.begin(), card.lines.end(),
                                             [](const std::string& line) { return line.empty(); });
}

ParsedCards cards_of_contacts(const std::vector<Contact>& contacts, bool truncate) {
    ParsedCards result;
    for (const Contact& contact : contacts) {
        ContactCard c = contact_card(contact, truncate);
        std::string card = card_named(result.cards.size() + 1, contact.name);
        if (!contact.not_kept.empty()) {
            std::string names;
            for (const std::string& n : contact.not_kept)
                names += (names.empty() ? "" : ", ") + n;
            result.left_out.push_back({contact.line, card + "not kept: " + names});
        }
        for (const LeftOut& l : c.left_out)
            result.left_out.push_back({l.line, card + l.text});
        if (empty_card(c.card) && c.left_out.empty())
            result.left_out.push_back(
                {contact.line, card + "it has no name and no line: the card is empty"});
        result.cards.push_back(std::move(c.card));
        result.lines.push_back(contact.line);
    }
    return result;
}

// The text as UTF-8, or the error naming the line of the first byte that is not.
std::optional<std::string> utf8_text(std::string_view text, TextEncoding encoding,
                                     std::string* error) {
    size_t bad = 0;
    std::optional<std::string> utf8 = text_to_utf8(text, encoding, &bad);
    if (!utf8) {
        size_t line = 1 + static_cast<size_t>(std::count(
                              text.begin(), text.begin() + static_cast<long>(bad), '\n'));
        *error = "line " + std::to_string(line) +
                 (encoding == TextEncoding::Utf8
                      ? ": the text is not UTF-8 (say its encoding: --encoding latin1 or cp1252)"
                      : ": a byte is no character of the encoding");
    }
    return utf8;
}

ParsedCards parse_csv(std::string_view text, const ReadOptions& options) {
    ParsedCards result;
    std::optional<std::string> utf8 = utf8_text(text, options.encoding, &result.error);
    if (!utf8)
        return result;
    std::string_view t = *utf8;
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (t.starts_with(kBom))
        t.remove_prefix(kBom.size());
    CsvTable table = csv_parse(t, csv_separator(t));
    if (!table.error.empty()) {
        result.error = table.error;
        return result;
    }
    if (table.rows.empty()) {
        result.error = "it has no header line (title,line1,...,line7 or an address book's)";
        return result;
    }
    if (our_header(table.rows[0]))
        return our_csv_cards(table);
    CsvContacts contacts = csv_contacts(table);
    if (!contacts.error.empty()) {
        result.error = "line " + std::to_string(table.lines[0]) + ": " + contacts.error;
        return result;
    }
    return cards_of_contacts(contacts.contacts, options.truncate);
}

} // namespace

std::optional<CardFormat> card_format_named(std::string_view name) {
    std::string n = text_lower(name);
    if (n == "csv")
        return CardFormat::Csv;
    if (n == "vcard" || n == "vcf")
        return CardFormat::Vcard;
    if (n == "vcard3")
        return CardFormat::Vcard3;
    if (n == "json")
        return CardFormat::Json;
    return std::nullopt;
}

std::optional<CardFormat> card_format_of_file(std::string_view path) {
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    std::optional<CardFormat> f = card_format_named(path.substr(dot + 1));
    return f == CardFormat::Vcard3 ? std::nullopt : f;
}

bool card_format_is_vcard(CardFormat format) {
    return format == CardFormat::Vcard || format == CardFormat::Vcard3;
}

std::string cards_format(CardFormat format, const std::vector<Card>& cards,
                         const std::vector<std::string>& uids) {
    switch (format) {
    case CardFormat::Csv:
        return csv_cards(cards);
    case CardFormat::Vcard:
    case CardFormat::Vcard3: {
        std::string out;
        VcardVersion v = format == CardFormat::Vcard ? VcardVersion::V4 : VcardVersion::V3;
        for (size_t i = 0; i < cards.size(); ++i)
            out += vcard_of_card(cards[i], i < uids.size() ? uids[i] : "", v);
        return out;
    }
    case CardFormat::Json:
        return json_format(cards);
    }
    return {};
}

ParsedCards cards_parse(CardFormat format, std::string_view text, const ReadOptions& options) {
    std::string encoding = text_unreadable_encoding(text);
    if (encoding == "UTF-16" || (encoding == "Shift-JIS" && options.encoding == TextEncoding::Utf8))
        return {{},
                {},
                {},
                "the text is in " + encoding + ", which is not read here; save it as UTF-8"};
    switch (format) {
    case CardFormat::Csv:
        return parse_csv(text, options);
    case CardFormat::Vcard:
    case CardFormat::Vcard3: {
        VcardContacts v = vcard_read(text, options.encoding);
        if (!v.error.empty())
            return {{}, {}, {}, v.error};
        return cards_of_contacts(v.contacts, options.truncate);
    }
    case CardFormat::Json: {
        ParsedCards result;
        std::optional<std::string> utf8 = utf8_text(text, options.encoding, &result.error);
        if (!utf8)
            return result;
        JsonCards j = json_parse(*utf8, options.truncate);
        std::vector<CardNotice> dropped;
        for (std::string& d : j.dropped)
            dropped.push_back({0, std::move(d)});
        return {std::move(j.cards), std::move(dropped), {}, j.error};
    }
    }
    return {};
}

} // namespace exchange
