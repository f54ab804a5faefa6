// The DOS clock: a start moment (the --clock setting, or the host's local time at start-up),
// plus the host's elapsed time (host::clock::now_ms, virtual in headless runs), plus the offset
// that setting the date or time adds. The host's own clock is never changed.
#pragma once

#include <cstdint>

namespace host::dos {

struct DosClock {
    int year, month, day, hour, minute, second;
};

struct DosDateTime {
    int year, month, day;                 // 1980..2099, 1..12, 1..31
    int hour, minute, second, hundredths; // 0..23, 0..59, 0..59, 0..99
};

// The clock starts from the host's local time now.
void clock_reset();
// The clock reads start when host::clock::now_ms() reads 0; false (nothing changes) when start
// is no date and time DOS can hold.
bool clock_start_at(const DosClock& start);

DosDateTime clock_now();

// DOS's checks of functions 2Bh and 2Dh: years 1980..2099, real calendar days, hours 0..23,
// minutes and seconds 0..59, hundredths 0..99. True when the clock now reads that date (at the
// same time of day) or that time (on the same date); false, nothing changed, when refused.
bool clock_set_date(int year, int month, int day);
bool clock_set_time(int hour, int minute, int second, int hundredths);

bool clock_valid_date(int year, int month, int day);

} // namespace host::dos
