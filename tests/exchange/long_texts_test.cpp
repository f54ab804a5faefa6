// Long texts as the readers take them: a value longer than libical reads in one piece comes
// back whole, a long note is broken onto a card's lines as a short one is, and a vCard larger
// than any contact is refused by its number before its values are taken.
#include "exchange/days/ical.h"
#include "exchange/formats/card_formats.h"
#include "exchange/formats/vcard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string event_with_summary(const std::string& summary, const char* line_end) {
    std::string e = line_end;
    return "BEGIN:VCALENDAR" + e + "VERSION:2.0" + e + "PRODID:-//t//EN" + e + "BEGIN:VEVENT" + e +
           "UID:u" + e + "DTSTAMP:20261201T000000Z" + e + "DTSTART:20261228T100000" + e +
           "SUMMARY:" + summary + e + "END:VEVENT" + e + "END:VCALENDAR" + e;
}

TEST(LongTexts, AnICalendarValueOfAnyLengthComesBackWhole) {
    exchange::IcalReadOptions options;
    options.today = {2026, 12, 24};
    // Lengths about the width at which a line is folded for libical, with two-octet characters
    // that a fold must not split, and both line ends.
    for (size_t length : {1000u, 1023u, 1024u, 1025u, 2049u, 300000u})
        for (const char* fill : {"a", "\xC3\xA4"})
            for (const char* line_end : {"\r\n", "\n"}) {
                std::string summary = "x";
                while (summary.size() < length)
                    summary += fill;
                exchange::IcalItems items =
                    exchange::ical_read(event_with_summary(summary, line_end), options);
                ASSERT_EQ(items.error, "");
                ASSERT_EQ(items.events.size(), 1u) << length;
                EXPECT_EQ(items.events[0].summary, summary) << length << " " << fill;
            }
}

exchange::ParsedCards vcard_with_note(const std::string& note) {
    return exchange::cards_parse(exchange::CardFormat::Vcard,
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Long\r\nNOTE:" + note +
                                     "\r\nEND:VCARD\r\n",
                                 {true, exchange::TextEncoding::Utf8});
}

TEST(LongTexts, ALongNoteIsBrokenOntoLinesAsAShortOne) {
    std::string words;
    while (words.size() < 1024 * 1024)
        words += "word ";
    exchange::ParsedCards r = vcard_with_note(words);
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.cards.size(), 1u);
    for (const std::string& line : r.cards[0].lines)
        EXPECT_EQ(line, "word word word word word word");
    // A line without blanks is broken at 30 characters, whole characters of UTF-8.
    std::string solid;
    while (solid.size() < 1024 * 1024)
        solid += "\xC3\xA4";
    r = vcard_with_note(solid);
    ASSERT_EQ(r.cards.size(), 1u);
    EXPECT_EQ(r.cards[0].lines[0], solid.substr(0, 60));
}

TEST(LongTexts, AVcardLargerThanAnyContactIsRefusedByItsNumber) {
    std::string small = "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Small\r\nEND:VCARD\r\n";
    std::string note(exchange::kVcardMost, 'x');
    exchange::VcardContacts read = exchange::vcard_read(
        small + "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Huge\r\nNOTE:" + note + "\r\nEND:VCARD\r\n",
        exchange::TextEncoding::Utf8);
    EXPECT_EQ(read.error, "line 5: vCard 2 is larger than 10 MB, more than any contact");
    EXPECT_TRUE(read.contacts.empty());
    // Up to the limit it is read.
    note.resize(exchange::kVcardMost - 100);
    read = exchange::vcard_read(small + "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Big\r\nNOTE:" + note +
                                    "\r\nEND:VCARD\r\n",
                                exchange::TextEncoding::Utf8);
    EXPECT_EQ(read.error, "");
    EXPECT_EQ(read.contacts.size(), 2u);
}

} // namespace
