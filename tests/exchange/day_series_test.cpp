// A series' file changed in place: the times of a phone's weekly series as ical_read gives
// them, a row changed or cleared for one of them, and the text that goes back, whose every line
// but the changed ones must be the phone's, folds and all.
#include "exchange/days/ical.h"
#include "exchange/sync/day_series.h"
#include "exchange_fixture.h"

#include <gtest/gtest.h>

namespace {

using exchange::DayEvent;

// A weekly series at New York's time, its DESCRIPTION folded, its time of 11 January moved.
const std::string kSeries =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\n"
    "BEGIN:VEVENT\r\nUID:yoga\r\nDTSTAMP:20261201T090000Z\r\n"
    "DTSTART;TZID=America/New_York:20270104T040000\r\n"
    "DTEND;TZID=America/New_York:20270104T053000\r\n"
    "RRULE:FREQ=WEEKLY;COUNT=4\r\nSUMMARY:Yoga\r\n"
    "DESCRIPTION:Bring a towel and a mat\\, and water\\; the studio is on the sec\r\n"
    " ond floor.\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Yoga\r\nTRIGGER:-PT30M\r\nEND:VALARM\r\n"
    "END:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:yoga\r\nDTSTAMP:20261201T090000Z\r\nSEQUENCE:1\r\n"
    "RECURRENCE-ID;TZID=America/New_York:20270111T040000\r\n"
    "DTSTART;TZID=America/New_York:20270111T050000\r\n"
    "DTEND;TZID=America/New_York:20270111T063000\r\nSUMMARY:Yoga (late)\r\nEND:VEVENT\r\n"
    "END:VCALENDAR\r\n";

const size_t kSeriesEnd = kSeries.find("END:VEVENT\r\n") + 12;

DayEvent time_of(const std::string& occurrence) {
    exchange::IcalReadOptions options;
    options.today = {2026, 12, 24};
    options.from = exchange::DayDate{2026, 12, 24};
    options.to = exchange::DayDate{2027, 12, 24};
    for (const DayEvent& e : exchange::ical_read(kSeries, options).events)
        if (e.occurrence == occurrence)
            return e;
    ADD_FAILURE() << "no time " << occurrence;
    return {};
}

std::string changed(const std::string& occurrence, const std::optional<DayEvent>& row) {
    return exchange::series_changed(kSeries, {{time_of(occurrence), row}}, 1798794000);
}

TEST(DaySeries, AChangedTimeBecomesAnOverrideAfterTheSeriesWhichStaysAsItWas) {
    fx::Zone berlin("Europe/Berlin");
    DayEvent row = time_of("20270118T040000");
    ASSERT_EQ(row.start, 10 * 60); // 4:00 in New York is 10:00 here
    row.summary = "Yoga, outdoors";
    row.start = 11 * 60; // its alarm time stays 9:30, now an hour and a half before
    std::string text = changed("20270118T040000", row);
    EXPECT_EQ(text.substr(0, kSeriesEnd), kSeries.substr(0, kSeriesEnd));
    EXPECT_EQ(text.substr(text.size() - (kSeries.size() - kSeriesEnd)), kSeries.substr(kSeriesEnd));
    std::string added = text.substr(kSeriesEnd, text.size() - kSeries.size());
    for (const char* line :
         {"UID:yoga\r\n", "DTSTAMP:20270101T090000Z\r\n",
          "DTSTART;TZID=America/New_York:20270118T050000\r\n",
          "RECURRENCE-ID;TZID=America/New_York:20270118T040000\r\n",
          "DTEND;TZID=America/New_York:20270118T063000\r\n", "SUMMARY:Yoga\\, outdoors\r\n",
          "on the sec\r\n ond floor.\r\n", "TRIGGER:-PT1H30M\r\n", "END:VALARM\r\nEND:VEVENT\r\n"})
        EXPECT_NE(added.find(line), std::string::npos) << line << " in\n" << added;
    EXPECT_EQ(added.find("RRULE"), std::string::npos) << added;
}

TEST(DaySeries, TheOverrideThereChangesInPlace) {
    fx::Zone berlin("Europe/Berlin");
    DayEvent row = time_of("20270111T040000");
    EXPECT_EQ(row.summary, "Yoga (late)");
    row.summary = "Yoga (later)";
    row.alarm = exchange::DayAlarm{10 * 60 + 45, false};
    std::string text = changed("20270111T040000", row);
    std::string want = kSeries;
    want.replace(want.find("SUMMARY:Yoga (late)"), 19, "SUMMARY:Yoga (later)");
    want.replace(want.find("SEQUENCE:1"), 10, "SEQUENCE:2");
    want.replace(want.rfind("DTSTAMP:20261201T090000Z"), 24, "DTSTAMP:20270101T090000Z");
    // The override had no alarm: one is added, 15 minutes before its 11:00 here.
    want.insert(want.rfind("END:VEVENT"), "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Yoga "
                                          "(later)\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n");
    EXPECT_EQ(text, want);
}

TEST(DaySeries, AClearedTimeIsAnExdateAfterTheRuleAndItsOverrideGoes) {
    fx::Zone berlin("Europe/Berlin");
    std::string want = kSeries;
    want.insert(want.find("SUMMARY:Yoga\r\n"), "EXDATE;TZID=America/New_York:20270125T040000\r\n");
    EXPECT_EQ(changed("20270125T040000", std::nullopt), want);

    want = kSeries.substr(0, kSeriesEnd) + "END:VCALENDAR\r\n";
    want.insert(want.find("SUMMARY:Yoga\r\n"), "EXDATE;TZID=America/New_York:20270111T040000\r\n");
    EXPECT_EQ(changed("20270111T040000", std::nullopt), want);
}

} // namespace
