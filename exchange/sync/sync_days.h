// The day files' side of a sync: each appointment row of a day page is an item (an event of
// whole days, its row on each day), kept in step with one .ics file of a calendar vdir. A row
// goes out written into the event its file holds, which keeps all the row does not show, and a
// new one as the days export writes it; events come in as the days import puts them on the
// pages. The times of a repeating event take a row each (day_series), the lines of the work
// lists are to-dos (day_todos).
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
