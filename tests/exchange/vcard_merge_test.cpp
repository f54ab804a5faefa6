// A card written back into the vCard it came from: each change of the card's lines changes
// just its property in the phone's text, everything else stays byte for byte, and the vCard
// written gives the card back.
#include "exchange/formats/vcard.h"
#include "exchange/formats/vcard_merge.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using exchange::Card;
using Lines = std::array<std::string, 7>;

constexpr const char* kRev = "20270104T120000Z";

// A phone's vCard 3.0: groups with their labels, a folded photo, what a card does not show.
const std::string kPhone =
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "PRODID:-//Apple Inc.//iPhone OS 17.2//EN\r\n"
    "N:Dupont;Renée;;;\r\n"
    "FN:Renée Dupont\r\n"
    "NICKNAME:Nené\r\n"
    "ORG:Atelier Dupont;\r\n"
    "item1.TEL;type=CELL;type=VOICE;type=pref:+33 6 12 34 56 78\r\n"
    "item1.X-ABLabel:_$!<Mobile>!$_\r\n"
    "TEL;type=WORK;type=VOICE:+33 1 23 45 67 89\r\n"
    "item2.EMAIL;type=INTERNET:renee@example.fr\r\n"
    "item2.X-ABLabel:_$!<Home>!$_\r\n"
    "CATEGORIES:Friends,Paris\r\n"
    "X-SOCIALPROFILE;type=twitter:https://twitter.com/renee\r\n"
    "NOTE:Met at the fair\\nLikes tea\r\n"
    "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwc\r\n"
    " JCQgKDBQNDAsLDBkSEw8UHRofHh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5PTgyPC4zNDL\r\n"
    "REV:2026-12-01T10:00:00Z\r\n"
    "END:VCARD\r\n";

// A vCard 4.0 with a tel: URI, an address on two of the card's lines and LF line ends.
const std::string kV4 = "BEGIN:VCARD\n"
                        "VERSION:4.0\n"
                        "UID:urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1\n"
                        "FN:Ann Lee\n"
                        "N:Lee;Ann;;;\n"
                        "TEL;VALUE=uri;TYPE=\"voice,cell\":tel:+49-711-4711\n"
                        "EMAIL;TYPE=work:ann@example.org\n"
                        "ADR;TYPE=home:;;Königstr. 1;Stuttgart;BW;70173;Germany\n"
                        "X-FAVOURITE:yes\n"
                        "END:VCARD\n";

// More than seven lines hold.
std::string larger() {
    std::string text = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Big Family\r\nN:Family;Big;;;\r\n";
    for (int k = 1; k <= 9; ++k)
        text += "TEL:0711 " + std::to_string(k) + "\r\n";
    return text + "EMAIL:all@example.org\r\nEND:VCARD\r\n";
}

struct Case {
    const char* what;
    std::string vcard;
    std::vector<std::pair<int, std::string>> lines; // the card's lines as the desk changes them
    std::vector<std::pair<std::string, std::string>> replaced; // in the vCard: before, after
    std::optional<Lines> moved = std::nullopt; // the card's lines in the vCard's order
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

std::string replaced(std::string text, const Case& c) {
    for (const auto& [before, after] : c.replaced) {
        size_t at = text.find(before);
        EXPECT_NE(at, std::string::npos) << before;
        if (at != std::string::npos)
            text.replace(at, before.size(), after);
    }
    return text;
}

class Merges : public ::testing::TestWithParam<Case> {};

TEST_P(Merges, ChangeOnlyTheirProperties) {
    const Case& c = GetParam();
    exchange::VcardCard seen = exchange::vcard_to_card(c.vcard);
    ASSERT_EQ(seen.error, "");
    Card card = seen.card.card;
    for (const auto& [line, text] : c.lines)
        card.lines[line] = text;
    std::optional<exchange::VcardMerged> merged = exchange::vcard_merge(c.vcard, card, kRev);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->text, replaced(c.vcard, c));
    EXPECT_EQ(merged->card.lines, c.moved.value_or(card.lines)) << "the card the vCard gives";
    EXPECT_EQ(exchange::vcard_to_card(merged->text).card.card.lines, merged->card.lines);
}

const std::string kRevLine = "REV:2026-12-01T10:00:00Z\r\n";
const std::string kNewRev = std::string("REV:") + kRev + "\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cards, Merges,
    ::testing::Values(
        Case{"nothing changed: not a byte", kPhone, {}, {}},
        Case{"a number changed: its value only, the group's label stays",
             kPhone,
             {{0, "Tel cell +33 6 99 99 99 99"}},
             {{"pref:+33 6 12 34 56 78", "pref:+33 6 99 99 99 99"}, {kRevLine, kNewRev}}},
        Case{"a line cleared: its property and its group's label go",
             kPhone,
             {{0, ""}},
             {{"item1.TEL;type=CELL;type=VOICE;type=pref:+33 6 12 34 56 78\r\n"
               "item1.X-ABLabel:_$!<Mobile>!$_\r\n",
               ""},
              {kRevLine, kNewRev}},
             Lines{"Tel work +33 1 23 45 67 89", "Mail home renee@example.fr", "Org Atelier Dupont",
                   "Met at the fair", "Likes tea"}},
        Case{"a line of the note changed: the note's other line stays",
             kPhone,
             {{5, "Likes green tea"}},
             {{"NOTE:Met at the fair\\nLikes tea", "NOTE:Met at the fair\\nLikes green tea"},
              {kRevLine, kNewRev}}},
        Case{"a new line of no property's form: onto the note",
             kPhone,
             {{6, "Call in May"}},
             {{"Likes tea\r\n", "Likes tea\\nCall in May\r\n"}, {kRevLine, kNewRev}}},
        Case{"a new number: a property after the others, and on the card there",
             kPhone,
             {{6, "Tel home 555 1234"}},
             {{"+33 1 23 45 67 89\r\n", "+33 1 23 45 67 89\r\nTEL;TYPE=home:555 1234\r\n"},
              {kRevLine, kNewRev}},
             Lines{"Tel cell +33 6 12 34 56 78", "Tel work +33 1 23 45 67 89", "Tel home 555 1234",
                   "Mail home renee@example.fr", "Org Atelier Dupont", "Met at the fair",
                   "Likes tea"}},
        Case{"a number's type changed: a property of the new type in its place",
             kPhone,
             {{1, "Tel home +33 1 23 45 67 89"}},
             {{"TEL;type=WORK;type=VOICE:+33 1 23 45 67 89\r\n", ""},
              {"+33 6 12 34 56 78\r\nitem1.X-ABLabel:_$!<Mobile>!$_\r\n",
               "+33 6 12 34 56 78\r\nitem1.X-ABLabel:_$!<Mobile>!$_\r\n"
               "TEL;TYPE=home:+33 1 23 45 67 89\r\n"},
              {kRevLine, kNewRev}}},
        Case{"4.0: a tel: URI keeps its scheme, the line breaks stay LF, REV comes",
             kV4,
             {{0, "Tel cell +49-711-9999"}},
             {{"tel:+49-711-4711", "tel:+49-711-9999"},
              {"END:VCARD", std::string("REV:") + kRev + "\nEND:VCARD"}}},
        Case{"4.0: the second line of an address: only its code",
             kV4,
             {{3, "70180 Stuttgart, BW, Germany"}},
             {{";70173;", ";70180;"}, {"END:VCARD", std::string("REV:") + kRev + "\nEND:VCARD"}}},
        Case{"a chat address written twice: both go with the line",
             "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nIMPP;X-SERVICE-TYPE=Skype:skype:ann.lee\r\n"
             "X-SKYPE:ann.lee\r\nEND:VCARD\r\n",
             {{0, ""}},
             {{"IMPP;X-SERVICE-TYPE=Skype:skype:ann.lee\r\nX-SKYPE:ann.lee\r\n", ""},
              {"END:VCARD", std::string("REV:") + kRev + "\r\nEND:VCARD"}}},
        Case{"a line a set cannot store stays off the card and in the note",
             "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nTEL:0711 1\r\n"
             "NOTE:Likes \xF0\x9F\x8E\x82\\nCall her\r\nEND:VCARD\r\n",
             {{1, "Call him"}},
             {{"Call her", "Call him"},
              {"END:VCARD", std::string("REV:") + kRev + "\r\nEND:VCARD"}}},
        Case{"larger than a card: a line changed changes its property alone",
             larger(),
             {{2, "Tel 0711 33"}},
             {{"TEL:0711 3\r\n", "TEL:0711 33\r\n"},
              {"END:VCARD", std::string("REV:") + kRev + "\r\nEND:VCARD"}}}));

TEST(Merge, AContactLargerThanACardShowsWhatMovesUp) {
    // The second number cleared: the eighth comes onto the card, the ninth and the mail stay
    // off it, in the vCard.
    std::string text = larger();
    Card card = exchange::vcard_to_card(text).card.card;
    card.lines[1].clear();
    std::optional<exchange::VcardMerged> merged = exchange::vcard_merge(text, card, kRev);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->text.find("TEL:0711 2\r\n"), std::string::npos);
    EXPECT_NE(merged->text.find("TEL:0711 9\r\nEMAIL:all@example.org"), std::string::npos);
    EXPECT_EQ(merged->card.lines[6], "Tel 0711 8");
    EXPECT_TRUE(merged->in_part);
}

TEST(Merge, AVcardOfOursKeepsTheLinesInTheirPlaces) {
    Card card{"Ann", {"Call first", "Tel 0711 4711"}};
    std::string ours = exchange::vcard_of_card(card, "ann", exchange::VcardVersion::V4);
    card.lines[4] = "Mail ann@example.org";
    std::optional<exchange::VcardMerged> merged = exchange::vcard_merge(ours, card, kRev);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->card.lines, card.lines);
    EXPECT_NE(merged->text.find("X-ORVA-LAYOUT:3 1 - - 2 - -\r\n"), std::string::npos)
        << merged->text;
}

TEST(Merge, ANewTitleChangesFnAndN) {
    Card card = exchange::vcard_to_card(kPhone).card.card;
    card.title = "Dupont, Renée Anne";
    std::optional<exchange::VcardMerged> merged = exchange::vcard_merge(kPhone, card, kRev);
    ASSERT_TRUE(merged);
    Case c{"",
           kPhone,
           {},
           {{"N:Dupont;Renée;;;", "N:Dupont;Renée Anne;;;"},
            {"FN:Renée Dupont", "FN:Dupont\\, Renée Anne"},
            {kRevLine, kNewRev}}};
    EXPECT_EQ(merged->text, replaced(kPhone, c));
}

TEST(Merge, TextThatIsNoOneVcardIsNotMerged) {
    EXPECT_FALSE(exchange::vcard_merge("BEGIN:VCARD\r\nFN:A\r\n", Card{"A", {}}, kRev));
    EXPECT_FALSE(exchange::vcard_merge(kV4 + kV4, Card{"Ann Lee", {}}, kRev));
}

} // namespace
