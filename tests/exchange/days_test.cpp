// orva days: the years two digits stand for, the dates the day files are found for, and a
// page as plain text, all read through the accessory's day file code.
#include "day_pages.h"
#include "exchange_fixture.h"
#include "tests/kit/drive.h"

#include "exchange/days/days.h"

namespace {

namespace fs = std::filesystem;

TEST(Days, TwoDigitYearsAreTheNearestToToday) {
    struct Case {
        int digits, today, year;
    };
    // The result lies between 50 years back and 49 ahead. In 2026, 76 is 50 years from both 1976
    // and 2076 and the earlier one wins; 75 is 51 years back but 49 ahead, so it becomes 2075. The
    // last case shows that the choice may cross into the next century: 2100 is one year from 2099,
    // 2000 is 99.
    for (Case c :
         {Case{86, 2026, 1986}, Case{76, 2026, 1976}, Case{75, 2026, 2075}, Case{26, 2026, 2026},
          Case{99, 2000, 1999}, Case{49, 2000, 2049}, Case{50, 2000, 1950}, Case{0, 2099, 2100}})
        EXPECT_EQ(exchange::day_year_nearest(c.digits, c.today), c.year)
            << c.digits << " in " << c.today;
}

TEST(Days, DatesAreRealCalendarDays) {
    EXPECT_EQ(exchange::day_date_parse("2024-02-29"), (exchange::DayDate{2024, 2, 29}));
    // 2026 is no leap year, unlike 2024 above. The other strings break the fixed form: every part
    // has its full number of digits, the hyphens are required and nothing may follow.
    for (const char* bad :
         {"2026-02-29", "2026-13-01", "2026-1-01", "2026-01-00", "20260101", "2026-01-01x"})
        EXPECT_EQ(exchange::day_date_parse(bad), std::nullopt) << bad;
}

TEST_F(ExchangeTest, DayFilesAreFoundByTheAccessorysNamesOnly) {
    ASSERT_EQ(days_fixture::write_sample_days(dir.string()), "");
    fs::path timfile = dir / "C" / "PLANOX" / "TIMFILE";
    kit::host_write(timfile / "00000100", std::string(8, '\0')); // the alarm record
    kit::host_write(timfile / "NOTES.TXT", "x");
    kit::host_write(timfile / "00320126", "x");                 // no such day
    fs::rename(timfile / "00050127", timfile / "00050127.TMP"); // an interrupted replacement
    std::vector<exchange::DayDate> dates;
    ASSERT_EQ(exchange::days_with_files(&dates), "");
    EXPECT_EQ(dates, (std::vector<exchange::DayDate>{
                         {1986, 1, 15}, {2026, 12, 22}, {2026, 12, 23}, {2027, 1, 5}}));
    // The accessory's reading takes the complete temporary file as the day's file.
    exchange::DayPage page;
    ASSERT_EQ(exchange::days_read({2027, 1, 5}, &page), "");
    EXPECT_EQ(page.work[0], "Buy stamps");
}

TEST_F(ExchangeTest, DaysListShowsThePageWithItsTimesAlarmsAndWhichWentOff) {
    ASSERT_EQ(days_fixture::write_sample_days(dir.string()), "");
    // No date is given, so the page shown is that of the clock's day, 2026-12-22.
    fx::Run run = fx::orva({"days", "list", "--data", dir.string(), "--clock", "2026-12-22T10:00"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Rows left untouched show their preset hours, and row 11 appears for its alarm alone. The
    // 9:45 alarm has passed by 10:00 but is not marked as given: the mark comes from the stored
    // page, not from the clock. The ü arrives as UTF-8.
    EXPECT_EQ(run.out,
              "Day 2026-12-22\n\nAppointments:\n"
              "    8:00  Team meeting, room 3  [alarm 7:45, given]\n"
              "    9:00\n"
              "   10:00  Dentist; bring card  [alarm 9:45]\n"
              "   11:00\n"
              "   12:30  Lunch with Müller\n"
              "   13:00\n   14:00\n   15:00\n   16:00\n   17:00\n"
              "   18:00  [alarm 19:00]\n"
              "\nWork list:\n  1. Call the bank\n  2.\n  3. Write report\n  4.\n  5.\n  6.\n"
              "\nReminders:  9:30 (given)  14:00  -\n");
    fx::Run other = fx::orva({"days", "list", "2026-12-23", "--data", dir.string()});
    ASSERT_EQ(other.status, 0);
    // An alarm that is no time of day is shown in quotes just as it was typed, instead of being
    // dropped.
    EXPECT_NE(other.out.find("   11:00  Late  [alarm '2570']\n"), std::string::npos) << other.out;
    // A century on, the same file: the page says so.
    fx::Run century = fx::orva(
        {"days", "list", "2126-12-22", "--data", dir.string(), "--clock", "2026-12-22T10:00"});
    // The file name holds only the year's last two digits, so 2126 and 2026 share 00221226. The
    // page is still shown with status 0, and the remark goes to stderr.
    EXPECT_EQ(century.status, 0);
    EXPECT_NE(century.out.find("Dentist"), std::string::npos);
    EXPECT_NE(century.err.find("the page of 2126-12-22 is the one of 2026-12-22"),
              std::string::npos)
        << century.err;
    // A day without a file is no error; it is listed as an empty page with the preset times.
    fx::Run empty = fx::orva({"days", "list", "2030-06-01", "--data", dir.string()});
    EXPECT_EQ(empty.status, 0);
    EXPECT_NE(empty.out.find("    8:00\n"), std::string::npos);
}

// Status 2 stands for a command line that cannot be carried out as given: a date in another form,
// a day that does not exist, a bad drive, a range that ends before it begins, or an unknown
// format.
TEST_F(ExchangeTest, DaysCommandLinesAreChecked) {
    EXPECT_EQ(fx::orva({"days", "list", "22.12.2026", "--data", dir.string()}).status, 2);
    EXPECT_EQ(fx::orva({"days", "export", "--from", "2026-02-30", "--data", dir.string()}).status,
              2);
    EXPECT_EQ(fx::orva({"days", "list", "--drive", "nonsense"}).status, 2);
    EXPECT_EQ(fx::orva({"days", "export", "--from", "2026-02-02", "--to", "2026-02-01"}).status, 2);
    EXPECT_EQ(fx::orva({"days", "export", "--format", "csv", "--data", dir.string()}).status, 2);
    fx::Run help = fx::orva({"days", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("nearest to today's date"), std::string::npos);
}

TEST_F(ExchangeTest, DaysExportKeepsToTheDatesAskedFor) {
    ASSERT_EQ(days_fixture::write_sample_days(dir.string()), "");
    // Both ends belong to the range: "Late" lies on the first day and "Buy stamps" on the last,
    // while "Dentist" is one day too early.
    fx::Run run = fx::orva({"days", "export", "--from", "2026-12-23", "--to", "2027-01-05",
                            "--data", dir.string(), "--clock", "2026-12-22T10:00"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("Dentist"), std::string::npos);
    EXPECT_NE(run.out.find("SUMMARY:Late"), std::string::npos);
    EXPECT_NE(run.out.find("Buy stamps"), std::string::npos);
    // Only the alarm is left out; the appointment itself is exported, as the SUMMARY check above
    // shows.
    EXPECT_NE(run.err.find("2026-12-23 row 4: the alarm time '2570' is no time of day; left out"),
              std::string::npos)
        << run.err;
}

} // namespace
