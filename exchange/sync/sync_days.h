// The day files' side of a sync: each appointment row of a day page is an item, kept in step
// with one .ics file of a calendar vdir. Rows go out as the days export writes them; events come
// in as the days import puts them on the pages. To-dos and work lists are not synced.
#pragma once

#include "exchange/days/days.h"
#include "exchange/days/ical.h"
#include "exchange/sync/sync.h"

#include <filesystem>
#include <optional>
#include <string>

namespace exchange {

struct DaySync {
    std::filesystem::path calendar;  // the vdir
    std::filesystem::path state;     // the state file
    std::optional<DayDate> from, to; // the days kept in step; the others are left as they are
    bool dry_run = false;
    std::string installation; // the installation's id, for the UIDs of rows made here
    IcalZone zone;            // the zone the rows' times are written in
};

// Syncs the appointment rows of the day files (on the DOS services as the program sets them
// up) with the events of the calendar vdir.
SyncReport sync_days(const DaySync& sync);

} // namespace exchange
