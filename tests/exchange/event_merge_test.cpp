// A row's change written into a phone's event: the whole text that comes out, for each kind of
// change, so that a line touched that should not be (or its folding lost) shows.
#include "exchange/days/event_merge.h"
#include "exchange_fixture.h"

#include <gtest/gtest.h>

using namespace exchange;

namespace {

constexpr std::time_t kStamp = 1799064000; // 2027-01-04 12:00:00 UTC
const std::string kNewStamp = "20270104T120000Z";

DayEvent row(int day, std::optional<int> start, const std::string& summary,
             std::optional<int> alarm = std::nullopt, int alarm_component = -1) {
    DayEvent e;
    e.date = DayDate{2026, 12, day};
    e.start = start;
    e.summary = summary;
    if (alarm)
        e.alarm = DayAlarm{*alarm, false};
    e.alarm_component = alarm_component;
    return e;
}

std::string calendar(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\n" + body + "END:VCALENDAR\r\n";
}

const std::string kNewYork =
    "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:-0400\r\n"
    "TZOFFSETTO:-0500\r\nDTSTART:19701101T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
    "END:STANDARD\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\n"
    "DTSTART:19700308T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nEND:DAYLIGHT\r\n"
    "END:VTIMEZONE\r\n";

const std::string kBerlin =
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\n"
    "TZOFFSETTO:+0100\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
    "END:STANDARD\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
    "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
    "END:VTIMEZONE\r\n";

// 10:00 to 11:30 here, a folded description, two alarms: 30 minutes and a day before.
const std::string kMeeting =
    "BEGIN:VEVENT\r\nUID:m@phone\r\nDTSTAMP:20261201T080000Z\r\nSEQUENCE:4\r\n"
    "DTSTART:20261228T100000\r\nDTEND:20261228T113000\r\nSUMMARY;LANGUAGE=en:Budget\r\n"
    "DESCRIPTION:Bring the figures of the third quarter and the plan for the next\r\n"
    "  year\r\nLOCATION:Room 4\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Soon\r\n"
    "TRIGGER:-PT30M\r\nEND:VALARM\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
    "DESCRIPTION:Tomorrow\r\nTRIGGER:-P1D\r\nEND:VALARM\r\nEND:VEVENT\r\n";

// The meeting with some of its lines replaced: {old line, new line}, in order.
std::string meeting_with(const std::vector<std::pair<std::string, std::string>>& changes) {
    std::string text = calendar(kMeeting);
    for (const auto& [from, to] : changes) {
        size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    }
    return text;
}

struct MergeCase {
    const char* name;
    std::string text;
    DayEvent before, after;
    std::string want;
};

TEST(EventMerge, ChangesOnlyWhatTheRowShows) {
    fx::Zone berlin("Europe/Berlin");
    const DayEvent meeting = row(28, 600, "Budget", 570, 0);
    const std::string stamped = "DTSTAMP:" + kNewStamp + "\r\nSEQUENCE:5\r\n";
    const std::string call = kNewYork +
                             "BEGIN:VEVENT\r\nUID:c@phone\r\nDTSTAMP:20261201T080000Z\r\n"
                             "DTSTART;TZID=America/New_York:20261228T040000\r\n"
                             "DURATION:PT90M\r\nSUMMARY:Call\r\nEND:VEVENT\r\n";
    const MergeCase cases[] = {
        {"nothing the row shows changed: the text as it was", calendar(kMeeting), meeting, meeting,
         calendar(kMeeting)},
        {"a new text: SUMMARY's value, its parameter kept, escaped", calendar(kMeeting), meeting,
         row(28, 600, "Budget; figures, plan", 570, 0),
         meeting_with(
             {{"DTSTAMP:20261201T080000Z\r\nSEQUENCE:4\r\n", stamped},
              {"SUMMARY;LANGUAGE=en:Budget", "SUMMARY;LANGUAGE=en:Budget\\; figures\\, plan"}})},
        {"an hour later: the end moves with the start", calendar(kMeeting), meeting,
         row(28, 660, "Budget", 630, 0),
         meeting_with({{"DTSTAMP:20261201T080000Z\r\nSEQUENCE:4\r\n", stamped},
                       {"DTSTART:20261228T100000\r\nDTEND:20261228T113000",
                        "DTSTART:20261228T110000\r\nDTEND:20261228T123000"}})},
        {"the next day, the alarm kept at its time of day: the first trigger anew",
         calendar(kMeeting), meeting, row(29, 660, "Budget", 570, 0),
         meeting_with({{"DTSTAMP:20261201T080000Z\r\nSEQUENCE:4\r\n", stamped},
                       {"DTSTART:20261228T100000\r\nDTEND:20261228T113000",
                        "DTSTART:20261229T110000\r\nDTEND:20261229T123000"},
                       {"TRIGGER:-PT30M", "TRIGGER:-PT1H30M"}})},
        {"the first alarm cleared: that alarm alone goes", calendar(kMeeting), meeting,
         row(28, 600, "Budget"),
         meeting_with({{"DTSTAMP:20261201T080000Z\r\nSEQUENCE:4\r\n", stamped},
                       {"BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Soon\r\nTRIGGER:-PT30M\r\n"
                        "END:VALARM\r\n",
                        ""}})},
        {"an alarm set where the row had none: one more", calendar(kMeeting),
         row(28, 600, "Budget"), row(28, 600, "Budget", 590),
         meeting_with({{"DTSTAMP:20261201T080000Z\r\nSEQUENCE:4\r\n", stamped},
                       {"END:VALARM\r\nEND:VEVENT",
                        "END:VALARM\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Budget\r\n"
                        "TRIGGER:-PT10M\r\nEND:VALARM\r\nEND:VEVENT"}})},
        {"another zone: moved in its own zone, its duration kept, a SEQUENCE begun", calendar(call),
         row(28, 600, "Call"), row(28, 690, "Call"),
         calendar(kNewYork + "BEGIN:VEVENT\r\nUID:c@phone\r\nDTSTAMP:" + kNewStamp +
                  "\r\nDTSTART;TZID=America/New_York:20261228T053000\r\nDURATION:PT90M\r\n"
                  "SUMMARY:Call\r\nSEQUENCE:1\r\nEND:VEVENT\r\n")},
        {"in UTC: stays in UTC",
         calendar("BEGIN:VEVENT\nUID:u\nDTSTART:20261228T090000Z\nSUMMARY:U\nEND:VEVENT\n"),
         row(28, 600, "U"), row(28, 570, "U"),
         calendar("BEGIN:VEVENT\nUID:u\nDTSTART:20261228T083000Z\nSUMMARY:U\nSEQUENCE:1\n"
                  "END:VEVENT\n")},
        {"a whole day moved: dates stay dates",
         calendar("BEGIN:VEVENT\r\nUID:d\r\nDTSTART;VALUE=DATE:20261228\r\n"
                  "DTEND;VALUE=DATE:20261229\r\nSUMMARY:Off\r\nEND:VEVENT\r\n"),
         row(28, std::nullopt, "Off"), row(30, std::nullopt, "Off"),
         calendar("BEGIN:VEVENT\r\nUID:d\r\nDTSTART;VALUE=DATE:20261230\r\n"
                  "DTEND;VALUE=DATE:20261231\r\nSUMMARY:Off\r\nSEQUENCE:1\r\nEND:VEVENT\r\n")},
        {"a whole day given a time, in a file without the host's zone: in UTC, an hour long",
         calendar("BEGIN:VEVENT\r\nUID:d\r\nDTSTART;VALUE=DATE:20261228\r\n"
                  "DTEND;VALUE=DATE:20261229\r\nSUMMARY:Off\r\nEND:VEVENT\r\n"),
         row(28, std::nullopt, "Off"), row(28, 540, "Off"),
         calendar("BEGIN:VEVENT\r\nUID:d\r\nDTSTART:20261228T080000Z\r\n"
                  "DURATION:PT1H\r\nSUMMARY:Off\r\nSEQUENCE:1\r\nEND:VEVENT\r\n")},
        {"a whole day given a time, in a file with the host's zone: in that zone",
         calendar(kBerlin + "BEGIN:VEVENT\r\nUID:d\r\nDTSTART;VALUE=DATE:20261228\r\n"
                            "SUMMARY:Off\r\nEND:VEVENT\r\n"),
         row(28, std::nullopt, "Off"), row(28, 540, "Off"),
         calendar(kBerlin +
                  "BEGIN:VEVENT\r\nUID:d\r\nDTSTART;TZID=Europe/Berlin:20261228T090000\r\n"
                  "DURATION:PT1H\r\nSUMMARY:Off\r\nSEQUENCE:1\r\nEND:VEVENT\r\n")},
        {"a long text, folded at 75 octets, never inside a character",
         calendar("BEGIN:VEVENT\r\nUID:l\r\nDTSTART:20261228T090000\r\nSUMMARY:x\r\n"
                  "END:VEVENT\r\n"),
         row(28, 540, "x"), row(28, 540, std::string(64, 'a') + "\xC3\xA4\xC3\xA4\xC3\xA4"),
         calendar(
             "BEGIN:VEVENT\r\nUID:l\r\nDTSTART:20261228T090000\r\nSUMMARY:" + std::string(64, 'a') +
             "\xC3\xA4\r\n \xC3\xA4\xC3\xA4\r\nSEQUENCE:1\r\n"
             "END:VEVENT\r\n")},
    };
    IcalZone zone{IcalZone::Kind::Named, "Europe/Berlin"};
    for (const MergeCase& c : cases) {
        std::string merged;
        EXPECT_EQ(event_merge(c.text, c.before, c.after, {kStamp, zone}, &merged), "") << c.name;
        EXPECT_EQ(merged, c.want) << c.name;
    }
}

TEST(EventMerge, ATextWithoutAnEventIsRefusedAndLeftAsItWas) {
    std::string merged = "untouched";
    std::string todo = calendar("BEGIN:VTODO\r\nUID:t\r\nSUMMARY:x\r\nEND:VTODO\r\n");
    EXPECT_NE(event_merge(todo, row(28, 540, "x"), row(28, 540, "y"), {kStamp, {}}, &merged), "");
    EXPECT_EQ(merged, "untouched");
}

} // namespace
