// Repeating events of a calendar vdir on the day pages: each time of a series that falls inside
// the days kept in step takes an appointment row of its own (with an override's text and time
// where the series has one). A row changed on the desk goes back into the series' file as an
// override (a VEVENT with that RECURRENCE-ID), a row cleared as an EXDATE; every other line of
// the file stays as it was, byte for byte. The state pairs each row with the time it stands for,
// so a later sync places no time twice; a time a page cannot hold is named once.
#pragma once

#include "exchange/days/day_events.h"
#include "exchange/sync/sync.h"
#include "exchange/sync/sync_files.h"
#include "exchange/sync/sync_plan.h"

#include <ctime>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace exchange {

// The days whose times of a series are kept on the pages: those the sync names, else from
// today a year on (a series without an end would fill every page the day files can name).
struct SeriesWindow {
    DayDate from, to;
};
SeriesWindow series_window(const std::optional<DayDate>& from, const std::optional<DayDate>& to,
                           const DayDate& today);
bool series_window_holds(const SeriesWindow& window, const DayDate& date);

// A file of one repeating event and its times in the window (each with its occurrence).
struct SeriesFile {
    SyncFile file;
    std::string uid;
    std::vector<DayEvent> times;
};

// An entry of a time of a series: its key is the row's ("2027-01-11#3", row -1 for a time
// named as not held), "@", and the occurrence it stands for.
bool series_entry(const SyncEntry& entry);
std::string series_row_key(const SyncEntry& entry); // "2027-01-11#3"

// A time of a series and the row that now stands for it; none: the row was cleared.
struct SeriesChange {
    DayEvent time; // as the file gives it (its line names its component)
    std::optional<DayEvent> row;
};

// The file's text with each change made: a changed row as an override of its time (the one
// there changed, else a new one after the series), a cleared row as an EXDATE of the series
// (and its override removed). now is the DTSTAMP of what is written.
std::string series_changed(const std::string& text, const std::vector<SeriesChange>& changes,
                           std::time_t now);

// What the day sync lends the series: its pages, and how it compares and places rows.
struct SeriesDesk {
    // The event of a page's row, none when the row holds nothing.
    std::function<std::optional<DayEvent>(const DayDate&, int row)> row;
    // Puts the event onto its page whole, in its own row when it names one and that is free;
    // the row it took, or none (*why says why) with the page as it was.
    std::function<std::optional<int>(const DayEvent&, std::string* why)> place;
    std::function<void(const DayDate&, int row)> clear;
    // The content of an event as the sync compares it, and the event as a page holds it.
    std::function<std::string(const DayEvent&)> content;
    std::function<std::optional<DayEvent>(const DayEvent&)> as_placed;
};

// Entries for the times of files that no entry pairs yet but which a page already holds, each
// in a row of its own that no entry holds (a run stopped after it stored its pages), so they
// are not placed again nor taken for rows made here.
std::vector<SyncEntry> series_claim(const std::vector<SeriesFile>& files,
                                    const std::vector<SyncEntry>& entries, const SeriesDesk& desk);

struct SeriesRun {
    std::vector<SyncEntry> entries;                         // what the state keeps
    std::vector<std::pair<std::string, std::string>> files; // files to write: name, bytes
};

// Keeps the times of the files in step with their rows, from the entries of the last run (those
// of the window): new times onto the pages, a time changed in the file onto its row, a row
// changed or cleared here into the file, a time gone from the file off its row. The entries of
// files in unsettled (there, but not read or not held) are kept as they were.
void series_sync(const std::vector<SeriesFile>& files, const std::vector<SyncEntry>& entries,
                 const std::set<std::string>& unsettled, const SeriesDesk& desk, std::time_t now,
                 SyncReport* report, SeriesRun* run);

} // namespace exchange
