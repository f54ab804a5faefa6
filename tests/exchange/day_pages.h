// Sample day pages written by the accessory's own ofc_page_transfer, for the days tests and
// for the read-back by iCalendar parsers (make_day_files).
#pragma once

#include "exchange/days/days.h"
#include "host/dos/dos_clock.h"

#include <string>

namespace days_fixture {

// The moment the sample pages are written at.
inline constexpr host::dos::DosClock kClock{2026, 12, 22, 10, 0, 0};

// Sets up the DOS services with data_dir as the drives' folder (drive C current) and the
// clock at 2026-12-22 10:00, then writes the sample pages: 2026-12-22 (appointments with
// alarms, one that went off among them, a work list with reminders), 2026-12-23 (an alarm time
// that is no time of day), 2027-01-05 (a work list only) and 1986-01-15. "" or what failed.
std::string write_sample_days(const std::string& data_dir);

// Reads the date's page as the program does, in the folder the DOS services were set up on,
// with the repairs its reading makes there. "" or what failed.
std::string read_in_place(const exchange::DayDate& date);

} // namespace days_fixture
