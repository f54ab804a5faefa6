// The three card formats: texts that need quoting or escaping come back as they went out, and
// malformed input is refused with a reason that names where it is.
#include "exchange_fixture.h"

#include "exchange/formats/card_formats.h"
#include "exchange/formats/csv.h"
#include "exchange/formats/vcard.h"

#include <gtest/gtest.h>

namespace {

using exchange::Card;
using exchange::CardFormat;

// Each card carries text that one of the formats gives a meaning to: the comma and quote for CSV,
// the semicolon, comma and backslash for vCard, the quote and backslash for JSON. The second card
// is empty throughout and must still come back as a card.
std::vector<Card> tricky_cards() {
    std::vector<Card> cards(3);
    cards[0].title = "Müller, Hans";
    // The blank lines and the outer spaces are part of the card. A reader that trimmed would lose
    // the spaces, and one that dropped blank lines would move the "ß" up from index 6.
    cards[0].lines = {"Tel. \"0221\" 12 34", "a;b,c\\d", "", " leading and trailing ", "", "", "ß"};
    cards[1].title = "";
    // A backslash followed by the letter n, not a line break. If the writer left the backslash
    // unescaped, a vCard or JSON reader would turn the pair into a line break.
    cards[2].title = "Zebra \\n";
    cards[2].lines[6] = "last line, only";
    return cards;
}

class Formats : public ::testing::TestWithParam<CardFormat> {};

TEST_P(Formats, CardsComeBackAsTheyWentOut) {
    std::vector<Card> cards = tricky_cards();
    // One uid for each card, in the same order. They may be alike here because only titles and
    // lines are compared.
    std::vector<std::string> uids(cards.size(), "6ba7b810-9dad-11d1-80b4-00c04fd430c8");
    std::string text = exchange::cards_format(GetParam(), cards, uids);
    exchange::ParsedCards back = exchange::cards_parse(GetParam(), text, {});
    // The error and the size are asserted, not just expected, because the loop below indexes
    // back.cards by the positions of cards.
    ASSERT_EQ(back.error, "");
    ASSERT_EQ(back.cards.size(), cards.size());
    for (size_t k = 0; k < cards.size(); ++k) {
        EXPECT_EQ(back.cards[k].title, cards[k].title);
        EXPECT_EQ(back.cards[k].lines, cards[k].lines);
    }
}

// For CSV the text of no cards cannot be empty: the Refused cases want "" to fail with "no
// header", so the header has to be written even when no record follows.
TEST_P(Formats, NoCardsIsAnEmptyListNotAnError) {
    exchange::ParsedCards back =
        exchange::cards_parse(GetParam(), exchange::cards_format(GetParam(), {}, {}), {});
    EXPECT_EQ(back.error, "");
    EXPECT_TRUE(back.cards.empty());
}

INSTANTIATE_TEST_SUITE_P(All, Formats,
                         ::testing::Values(CardFormat::Csv, CardFormat::Vcard, CardFormat::Vcard3,
                                           CardFormat::Json),
                         [](const auto& info) -> std::string {
                             switch (info.param) {
                             case CardFormat::Csv:
                                 return "csv";
                             case CardFormat::Vcard:
                                 return "vcard";
                             case CardFormat::Vcard3:
                                 return "vcard3";
                             case CardFormat::Json:
                                 return "json";
                             }
                             return "format_" + std::to_string(int(info.param));
                         });

TEST(Csv, QuotesOnlyWhatNeedsQuotesAndEndsRecordsWithCrLf) {
    // Doubling shows in the third field: say "hi" becomes "say ""hi""". The line feed inside the
    // fourth field stays as it is, the empty fifth field gets no quotes, and only the record's end
    // is CR LF.
    EXPECT_EQ(exchange::csv_format_row({"plain", "a,b", "say \"hi\"", "two\nlines", ""}),
              "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\r\n");
}

TEST(Csv, ReadsLfAndCrLfAndALastRecordWithoutLineBreak) {
    // The three records end in CR LF, in LF and in nothing. The CR LF between x and y is inside
    // quotes, so it is data and ends no record. The comma after "last" opens one more field, an
    // empty one, which gives that row two fields.
    exchange::CsvTable t = exchange::csv_parse("a,b\r\n\"x\r\ny\",\"\"\nlast,");
    ASSERT_EQ(t.error, "");
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[1], (exchange::CsvRow{"x\r\ny", ""}));
    EXPECT_EQ(t.rows[2], (exchange::CsvRow{"last", ""}));
}

struct BadText {
    CardFormat format;
    std::string text;
    std::string error; // part of the message
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of BadText.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const BadText& b, std::ostream* os) {
    *os << b.error;
}

class Refused : public ::testing::TestWithParam<BadText> {};

// Refusal covers the whole input: where a good record comes before the bad one, as card A does
// before the short record B, the good one is not handed back either. The error is searched for a
// part, so the message may say more than the case lists.
TEST_P(Refused, WithAReasonThatSaysWhere) {
    exchange::ParsedCards r = exchange::cards_parse(GetParam().format, GetParam().text, {});
    EXPECT_TRUE(r.cards.empty());
    EXPECT_NE(r.error.find(GetParam().error), std::string::npos) << r.error;
}

const std::string kHeader = "title,line1,line2,line3,line4,line5,line6,line7\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(
        BadText{CardFormat::Csv, "", "no header"},
        BadText{CardFormat::Csv, "colour,size\r\nA,1\r\n",
                "line 1: its header is neither title,line1,...,line7 nor an address book's"},
        BadText{CardFormat::Csv, kHeader + "A,,,,,,,\r\nB,1\r\n",
                "line 3: the record has 2 fields, not 8"},
        BadText{CardFormat::Csv, kHeader + "A,\xE4,,,,,,\r\n",
                "line 2: the text is not UTF-8 (say its encoding: --encoding latin1 or cp1252)"},
        BadText{CardFormat::Csv, kHeader + "\"A,,,,,,,\r\n",
                "line 2: a quoted field is not closed"},
        BadText{CardFormat::Csv, kHeader + "\"A\"x,,,,,,,\r\n",
                "line 2: text after the closing quote"},
        BadText{CardFormat::Csv, kHeader + "A\"b,,,,,,,\r\n", "line 2: a quote inside a field"},
        BadText{CardFormat::Vcard, "BEGIN:VCARD\r\nFN:a\r\n", "line 1: vCard 1 has no END:VCARD"},
        BadText{CardFormat::Vcard, "FN:a\r\n", "line 1: text outside a vCard"},
        BadText{CardFormat::Vcard, "BEGIN:VCARD\r\nFN:a\r\nno colon\r\nEND:VCARD\r\n",
                "line 3: 'no colon' is no property of a vCard"},
        BadText{CardFormat::Vcard, "BEGIN:VCARD\r\nFN:a\r\nNOTE:\xE4\r\nEND:VCARD\r\n",
                "line 3: vCard 1: NOTE: its value is not UTF-8"},
        BadText{CardFormat::Vcard, "BEGIN:VCARD\r\nFN;CHARSET=KOI8-R:a\r\nEND:VCARD\r\n",
                "line 2: vCard 1: FN: its CHARSET KOI8-R is none of"},
        BadText{CardFormat::Json, "{\"title\": \"a\"}", "not a JSON array"},
        BadText{CardFormat::Json, "[{\"title\": \"a\"}, {\"lines\": []}]",
                "card 2 has no \"title\""},
        BadText{CardFormat::Json, "[{\"title\": \"a\", \"lines\": [1]}]",
                "card 1 has a line 1 that is not a string"},
        BadText{
            CardFormat::Json,
            "[{\"title\": \"a\", \"lines\": [\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\"]}]",
            "card 1 has 8 lines"},
        BadText{CardFormat::Json, "[{\"title\": \"a\"", "not valid JSON"}),
    [](const auto& info) { return fx::case_name(info.param.error); });

TEST(Vcard, FoldsLongLinesWithinUtf8CharactersAndReadsThemBack) {
    Card card;
    card.title = "T";
    for (std::string& line : card.lines)
        line = "äöüäöüäöüäöüäöüäöüäöüäöüäöüäöü"; // 30 characters, 60 octets
    std::string text = exchange::vcard_of_card(card, "6ba7b810-9dad-11d1-80b4-00c04fd430c8",
                                               exchange::VcardVersion::V4);
    size_t start = 0;
    while (start < text.size()) {
        // The last line needs its CR LF too: without it find returns npos and the test stops. With
        // it, start lands on text.size() and the loop ends.
        size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        std::string line = text.substr(start, end - start);
        EXPECT_LE(line.size(), 75u) << line;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, and masking with 0xC0 leaves 0x80
        // for exactly those. A folded line starts with a space that is not part of the text, so
        // there the byte after it is checked. Each umlaut takes two octets, so a fold at a fixed
        // octet count could split one.
        EXPECT_NE(static_cast<unsigned char>(line.empty() ? 'a' : line[line[0] == ' ' ? 1 : 0]) &
                      0xC0,
                  0x80u)
            << "a line begins inside a character: " << line;
        start = end + 2;
    }
    exchange::VcardCard back = exchange::vcard_to_card(text);
    ASSERT_EQ(back.error, "");
    EXPECT_EQ(back.card.card.lines, card.lines);
    EXPECT_EQ(back.uid, "6ba7b810-9dad-11d1-80b4-00c04fd430c8");
}

// Case does not matter in names or extensions, and an unknown name gives no format. In "a.b/cards"
// the dot belongs to the folder, so the file has no extension to choose by.
TEST(CardFormats, ChosenByNameOrByTheFilesExtension) {
    EXPECT_EQ(exchange::card_format_named("VCARD"), CardFormat::Vcard);
    EXPECT_EQ(exchange::card_format_named("vcard3"), CardFormat::Vcard3);
    EXPECT_EQ(exchange::card_format_named("xml"), std::nullopt);
    EXPECT_EQ(exchange::card_format_of_file("out/cards.vcf"), CardFormat::Vcard);
    EXPECT_EQ(exchange::card_format_of_file("a.b/cards"), std::nullopt);
    EXPECT_EQ(exchange::card_format_of_file("cards.JSON"), CardFormat::Json);
}

} // namespace
