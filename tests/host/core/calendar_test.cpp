/*
 * Holds the calendar functions to the Gregorian leap rule and to a day count that runs both ways
 * from 1 January 1970. Single dates are judged real or not, and day counts are turned into dates
 * and back and must return unchanged.
 */
#include "host/core/calendar.h"

#include <gtest/gtest.h>

namespace host::calendar {
namespace {

TEST(Calendar, MonthLengthsCountLeapYearsByTheGregorianRule) {
    struct Case {
        int year, month, day;
        bool real;
    } cases[] = {
        {2024, 2, 29, true},  {2023, 2, 29, false}, {2000, 2, 29, true},  {1900, 2, 29, false},
        {2100, 2, 29, false}, {1986, 4, 30, true},  {1986, 4, 31, false}, {1986, 12, 31, true},
        {1986, 1, 0, false},  {1986, 0, 1, false},  {1986, 13, 1, false}, {1986, 1, 300, false},
        {-5, 3, 1, true},     {40000, 1, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(real_date(c.year, c.month, c.day), c.real)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(Calendar, DaysCountFromTheFirstOfJanuary1970AndBack) {
    EXPECT_EQ(days_since_epoch({1970, 1, 1}), 0);
    // Ten years of 365 days plus the leap days of 1972 and 1976: 3650 + 2.
    EXPECT_EQ(days_since_epoch({1980, 1, 1}), 3652);
    EXPECT_EQ(days_since_epoch({1969, 12, 31}), -1);
    for (int64_t days :
         {int64_t{-719468}, int64_t{-1}, int64_t{0}, int64_t{3652}, int64_t{47540}}) {
        Date d = date_of(days);
        EXPECT_TRUE(real_date(d.year, d.month, d.day));
        EXPECT_EQ(days_since_epoch(d), days);
    }
    // 2096 is a leap year, so the day after 28 February is the 29th: 2 * 100 + 29 = 229.
    Date leap_day = date_of(days_since_epoch({2096, 2, 28}) + 1);
    EXPECT_EQ(leap_day.month * 100 + leap_day.day, 229);
}

} // namespace
} // namespace host::calendar
