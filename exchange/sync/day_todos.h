// The work lists' side of a day sync: each line of a work list is a to-do of its own in the
// calendar vdir, due on its day (SUMMARY the line). A to-do of the vdir with a due or start date
// comes into that day's work list; a line cleared here marks its to-do COMPLETED, so the phone
// keeps its history; a to-do completed there leaves the work list. A line changed here changes
// its to-do's SUMMARY alone, every other line of the file stays as it was. A to-do without a
// day is named once and left where it is. The reminder times stay on the pages.
#pragma once

#include "exchange/days/day_events.h"
#include "exchange/days/ical.h"
#include "exchange/sync/sync.h"
#include "exchange/sync/sync_files.h"
#include "exchange/sync/sync_plan.h"

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace exchange {

// A file whose items are to-dos, as read for the sync.
struct TodoFile {
    SyncFile file;
    std::optional<DayTodo> todo; // one open line of the work list; none: nothing to hold
    bool completed = false;      // one to-do, completed: no line of the work list
    std::string why;             // what the page cannot hold, when neither
};

// The file as the sync takes it, from its items as read (with completed ones); false when it is
// no file of to-dos, or its to-do's day lies outside the days kept in step.
bool todo_file_read(const SyncFile& file, const IcalItems& items,
                    const std::function<bool(const DayDate&)>& in_range, TodoFile* out);

// Whether an entry of the state is one of a work-list line ("2026-12-28#w2").
bool todo_entry(const SyncEntry& entry);

// What the day sync lends the work lists.
struct TodoDesk {
    std::function<DayPage&(const DayDate&)> page; // made empty when the day has none
    std::function<void(const DayDate&)> changed;  // the page is to be stored
    std::function<void(const std::string& file, const std::string& bytes)> write;
    std::function<bool(const std::string& file)> in_vdir;
    IcalOptions options; // how a new to-do is written
};

// Keeps the lines of the pages (those in range) in step with the files, from the entries of
// the last run (named: those of what was named, said once); the entries to keep go into
// *entries.
void todos_sync(const std::vector<DayPage*>& pages, const std::vector<TodoFile>& files,
                const std::vector<SyncEntry>& state, const std::vector<SyncEntry>& named,
                const TodoDesk& desk, std::vector<SyncEntry>* entries, SyncReport* report);

} // namespace exchange
