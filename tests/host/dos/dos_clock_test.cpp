#include "host/dos/dos_clock.h"

#include "dos_fixture.h"
#include "host/core/clock.h"
#include "support/dos/dos.h"

#include <gtest/gtest.h>

#include <ctime>

using host::dos::DosClock;
using host::dos::DosConfig;

namespace {

struct Reading {
    int16_t year, month, day, hour, minute, second, hundredths;
    bool operator==(const Reading&) const = default;
};

// Lets a failed comparison print the readings as dates and times instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Reading& r) {
    return out << r.year << '-' << r.month << '-' << r.day << ' ' << r.hour << ':' << r.minute
               << ':' << r.second << '.' << r.hundredths;
}

// Reads date and time in two calls; on the virtual clock no time passes between them, so they
// belong to the same moment.
Reading read_clock() {
    Reading r{};
    sys_get_date(&r.year, &r.month, &r.day);
    sys_get_time(&r.hour, &r.minute, &r.second, &r.hundredths);
    return r;
}

class DosClockTest : public DosTest {
  protected:
    // Configures the drives anew as well, which discards any date or time set before.
    void start_at(DosClock start) {
        DosConfig config;
        config.clock = start;
        ASSERT_EQ(configure(config), "");
    }
};

TEST_F(DosClockTest, StartsAtTheGivenMomentAndRunsOnVirtualTime) {
    start_at({2024, 12, 31, 23, 59, 30});
    EXPECT_EQ(read_clock(), (Reading{2024, 12, 31, 23, 59, 30, 0}));
    // 29.990 seconds after 23:59:30 is 23:59:59.99: the last hundredth before the year turns.
    host::clock::advance_to(29'990);
    EXPECT_EQ(read_clock(), (Reading{2024, 12, 31, 23, 59, 59, 99}));
    host::clock::advance_to(30'000);
    EXPECT_EQ(read_clock(), (Reading{2025, 1, 1, 0, 0, 0, 0}));
}

TEST_F(DosClockTest, WithoutASettingItShowsTheHostsLocalTime) {
    // The host's time is taken on both sides of the reading, so the shown time must fall between
    // the two, give or take a second.
    time_t before = time(nullptr);
    Reading r = read_clock();
    time_t after = time(nullptr);
    tm t{};
    // tm counts years from 1900 and months from 0.
    t.tm_year = r.year - 1900;
    t.tm_mon = r.month - 1;
    t.tm_mday = r.day;
    t.tm_hour = r.hour;
    t.tm_min = r.minute;
    t.tm_sec = r.second;
    // Leaves it to mktime to work out whether daylight saving time applies on that date.
    t.tm_isdst = -1;
    time_t shown = mktime(&t);
    EXPECT_GE(shown, before - 1);
    EXPECT_LE(shown, after + 1);
}

// One call of sys_set_date with field and value, made while the clock stands at from.
struct DateCase {
    DosClock from;
    int16_t field, value;
    bool accepted;
};

TEST_F(DosClockTest, SetDateAcceptsExactlyTheDatesDosHolds) {
    const DateCase cases[] = {
        {{2024, 1, 31, 10, 0, 0}, SYS_MONTH, 2, false}, // 31 February
        {{1988, 1, 29, 10, 0, 0}, SYS_MONTH, 2, true},  // 29 February of a leap year
        {{1989, 1, 29, 10, 0, 0}, SYS_MONTH, 2, false},
        {{2000, 2, 1, 10, 0, 0}, SYS_DAY, 29, true}, // every 400 years a leap year
        {{2024, 4, 1, 10, 0, 0}, SYS_DAY, 31, false},
        {{2024, 4, 1, 10, 0, 0}, SYS_DAY, 0, false},
        {{2024, 4, 1, 10, 0, 0}, SYS_MONTH, 13, false},
        {{2024, 4, 1, 10, 0, 0}, SYS_MONTH, 0, false},
        {{2024, 4, 1, 10, 0, 0}, SYS_YEAR, 1979, false},
        {{2024, 4, 1, 10, 0, 0}, SYS_YEAR, 1980, true},
        {{2024, 4, 1, 10, 0, 0}, SYS_YEAR, 2099, true},
        {{2024, 4, 1, 10, 0, 0}, SYS_YEAR, 2100, false},
        {{2024, 2, 29, 10, 0, 0}, SYS_YEAR, 2023, false}, // the day the change would produce
        {{2024, 4, 1, 10, 0, 0}, 3, 1, false},            // no such field
    };
    for (const DateCase& c : cases) {
        start_at(c.from);
        // Indexed by the field number, so the year, month and day constants must be 0, 1 and 2.
        // Field 3 would lie outside, but its case is a refused one and never reaches the
        // assignment.
        int16_t expect[3] = {static_cast<int16_t>(c.from.year), static_cast<int16_t>(c.from.month),
                             static_cast<int16_t>(c.from.day)};
        if (c.accepted)
            expect[c.field] = c.value;
        EXPECT_EQ(sys_set_date(c.field, c.value), c.accepted ? 1 : 0) << c.field << '=' << c.value;
        EXPECT_EQ(sys_error, c.accepted ? 0 : 1);
        // A refused change must leave the whole date as it was, and the time stays at 10:00 either
        // way.
        EXPECT_EQ(read_clock(), (Reading{expect[0], expect[1], expect[2], 10, 0, 0, 0}))
            << c.field << '=' << c.value;
    }
}

TEST_F(DosClockTest, SetTimeKeepsTheOtherFieldsAndTheDate) {
    start_at({2024, 3, 10, 14, 25, 40});
    host::clock::advance_to(120); // 14:25:40.12
    EXPECT_EQ(sys_set_time(SYS_HOUR, 9), 1);
    EXPECT_EQ(sys_error, 0);
    EXPECT_EQ(read_clock(), (Reading{2024, 3, 10, 9, 25, 40, 12}));
    EXPECT_EQ(sys_set_time(SYS_MINUTE, 0), 1);
    EXPECT_EQ(read_clock(), (Reading{2024, 3, 10, 9, 0, 40, 12}));
    // One past the top of each range, a negative hour and a field number that is refused; the
    // reading afterwards must show no trace of them.
    for (auto [field, value] :
         {std::pair{SYS_HOUR, 24}, {SYS_MINUTE, 60}, {SYS_HOUR, -1}, {2, 0}}) {
        EXPECT_EQ(sys_set_time(field, static_cast<int16_t>(value)), 0) << field << '=' << value;
        EXPECT_EQ(sys_error, 1);
    }
    EXPECT_EQ(read_clock(), (Reading{2024, 3, 10, 9, 0, 40, 12}));
    // The argument is a reading and not a step: 60'120 - 120 is one minute after the last one, so
    // 9:00:40.12 becomes 9:01:40.12.
    host::clock::advance_to(60'120);
    EXPECT_EQ(read_clock(), (Reading{2024, 3, 10, 9, 1, 40, 12}));
}

TEST_F(DosClockTest, ASetDateKeepsTheTimeAndRunsOn) {
    start_at({2024, 3, 10, 23, 59, 0});
    EXPECT_EQ(sys_set_date(SYS_DAY, 31), 1);
    EXPECT_EQ(read_clock(), (Reading{2024, 3, 31, 23, 59, 0, 0}));
    // The minute that passes crosses midnight from the date that was set, so the month turns from
    // 31 March to 1 April.
    host::clock::advance_to(60'000);
    EXPECT_EQ(read_clock(), (Reading{2024, 4, 1, 0, 0, 0, 0}));
}

// The year set to 1999 must not carry over into the next configuration.
TEST_F(DosClockTest, AResetForgetsTheOffset) {
    start_at({2024, 3, 10, 12, 0, 0});
    sys_set_date(SYS_YEAR, 1999);
    start_at({2024, 3, 10, 12, 0, 0});
    EXPECT_EQ(read_clock().year, 2024);
}

} // namespace
