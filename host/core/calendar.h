// Dates of the Gregorian calendar for the host, through std::chrono: the host's one place that
// knows leap years and the lengths of the months (the accessory keeps its own, in
// support/calendar, as it would on a PC). Years run as far as std::chrono's (-32767..32767).
#pragma once

#include <cstdint>

namespace host::calendar {

struct Date {
    int year, month, day; // month 1..12, day 1..31
};

// Whether the date is a day of the calendar: a month 1..12 and a day within its length.
bool real_date(int year, int month, int day);

// Days from 1 January 1970 to a real date (negative before it), and the date such a count
// reaches.
int64_t days_since_epoch(Date date);
Date date_of(int64_t days_since_epoch);

} // namespace host::calendar
