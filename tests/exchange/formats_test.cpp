// The three card formats: texts that need quoting or escaping come back as they went out, and
// malformed input is refused with a reason that names where it is.
#include "exchange/card_formats.h"
#include "exchange/csv.h"
#include "exchange/vcard.h"

#include <gtest/gtest.h>

namespace {

using exchange::Card;
using exchange::CardFormat;

std::vector<Card> tricky_cards() {
    std::vector<Card> cards(3);
    cards[0].title = "Müller, Hans";
    cards[0].lines = {"Tel. \"0221\" 12 34", "a;b,c\\d", "", " leading and trailing ", "", "", "ß"};
    cards[1].title = "";
    cards[2].title = "Zebra \\n";
    cards[2].lines[6] = "last line, only";
    return cards;
}

class Formats : public ::testing::TestWithParam<CardFormat> {};

TEST_P(Formats, CardsComeBackAsTheyWentOut) {
    std::vector<Card> cards = tricky_cards();
    std::string text = exchange::cards_format(GetParam(), cards);
    exchange::ParsedCards back = exchange::cards_parse(GetParam(), text, false);
    ASSERT_EQ(back.error, "");
    ASSERT_EQ(back.cards.size(), cards.size());
    for (size_t k = 0; k < cards.size(); ++k) {
        EXPECT_EQ(back.cards[k].title, cards[k].title);
        EXPECT_EQ(back.cards[k].lines, cards[k].lines);
    }
}

TEST_P(Formats, NoCardsIsAnEmptyListNotAnError) {
    exchange::ParsedCards back =
        exchange::cards_parse(GetParam(), exchange::cards_format(GetParam(), {}), false);
    EXPECT_EQ(back.error, "");
    EXPECT_TRUE(back.cards.empty());
}

INSTANTIATE_TEST_SUITE_P(All, Formats,
                         ::testing::Values(CardFormat::Csv, CardFormat::Vcard, CardFormat::Json));

TEST(Csv, QuotesOnlyWhatNeedsQuotesAndEndsRecordsWithCrLf) {
    EXPECT_EQ(exchange::csv_format_row({"plain", "a,b", "say \"hi\"", "two\nlines", ""}),
              "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\r\n");
}

TEST(Csv, ReadsLfAndCrLfAndALastRecordWithoutLineBreak) {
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

void PrintTo(const BadText& b, std::ostream* os) {
    *os << b.error;
}

class Refused : public ::testing::TestWithParam<BadText> {};

TEST_P(Refused, WithAReasonThatSaysWhere) {
    exchange::ParsedCards r = exchange::cards_parse(GetParam().format, GetParam().text, false);
    EXPECT_TRUE(r.cards.empty());
    EXPECT_NE(r.error.find(GetParam().error), std::string::npos) << r.error;
}

const std::string kHeader = "title,line1,line2,line3,line4,line5,line6,line7\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(
        BadText{CardFormat::Csv, "", "no header"},
        BadText{CardFormat::Csv, "name,phone\r\nA,1\r\n", "not the header"},
        BadText{CardFormat::Csv, kHeader + "A,,,,,,,\r\nB,1\r\n", "record 2 has 2 fields, not 8"},
        BadText{CardFormat::Csv, kHeader + "\"A,,,,,,,\r\n",
                "line 2: a quoted field is not closed"},
        BadText{CardFormat::Csv, kHeader + "\"A\"x,,,,,,,\r\n",
                "line 2: text after the closing quote"},
        BadText{CardFormat::Csv, kHeader + "A\"b,,,,,,,\r\n", "line 2: a quote inside a field"},
        BadText{CardFormat::Vcard, "BEGIN:VCARD\r\nVERSION:4.0\r\nNOTE:x\r\nEND:VCARD\r\n",
                "vCard 1: it has no FN"},
        BadText{CardFormat::Vcard,
                "BEGIN:VCARD\r\nFN:a\r\nNOTE:1\\n2\\n3\\n4\\n5\\n6\\n7\\n8\r\nEND:VCARD\r\n",
                "its NOTE has 8 lines, a card holds 7"},
        BadText{CardFormat::Vcard, "BEGIN:VCARD\r\nFN:a\r\n", "vCard 1 has no END:VCARD"},
        BadText{CardFormat::Vcard, "FN:a\r\n", "text outside a vCard"},
        BadText{CardFormat::Json, "{\"title\": \"a\"}", "not a JSON array"},
        BadText{CardFormat::Json, "[{\"title\": \"a\"}, {\"lines\": []}]",
                "card 2 has no \"title\""},
        BadText{CardFormat::Json, "[{\"title\": \"a\", \"lines\": [1]}]",
                "card 1 has a line 1 that is not a string"},
        BadText{
            CardFormat::Json,
            "[{\"title\": \"a\", \"lines\": [\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\"]}]",
            "card 1 has 8 lines"},
        BadText{CardFormat::Json, "[{\"title\": \"a\"", "not valid JSON"}));

TEST(Vcard, FoldsLongLinesWithinUtf8CharactersAndReadsThemBack) {
    Card card;
    card.title = "T";
    for (std::string& line : card.lines)
        line = "äöüäöüäöüäöüäöüäöüäöüäöüäöüäöü"; // 30 characters, 60 octets
    std::string text = exchange::vcard_format({card});
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        std::string line = text.substr(start, end - start);
        EXPECT_LE(line.size(), 75u) << line;
        EXPECT_NE(static_cast<unsigned char>(line.empty() ? 'a' : line[line[0] == ' ' ? 1 : 0]) &
                      0xC0,
                  0x80u)
            << "a line begins inside a character: " << line;
        start = end + 2;
    }
    exchange::VcardCards back = exchange::vcard_parse(text, false);
    ASSERT_EQ(back.error, "");
    EXPECT_EQ(back.cards[0].lines, card.lines);
}

TEST(Vcard, ReadsGroupsParametersAndOtherVersionsAndKeepsOnlyFnAndNote) {
    std::string text =
        "BEGIN:VCARD\nVERSION:3.0\nN:Doe;John;;;\nitem1.FN;CHARSET=UTF-8:John\\, Doe\n"
        "TEL;TYPE=\"work,voice\":123\nNOTE;LANGUAGE=en:one\\ntwo\nEND:VCARD\n";
    exchange::VcardCards r = exchange::vcard_parse(text, false);
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.cards.size(), 1u);
    EXPECT_EQ(r.cards[0].title, "John, Doe");
    EXPECT_EQ(r.cards[0].lines[0], "one");
    EXPECT_EQ(r.cards[0].lines[1], "two");
}

TEST(Vcard, LinesPastTheSeventhGoOnlyWhenEmptyOrAllowed) {
    std::string text =
        "BEGIN:VCARD\r\nFN:a\r\nNOTE:1\\n2\\n3\\n4\\n5\\n6\\n7\\n\\n\r\nEND:VCARD\r\n";
    EXPECT_EQ(exchange::vcard_parse(text, false).error, "");
    std::string eight =
        "BEGIN:VCARD\r\nFN:a\r\nNOTE:1\\n2\\n3\\n4\\n5\\n6\\n7\\n8\r\nEND:VCARD\r\n";
    exchange::VcardCards r = exchange::vcard_parse(eight, true);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.cards[0].lines[6], "7");
}

TEST(CardFormats, ChosenByNameOrByTheFilesExtension) {
    EXPECT_EQ(exchange::card_format_named("VCARD"), CardFormat::Vcard);
    EXPECT_EQ(exchange::card_format_named("xml"), std::nullopt);
    EXPECT_EQ(exchange::card_format_of_file("out/cards.vcf"), CardFormat::Vcard);
    EXPECT_EQ(exchange::card_format_of_file("a.b/cards"), std::nullopt);
    EXPECT_EQ(exchange::card_format_of_file("cards.JSON"), CardFormat::Json);
}

} // namespace
