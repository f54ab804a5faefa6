// orva days import: the events and to-dos of an iCalendar file put onto the day pages as the
// planner holds them, all or none.
#pragma once

#include <string>
#include <vector>

namespace exchange {

struct DaysImportOptions {
    bool strict = false;        // anything that does not fit refuses the whole import
    bool skip_existing = false; // what a page already holds is not put on it again
};

struct DaysImportResult {
    std::string error;                 // "" when the pages were stored, or nothing was to store
    std::vector<std::string> problems; // what did not fit, one line each
    int items = 0, days = 0;           // items put onto pages, pages changed
};

// Reads text and stores the changed pages through the accessory's page store into a copy of
// the day files' folder, which then takes the folder's place in one step: a crash leaves the
// old folder or the new one. The copy left by an interrupted import goes first. With the
// DOS services set up as the program sets them up.
DaysImportResult days_import(const std::string& text, const DaysImportOptions& options);

} // namespace exchange
