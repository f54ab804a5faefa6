// orva days import: the events and to-dos of an iCalendar file put onto the day pages as the
// planner holds them, all or none.
#pragma once

#include "exchange/days/day_events.h"

#include <string>
#include <vector>

namespace exchange {

struct DaysImportOptions {
    bool strict = false;        // anything that would be named refuses the whole import
    bool skip_existing = false; // what a page already holds is not put on it again
    bool completed = false;     // completed to-dos go into the work list too
    bool partial = false;       // a calendar cut short gives what it holds whole
};

struct DaysImportResult {
    std::string error; // "" when the pages were stored, or nothing was to store
    // Everything of the file that is not kept as it stands, one line each, in the order of the
    // file; the same of the times of one repeating event once, with how often.
    std::vector<DayNotice> notices;
    int items = 0, days = 0;        // items put onto pages, pages changed
    int left_out = 0, existing = 0; // items left out, and of those already on their pages
};

// Reads text and stores the changed pages through the accessory's page store into a copy of
// the day files' folder, which then takes the folder's place in one step: a crash leaves the
// old folder or the new one. The copy left by an interrupted import goes first. With the
// DOS services set up as the program sets them up.
DaysImportResult days_import(const std::string& text, const DaysImportOptions& options);

} // namespace exchange
