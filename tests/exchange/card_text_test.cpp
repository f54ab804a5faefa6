// Card texts between UTF-8 and code page 437: what is refused, and why, and what the two ways
// past a refusal make of it.
#include "exchange/base/card_text.h"

#include <gtest/gtest.h>

namespace {

using exchange::TextPolicy;

// One row of the table: the text and policy that go in, and what must come out. The problem text
// is compared just for refused rows, so accepted rows leave it empty.
struct TextCase {
    const char* name;
    std::string utf8;
    // The first member allows cutting to 30 characters, the second is the code page byte to put in
    // for a character that has none; {} turns both off, so such texts are refused.
    TextPolicy policy;
    std::optional<std::string> stored; // nullopt: refused
    std::string problem;               // part of the refusal's reason
};

const std::vector<TextCase>& text_cases() {
    // The literal for "Straße" is split after \xE1 because a hex escape takes in every hex digit
    // that follows, and the "e" would become part of it.
    static const std::vector<TextCase> cases{
        {"umlauts",
         "Müller, Straße",
         {},
         std::string("M\x81ller, Stra\xE1"
                     "e"),
         ""},
        {"thirty_characters", std::string(30, 'x'), {}, std::string(30, 'x'), ""},
        {"thirty_umlauts_count_as_thirty",
         [] {
             // Each "ä" is two bytes in UTF-8, so 60 bytes go in and 30 come out: the limit counts
             // characters, not bytes of the input.
             std::string s;
             for (int i = 0; i < 30; ++i)
                 s += "ä";
             return s;
         }(),
         {},
         std::string(30, '\x84'),
         ""},
        {"thirty_one_refused",
         std::string(31, 'x'),
         {},
         std::nullopt,
         "31 characters long, more than 30"},
        {"thirty_one_truncated",
         std::string(31, 'x'),
         {true, std::nullopt},
         std::string(30, 'x'),
         ""},
        {"euro_refused",
         "5 €",
         {},
         std::nullopt,
         "the character '€' (U+20AC) is not in code page 437"},
        {"euro_replaced", "5 €", {false, uint8_t('?')}, std::string("5 ?"), ""},
        {"newline_refused", "a\nb", {}, std::nullopt, "U+000A is not in code page 437"},
        {"nul_refused", std::string("a\0b", 3), {}, std::nullopt, "U+0000 is not in code page 437"},
        {"invalid_utf8_refused", "ab\xFF", {}, std::nullopt, "not valid UTF-8 (byte 3)"},
        {"overlong_utf8_refused", "\xC0\xAF", {}, std::nullopt, "not valid UTF-8 (byte 1)"},
        {"replacement_then_truncation",
         std::string(29, 'x') + "€€",
         {true, uint8_t('_')},
         std::string(29, 'x') + "_",
         ""},
    };
    return cases;
}

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class TextFromUtf8 : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextFromUtf8, StoresOrRefusesWithItsReason) {
    const TextCase& c = GetParam();
    std::string problem;
    std::optional<std::string> stored = exchange::card_text_from_utf8(c.utf8, c.policy, &problem);
    EXPECT_EQ(stored, c.stored);
    if (!c.stored) {
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextFromUtf8, ::testing::ValuesIn(text_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever a set holds comes back from its export unchanged, GEM's own symbols included.
TEST(CardText, EveryStoredByteSurvivesTheWayThroughUtf8) {
    // Byte 0 is left out because U+0000 is refused. Byte 10 must come back although U+000A is
    // refused too, so the way to UTF-8 has to give it another character.
    for (int b = 1; b < 256; ++b) {
        std::string stored(1, static_cast<char>(b));
        std::string problem;
        // The empty policy matters here: with a replacement set, a byte that got lost would come
        // back as that replacement instead of as a refusal.
        EXPECT_EQ(exchange::card_text_from_utf8(exchange::card_text_to_utf8(stored), {}, &problem),
                  stored)
            << "byte " << b << ": " << problem;
    }
}

TEST(CardText, RefusalsNameEveryCardAndFieldAndKeepNoCard) {
    std::vector<exchange::Card> cards(3);
    cards[0].title = "Adler";
    cards[1].title = "Berg";
    cards[1].lines[2] = std::string(31, 'y');
    cards[2].title = "Zorn €";
    exchange::CardsResult r = exchange::cards_from_utf8(cards, {});
    // Adler is storable, yet it is not returned either: one refused card empties the whole result,
    // so a caller cannot store half a list.
    EXPECT_TRUE(r.cards.empty());
    ASSERT_EQ(r.problems.size(), 2u);
    EXPECT_EQ(
        r.problems[0],
        "card 2 ('Berg'): the line 3 cannot be stored: it is 31 characters long, more than 30");
    EXPECT_EQ(r.problems[1],
              "card 3 ('Zorn €'): the title cannot be stored: the character '€' (U+20AC) is not "
              "in code page 437");
}

TEST(CardText, ReplacementIsOneCharacterOfTheCodePage) {
    EXPECT_EQ(exchange::cp437_char("?"), uint8_t('?'));
    EXPECT_EQ(exchange::cp437_char("ß"), uint8_t(0xE1));
    EXPECT_EQ(exchange::cp437_char(""), std::nullopt);
    EXPECT_EQ(exchange::cp437_char("ab"), std::nullopt);
    EXPECT_EQ(exchange::cp437_char("€"), std::nullopt);
    // Built with an explicit length, since a plain "\0" taken as a C string would be empty and
    // repeat the case of the empty text.
    EXPECT_EQ(exchange::cp437_char(std::string(1, '\0')), std::nullopt);
}

} // namespace
