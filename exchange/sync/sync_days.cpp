// The day files' sync. Every page the run touches is read once at the start and changed in
// memory, row by row as the plan says; at the end the vdir's files are written, then the
// changed pages stored (each day file replaced whole), and the state last.
#include "exchange/sync/sync_days.h"

#include "exchange/base/card_text.h"
#include "exchange/days/day_events.h"
#include "exchange/days/event_merge.h"
#include "exchange/sync/day_series.h"
#include "exchange/sync/day_todos.h"
#include "exchange/sync/sync_files.h"
#include "exchange/sync/sync_named.h"
#include "exchange/sync/sync_plan.h"
#include "exchange/sync/sync_state.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>

namespace exchange {
namespace {

namespace fs = std::filesystem;

constexpr const char* kConflictMark = "!";

std::string row_key(const DayDate& date, int row) {
    return day_date_text(date) + "#" + std::to_string(row);
}

std::optional<DayDate> key_date(const std::string& key) {
    return day_date_parse(key.substr(0, key.find('#')));
}

// An item's rows on our side: one, or one on each day of a whole day's event of several days.
using Row = std::pair<DayDate, int>;
using Rows = std::vector<Row>;

std::string rows_key(const Rows& rows) {
    std::string key;
    for (const Row& r : rows)
        key += (key.empty() ? "" : "+") + row_key(r.first, r.second);
    return key;
}

// The row keys an item's key names, "2026-12-28#0+2026-12-29#0" for one of several days.
std::vector<std::string> key_parts(const std::string& key) {
    std::vector<std::string> parts;
    for (size_t at = 0; at <= key.size();) {
        size_t end = std::min(key.find('+', at), key.size());
        parts.push_back(key.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

// What an appointment is on a row: its day, time, text and alarm time.
std::string event_text(const DayEvent& e) {
    return day_date_text(e.date) + "|" + (e.start ? std::to_string(*e.start) : "-") + "|" +
           e.summary + "|" + (e.alarm ? std::to_string(e.alarm->minutes) : "-");
}

// What an item is on its rows, a line for each; of one row, just event_text.
std::string events_text(const std::vector<DayEvent>& events) {
    std::string text;
    for (const DayEvent& e : events)
        text += (text.empty() ? "" : "\n") + event_text(e);
    return text;
}

// The appointment event_text describes (the first of events_text's); nullopt for a text of
// another form.
std::optional<DayEvent> shown_event(std::string text) {
    text = text.substr(0, text.find('\n'));
    size_t first = text.find('|'), second = text.find('|', first + 1), last = text.rfind('|');
    if (first == std::string::npos || second == std::string::npos || last <= second)
        return std::nullopt;
    DayEvent e;
    std::optional<DayDate> date = day_date_parse(text.substr(0, first));
    std::string start = text.substr(first + 1, second - first - 1), alarm = text.substr(last + 1);
    if (!date || start.empty() || alarm.empty())
        return std::nullopt;
    e.date = *date;
    if (start != "-")
        e.start = std::atoi(start.c_str());
    if (alarm != "-")
        e.alarm = DayAlarm{std::atoi(alarm.c_str()), false};
    e.summary = text.substr(second + 1, last - second - 1);
    return e;
}

// The UID property of an iCalendar text, its folds undone; "" without one.
std::string ical_uid(const std::string& text) {
    size_t at = text.find("\nUID:");
    if (at == std::string::npos)
        return "";
    std::string uid;
    for (size_t k = at + 5; k < text.size(); ++k) {
        if (text[k] == '\r')
            continue;
        if (text[k] == '\n') {
            if (k + 1 < text.size() && (text[k + 1] == ' ' || text[k + 1] == '\t')) {
                ++k;
                continue;
            }
            break;
        }
        uid += text[k];
    }
    return uid;
}

std::optional<std::string> readable_uid(const std::string& text) {
    std::string uid = ical_uid(text);
    return uid.empty() ? std::nullopt : std::optional(uid);
}

// The text with its UID property (and its folds) replaced by UID:uid.
std::string with_uid(const std::string& text, const std::string& uid) {
    size_t at = text.find("\nUID:");
    if (at == std::string::npos)
        return text;
    size_t end = at + 1;
    for (;;) {
        end = text.find('\n', end);
        if (end == std::string::npos || end + 1 >= text.size() ||
            (text[end + 1] != ' ' && text[end + 1] != '\t'))
            break;
        ++end;
    }
    std::string after = end == std::string::npos ? "" : text.substr(end + 1);
    return text.substr(0, at + 1) + "UID:" + uid + "\r\n" + after;
}

void clear_row(DayPage* page, int row) {
    PageRow& r = page->rows[static_cast<size_t>(row)];
    r.text.clear();
    r.alarm = PageTime{};
    r.alarm_went_off = false;
    // An empty row shows the planner's preset hour again.
    r.time =
        PageTime{page_time_text((8 + row) * 60, true), static_cast<uint16_t>((8 + row) << 8), true};
}

bool rows_differ(const PageRow& a, const PageRow& b) {
    return a.time.text != b.time.text || a.text != b.text || a.alarm.text != b.alarm.text;
}

// Puts the event on the page as the import does, into *row; false, the page unchanged, when it
// does not fit whole (*why says why).
bool place(DayPage* page, const DayEvent& event, int* row, std::string* why) {
    DayPage copy = *page;
    std::vector<DayNotice> problems;
    int placed = place_on_page(&copy, {event}, {}, PlaceOptions{}, &problems);
    if (placed != 1 || !problems.empty()) {
        *why = problems.empty() ? "the day has no free row" : problems.front().text();
        return false;
    }
    for (int k = 0; k < kPageRows; ++k)
        if (rows_differ(copy.rows[static_cast<size_t>(k)], page->rows[static_cast<size_t>(k)]))
            *row = k;
    *page = std::move(copy);
    return true;
}

// The event of a row, as day_events gives it.
std::optional<DayEvent> row_event(const DayPage& page, int row) {
    std::vector<std::string> warnings;
    for (DayEvent& e : day_events(page, &warnings))
        if (e.row == row)
            return e;
    return std::nullopt;
}

// The event on an empty page of its day, as the page holds it; none when it does not fit whole.
std::optional<DayEvent> as_placed(const DayEvent& event, std::string* why) {
    DayPage empty;
    empty.date = event.date;
    for (int k = 0; k < kPageRows; ++k)
        clear_row(&empty, k);
    int row = 0;
    if (!place(&empty, event, &row, why))
        return std::nullopt;
    return row_event(empty, row);
}

struct File {
    SyncFile file;
    std::optional<DayEvent> event; // its first day's row; nullopt: cannot be held
    std::vector<DayEvent> days; // its row on each day in range: more for a whole day's of several
    std::string why;
    std::optional<std::vector<DayEvent>> series; // the times of a repeating event
    std::optional<TodoFile> todos;               // a file of to-dos
};

struct Inputs {
    std::vector<SyncEntry> state, kept; // kept: entries of days outside the range
    std::vector<File> files;
    std::vector<SeriesFile> series;           // files of a repeating event
    std::vector<SyncEntry> series_state;      // the entries of their times in the window
    std::set<std::string> unsettled;          // files there that were not read or not held
    std::vector<TodoFile> todo_files;         // files of to-dos
    std::vector<SyncEntry> todo_state, named; // of the work lines in range, of what was named
    std::map<std::string, const std::string*> apart; // the bytes of series and to-do files
    std::map<DayDate, DayPage> pages;
    std::vector<Rows> rows; // of the local items
    std::vector<LocalItem> local;
    std::vector<std::string> shown; // of the local items, event_text
    std::vector<RemoteItem> remote;
    std::set<DayDate> completed; // pages given the missing days of an event of several
};

std::chrono::year_month_day ymd(const DayDate& d) {
    return std::chrono::year_month_day{std::chrono::year(d.year),
                                       std::chrono::month(static_cast<unsigned>(d.month)),
                                       std::chrono::day(static_cast<unsigned>(d.day))};
}

bool in_range(const DaySync& s, const DayDate& d) {
    return (!s.from || !(d < *s.from)) && (!s.to || !(*s.to < d));
}

SeriesWindow window_of(const DaySync& s) {
    return series_window(s.from, s.to, days_today());
}

// The event as a row of an empty page of its day shows it (its alarm's VALARM kept); false
// when it does not fit whole.
bool as_row(DayEvent* e, std::string* why) {
    std::optional<DayEvent> placed = as_placed(*e, why);
    if (!placed)
        return false;
    placed->alarm_component = e->alarm_component;
    *e = *placed;
    return true;
}

// Whether the events are one event of whole days on the days that follow each other.
bool whole_days(const std::vector<DayEvent>& events) {
    for (size_t k = 0; k < events.size(); ++k)
        if (events[k].start || events[k].summary != events[0].summary ||
            std::chrono::sys_days(ymd(events[k].date)) !=
                std::chrono::sys_days(ymd(events[0].date)) + std::chrono::days(k))
            return false;
    return true;
}

// The event a file holds, when it is one our pages can hold: one event that goes onto an empty
// page of its day whole (an event of whole days on each of its days), or one repeating event
// (with its times in the window). A file of to-dos only is no appointment and left out (false).
bool read_event(const DaySync& s, const SyncFile& f, File* out) {
    out->file = f;
    if (!f.unread.empty()) {
        out->why = f.unread;
        return true;
    }
    IcalReadOptions options;
    options.today = days_today();
    SeriesWindow window = window_of(s);
    options.from = window.from;
    options.to = window.to;
    options.completed = true;
    IcalItems items = ical_read(f.bytes, options);
    if (items.error.empty() && items.event_components == 0 && items.todo_components > 0) {
        TodoFile todos;
        if (!todo_file_read(
                f, items, [&](const DayDate& d) { return in_range(s, d); }, &todos))
            return false;
        out->todos = std::move(todos);
        return true;
    }
    if (items.error.empty() && items.repeats && items.event_components == 1) {
        out->series = std::move(items.events);
        return true;
    }
    if (!items.error.empty()) {
        out->why = items.error;
    } else if (items.events.empty()) {
        out->why = "it holds no event";
    } else if (items.event_components > 1) {
        out->why = "it holds " + std::to_string(items.event_components) +
                   " events; an appointment is a file of one";
    } else if (items.events.size() > 1 && !whole_days(items.events)) {
        out->why = "it repeats (" + std::to_string(items.events.size()) +
                   " days); a day page holds single appointments";
    } else if (!items.problems.empty()) {
        out->why = items.problems.front().text();
    } else {
        for (const DayEvent& e : items.events)
            if (in_range(s, e.date))
                out->days.push_back(e);
        if (out->days.empty())
            return false;
        for (DayEvent& e : out->days)
            if (!as_row(&e, &out->why)) {
                out->days.clear();
                return true;
            }
        out->event = out->days.front();
    }
    return true;
}

// A row of a page with an appointment, and what it shows (event_text).
struct Single {
    Row row;
    std::string text;
};

void add_local(const std::vector<const Single*>& rows, Inputs* in) {
    Rows item;
    std::string text;
    for (const Single* r : rows) {
        item.push_back(r->row);
        text += (text.empty() ? "" : "\n") + r->text;
    }
    in->local.push_back({rows_key(item), sync_hash(text)});
    in->rows.push_back(std::move(item));
    in->shown.push_back(std::move(text));
}

// The missing days' rows onto their pages, each a new single in *found; false, the pages as
// they were, when one does not fit.
bool complete(const std::vector<const DayEvent*>& missing, std::vector<Single>* singles,
              std::vector<size_t>* found, Inputs* in) {
    std::map<DayDate, DayPage> before;
    std::vector<Single> added;
    for (const DayEvent* day : missing) {
        auto it = in->pages.find(day->date); // each day of a file is read
        int row = 0;
        std::string why;
        if (it != in->pages.end())
            before.emplace(day->date, it->second);
        if (it == in->pages.end() || !place(&it->second, *day, &row, &why)) {
            for (auto& [d, was] : before)
                in->pages[d] = was;
            return false;
        }
        added.push_back({{day->date, row}, event_text(*day)});
    }
    for (Single& a : added) {
        in->completed.insert(a.row.first);
        found->push_back(singles->size());
        singles->push_back(std::move(a));
    }
    return true;
}

// The local items: the rows an entry names together are one item (of the ones still there),
// and so are the rows that show the days of a file of several days that no entry names (its
// missing days put on their pages); every other row is an item of its own.
void group_rows(std::vector<Single> singles, Inputs* in) {
    std::map<std::string, size_t> at;
    for (size_t k = 0; k < singles.size(); ++k)
        at.emplace(row_key(singles[k].row.first, singles[k].row.second), k);
    std::vector<bool> taken(singles.size());
    std::set<std::string> paired;
    for (const SyncEntry& e : in->state) {
        paired.insert(e.file);
        if (e.local_key.find('+') == std::string::npos)
            continue;
        std::vector<const Single*> rows;
        for (const std::string& part : key_parts(e.local_key))
            if (auto it = at.find(part); it != at.end() && !taken[it->second]) {
                taken[it->second] = true;
                rows.push_back(&singles[it->second]);
            }
        if (!rows.empty())
            add_local(rows, in);
    }
    for (const File& f : in->files) {
        if (f.days.size() < 2 || paired.count(f.file.name))
            continue;
        std::vector<size_t> found;
        std::vector<const DayEvent*> missing;
        for (const DayEvent& day : f.days) {
            size_t before = found.size();
            for (size_t k = 0; k < singles.size() && found.size() == before; ++k)
                if (!taken[k] && singles[k].row.first == day.date &&
                    singles[k].text == event_text(day) &&
                    std::find(found.begin(), found.end(), k) == found.end())
                    found.push_back(k);
            if (found.size() == before)
                missing.push_back(&day);
        }
        // Some of its days only: a sync stopped while it stored the pages. The others are
        // put on their pages, so the rows are the file's item again.
        if (found.empty() || !complete(missing, &singles, &found, in))
            continue;
        taken.resize(singles.size());
        std::sort(found.begin(), found.end(),
                  [&](size_t a, size_t b) { return singles[a].row.first < singles[b].row.first; });
        std::vector<const Single*> rows;
        for (size_t k : found) {
            taken[k] = true;
            rows.push_back(&singles[k]);
        }
        add_local(rows, in);
    }
    for (size_t k = 0; k < singles.size(); ++k)
        if (!taken[k])
            add_local({&singles[k]}, in);
}

// What the series' times see of the pages read, before the run changes them.
SeriesDesk desk_of_pages(const Inputs& in) {
    SeriesDesk desk;
    desk.row = [&in](const DayDate& d, int row) -> std::optional<DayEvent> {
        auto it = in.pages.find(d);
        return it == in.pages.end() ? std::nullopt : row_event(it->second, row);
    };
    desk.content = event_text;
    desk.as_placed = [](const DayEvent& e) {
        std::string why;
        return as_placed(e, &why);
    };
    return desk;
}

// The series' files apart, and their entries in the window; the rows of those entries are no
// items of the plan. A time a page already holds without an entry (a run stopped after it
// stored the pages) is paired with its row first.
void series_apart(const DaySync& s, Inputs* in, std::vector<SyncEntry>* all) {
    SeriesWindow window = window_of(s);
    std::vector<SyncEntry> others;
    for (SyncEntry& e : *all) {
        std::optional<DayDate> date = key_date(e.local_key);
        if (sync_named_entry(e))
            in->named.push_back(std::move(e));
        else if (todo_entry(e))
            (date && in_range(s, *date) ? in->todo_state : in->kept).push_back(std::move(e));
        else if (!series_entry(e))
            others.push_back(std::move(e));
        else if (std::optional<DayDate> d = key_date(e.local_key);
                 d && series_window_holds(window, *d))
            in->series_state.push_back(std::move(e));
        else
            in->kept.push_back(std::move(e));
    }
    *all = std::move(others);
}

std::set<std::string> series_rows(Inputs* in) {
    for (SyncEntry& e : series_claim(in->series, in->series_state, desk_of_pages(*in)))
        in->series_state.push_back(std::move(e));
    std::set<std::string> rows;
    for (const SyncEntry& e : in->series_state)
        rows.insert(series_row_key(e));
    return rows;
}

std::string read_inputs(const DaySync& s, const std::string& pair, Inputs* in) {
    std::vector<SyncEntry> all;
    if (std::string error = sync_state_read(s.state, pair, &all); !error.empty())
        return error;
    std::vector<SyncFile> files;
    if (std::string error = sync_files_read(s.calendar, ".ics", &files); !error.empty())
        return error;
    if (std::string error =
            sync_uids_match(all, files, [&](size_t k) { return readable_uid(files[k].bytes); });
        !error.empty())
        return s.state.string() + " " + error;
    series_apart(s, in, &all);
    for (SyncEntry& e : all) {
        std::optional<DayDate> date = key_date(e.local_key);
        (date && in_range(s, *date) ? in->state : in->kept).push_back(std::move(e));
    }
    std::set<DayDate> dates;
    for (const SyncFile& f : files) {
        File file;
        if (!read_event(s, f, &file))
            continue;
        // A series' file that is not read whole now keeps the times it gave on their rows.
        if (!file.event && !file.series && !file.todos)
            in->unsettled.insert(f.name);
        if (file.todos) {
            if (file.todos->todo)
                dates.insert(file.todos->todo->date);
            in->todo_files.push_back(std::move(*file.todos));
            continue;
        }
        if (file.series) {
            for (const DayEvent& t : *file.series)
                dates.insert(t.date);
            in->series.push_back({f, ical_uid(f.bytes), std::move(*file.series)});
            continue;
        }
        for (const DayEvent& day : file.days)
            dates.insert(day.date);
        in->files.push_back(std::move(file));
    }
    std::vector<DayDate> with_files;
    if (std::string error = days_with_files(&with_files); !error.empty())
        return error;
    for (const DayDate& d : with_files)
        if (in_range(s, d))
            dates.insert(d);
    for (const std::vector<SyncEntry>* entries : {&in->series_state, &in->todo_state})
        for (const SyncEntry& e : *entries)
            if (std::optional<DayDate> d = key_date(e.local_key))
                dates.insert(*d);
    std::vector<DayPage> pages;
    if (std::string error = days_read_all({dates.begin(), dates.end()}, &pages); !error.empty())
        return error;
    for (DayPage& page : pages)
        in->pages.emplace(page.date, std::move(page));
    std::set<std::string> of_series = series_rows(in);
    std::vector<Single> singles;
    for (const auto& [date, page] : in->pages) {
        std::vector<std::string> warnings;
        for (const DayEvent& e : day_events(page, &warnings))
            if (in_range(s, date) && !of_series.count(row_key(date, e.row)))
                singles.push_back({{date, e.row}, event_text(e)});
    }
    group_rows(singles, in);
    for (const SeriesFile& f : in->series)
        in->apart.emplace(f.file.name, &f.file.bytes);
    for (const TodoFile& f : in->todo_files)
        in->apart.emplace(f.file.name, &f.file.bytes);
    for (const File& f : in->files) {
        // A file that was not read has no hash: changed for every entry, it is left alone.
        RemoteItem item{f.file.name, f.file.unread.empty() ? sync_hash(f.file.bytes) : "",
                        std::nullopt, f.why};
        if (f.event)
            item.local_hash = sync_hash(events_text(f.days));
        in->remote.push_back(std::move(item));
    }
    return "";
}

class DayRun {
  public:
    DayRun(const DaySync& s, Inputs& in, SyncReport& report)
        : s_(s), in_(in), report_(report), changed_(in.completed) {}

    void step(const SyncStep& st) {
        const SyncEntry* e = st.entry ? &in_.state[*st.entry] : nullptr;
        const Rows* l = st.local ? &in_.rows[*st.local] : nullptr;
        const File* r = st.remote ? &in_.files[*st.remote] : nullptr;
        SyncCounts& n = report_.counts;
        switch (st.action) {
        case SyncAction::InStep:
            entries_.push_back({in_.local[*st.local].key, r->file.name,
                                e ? e->uid : ical_uid(r->file.bytes), in_.local[*st.local].hash,
                                in_.remote[*st.remote].hash, in_.shown[*st.local]});
            break;
        case SyncAction::ToRemote:
            to_remote(*l, e);
            n.to_remote++;
            break;
        case SyncAction::RemoteDeleted:
            to_remote(*l, e);
            conflict(name_of(*l) + " was changed here and deleted in the vdir; it goes back to "
                                   "the vdir");
            break;
        case SyncAction::ToLocal:
            if (to_local(*r, r->event->row, l, e, e ? e->uid : ical_uid(r->file.bytes)))
                n.to_local++;
            break;
        case SyncAction::LocalDeleted:
            if (to_local(*r, -1, nullptr, e, e->uid))
                conflict(day_event_name(*r->event) + " was deleted here and changed in the vdir (" +
                         r->file.name + "); it comes back");
            break;
        case SyncAction::DeleteRemote:
            remove_file(e->file);
            n.deleted_remote++;
            break;
        case SyncAction::DeleteLocal:
            for (const Row& row : *l) {
                clear_row(&page(row.first), row.second);
                changed_.insert(row.first);
            }
            n.deleted_local++;
            break;
        case SyncAction::Forget:
            break;
        case SyncAction::BothChanged:
            both_changed(*l, *e, *r);
            break;
        case SyncAction::CannotHold:
            if (e)
                entries_.push_back(*e);
            if (r->file.unread.empty()) {
                left_alone(r->file.name, ical_uid(r->file.bytes), in_.remote[*st.remote].hash,
                           in_.remote[*st.remote].why);
            } else {
                not_read(r->file.name, r->file.unread);
            }
            break;
        }
    }

    // The times of the repeating events, onto the pages as the plan's steps left them.
    void series() {
        SeriesDesk desk = desk_of_pages(in_);
        desk.row = [this](const DayDate& d, int row) { return row_event(page(d), row); };
        desk.place = [this](const DayEvent& e, std::string* why) -> std::optional<int> {
            int row = 0;
            if (!place(&page(e.date), e, &row, why))
                return std::nullopt;
            changed_.insert(e.date);
            return row;
        };
        desk.clear = [this](const DayDate& d, int row) {
            clear_row(&page(d), row);
            changed_.insert(d);
        };
        SeriesRun run;
        series_sync(in_.series, in_.series_state, in_.unsettled, desk, std::time(nullptr), &report_,
                    &run);
        for (const auto& [name, bytes] : run.files)
            write_file(name, bytes);
        entries_.insert(entries_.end(), run.entries.begin(), run.entries.end());
    }

    // The lines of the work lists, with the to-dos of the vdir.
    void todos() {
        TodoDesk desk;
        desk.page = [this](const DayDate& d) -> DayPage& { return page(d); };
        desk.changed = [this](const DayDate& d) { changed_.insert(d); };
        desk.write = [this](const std::string& name, const std::string& bytes) {
            write_file(name, bytes);
        };
        desk.in_vdir = [this](const std::string& name) { return in_vdir(name); };
        desk.options.stamp = std::time(nullptr);
        desk.options.installation = s_.installation;
        desk.options.zone = s_.zone;
        std::vector<DayPage*> pages;
        for (auto& [date, p] : in_.pages)
            if (in_range(s_, date))
                pages.push_back(&p);
        todos_sync(pages, in_.todo_files, in_.todo_state, in_.named, desk, &entries_, &report_);
    }

    // Writes the vdir, then the day files, then the state.
    void finish(const std::string& pair) {
        if (!report_.error.empty() || s_.dry_run || !change_vdir())
            return;
        std::vector<DayPage> pages;
        for (const DayDate& d : changed_)
            pages.push_back(page(d));
        if (!pages.empty()) {
            fs::path folder;
            if ((report_.error = days_folder(&folder)).empty())
                report_.error = days_store_all(pages, folder, "a sync");
            if (!report_.error.empty())
                return;
        }
        for (SyncEntry& e : in_.kept)
            entries_.push_back(std::move(e));
        std::vector<SyncEntry> last = in_.state;
        for (const std::vector<SyncEntry>* more : {&in_.series_state, &in_.todo_state, &in_.named})
            last.insert(last.end(), more->begin(), more->end());
        report_.error =
            sync_state_write(s_.state, pair, sync_entries_left(entries_, last, meanwhile_));
    }

  private:
    DayPage& page(const DayDate& d) {
        auto it = in_.pages.find(d);
        if (it == in_.pages.end()) {
            DayPage empty;
            empty.date = d;
            for (int k = 0; k < kPageRows; ++k)
                clear_row(&empty, k);
            it = in_.pages.emplace(d, empty).first;
        }
        return it->second;
    }

    std::string name_of(const Rows& l) {
        std::optional<DayEvent> e = row_event(page(l.front().first), l.front().second);
        return e ? day_event_name(*e) : rows_key(l);
    }

    // The row alone as the days export writes it, under uid when given (else the export's).
    std::string row_ical(const DayDate& date, int row, const std::string* uid) {
        DayPage alone = page(date);
        for (int k = 0; k < kPageRows; ++k)
            if (k != row) {
                alone.rows[static_cast<size_t>(k)].text.clear();
                alone.rows[static_cast<size_t>(k)].alarm = PageTime{};
            }
        alone.work = {};
        alone.reminders = {};
        IcalOptions options;
        options.stamp = std::time(nullptr);
        options.installation = s_.installation;
        options.zone = s_.zone;
        std::string text = ical_format({alone}, options).text;
        return uid ? with_uid(text, *uid) : text;
    }

    void write_file(const std::string& name, const std::string& bytes) {
        vdir_.write(name, bytes, seen(name));
    }

    void remove_file(const std::string& name) { vdir_.remove(name, seen(name)); }

    // The file as the run read it; nullptr when it was not there.
    const File* file_named(const std::string& name) const {
        auto it =
            std::lower_bound(in_.files.begin(), in_.files.end(), name,
                             [](const File& f, const std::string& n) { return f.file.name < n; });
        return it != in_.files.end() && it->file.name == name ? &*it : nullptr;
    }

    // The file's bytes as the run read them; nullptr when it was not there.
    const std::string* seen(const std::string& name) const {
        if (const File* f = file_named(name))
            return &f->file.bytes;
        auto apart = in_.apart.find(name);
        return apart != in_.apart.end() ? apart->second : nullptr;
    }

    // The vdir's changes, before ours: a file someone else changed meanwhile is named and
    // keeps its entry of the last run.
    bool change_vdir() {
        report_.error = vdir_.apply(s_.calendar, &meanwhile_);
        sync_name_changed_meanwhile(meanwhile_, &report_);
        return report_.error.empty();
    }

    void keep(const Rows& rows, const std::string& file, const std::string& uid,
              const std::string& bytes) {
        std::vector<DayEvent> events;
        for (const Row& r : rows)
            if (std::optional<DayEvent> e = row_event(page(r.first), r.second))
                events.push_back(*e);
        std::string shown = events_text(events);
        entries_.push_back({rows_key(rows), file, uid, events.empty() ? "" : sync_hash(shown),
                            sync_hash(bytes), shown});
    }

    // The row of rows that stands for the item: the one of before's day, else the first.
    Row lead_row(const Rows& rows, const DayEvent* before) const {
        for (const Row& r : rows)
            if (before && r.first == before->date)
                return r;
        return rows.front();
    }

    // What the rows show now, to be written into the event before gives: of an event of
    // several days, on its first day (the days a row is on stay as they were).
    std::optional<DayEvent> row_now(const Rows& rows, const DayEvent& before) {
        Row lead = lead_row(rows, &before);
        std::optional<DayEvent> now = row_event(page(lead.first), lead.second);
        if (now && (rows.size() > 1 || !before.start) && !now->start)
            now->date = before.date;
        return now;
    }

    // The row to its file: written into the event the file holds (before: the row as the
    // file shows it, when not the file's own event), else as the export writes it; a file that
    // would not change is not written.
    // A row written anew holds one day: the other rows of several are then items of their own.
    void to_remote(const Rows& l, const SyncEntry* e, const DayEvent* before = nullptr) {
        const File* f = e ? file_named(e->file) : nullptr;
        if (f && f->event && !before)
            before = &*f->event;
        std::optional<DayEvent> now = before ? row_now(l, *before) : std::nullopt;
        std::string bytes;
        Rows rows = l;
        if (f && now) {
            EventMergeOptions options{std::time(nullptr), s_.zone};
            if (!event_merge(f->file.bytes, *before, *now, options, &bytes).empty())
                bytes.clear();
        }
        if (bytes.empty()) {
            rows = {lead_row(l, before)};
            bytes = row_ical(rows.front().first, rows.front().second, e ? &e->uid : nullptr);
        }
        std::string uid = e ? e->uid : ical_uid(bytes);
        std::string file = e ? e->file : sync_file_name(uid, ".ics");
        if (!f || bytes != f->file.bytes)
            write_file(file, bytes);
        keep(rows, file, uid, bytes);
    }

    // The file's event onto its page: into row (its own, when it names one) or, when l is
    // given, in place of l's row. Named and left alone, the pages and the entry e as they
    // were, when it does not fit.
    bool to_local(const File& r, int row, const Rows* l, const SyncEntry* e,
                  const std::string& uid) {
        Rows taken;
        std::string why;
        if (!replace_rows(r.days, row, l, &taken, &why)) {
            if (e)
                entries_.push_back(*e);
            left_alone(r.file.name, uid, sync_hash(r.file.bytes), why);
            return false;
        }
        keep(taken, r.file.name, uid, r.file.bytes);
        return true;
    }

    // The event's rows onto their pages in place of l's (when given), as to_local puts them,
    // into *taken; false, the pages as they were, when one does not fit (*why says why). A
    // row goes into l's row of its day, or into row when it is of one day; an event that moved
    // to another time of its day goes to the free row of that time, and its old row shows its
    // preset hour again.
    bool replace_rows(const std::vector<DayEvent>& days, int row, const Rows* l, Rows* taken,
                      std::string* why) {
        std::map<DayDate, DayPage> before; // each page touched, as it was
        auto touch = [&](const DayDate& d) -> DayPage& {
            before.emplace(d, page(d));
            return page(d);
        };
        for (const Row& r : l ? *l : Rows{})
            clear_row(&touch(r.first), r.second);
        for (DayEvent event : days) {
            DayPage& p = touch(event.date);
            auto own = l ? std::find_if(l->begin(), l->end(),
                                        [&](const Row& r) { return r.first == event.date; })
                         : Rows::const_iterator{};
            if (l && own != l->end())
                event.row = event.start && days.size() == 1
                                ? free_row_at(p, *event.start, own->second)
                                : own->second;
            else if (days.size() == 1)
                event.row = row;
            int at = 0;
            if (!place(&p, event, &at, why)) {
                for (auto& [d, was] : before)
                    page(d) = was;
                taken->clear();
                return false;
            }
            taken->push_back({event.date, at});
        }
        for (const auto& [d, was] : before)
            changed_.insert(d);
        return true;
    }

    // The free row whose time is minutes, else own.
    static int free_row_at(const DayPage& p, int minutes, int own) {
        for (int k = 0; k < kPageRows; ++k) {
            const PageRow& r = p.rows[static_cast<size_t>(k)];
            if (k != own && r.text.empty() && r.alarm.text.empty() && r.time.valid &&
                r.time.minutes() == minutes)
                return k;
        }
        return own;
    }

    // Ours stays with the entry and goes to its file; theirs comes to both sides as a row of
    // its own, its text marked, written before ours takes its file. The copy is named after
    // its row: a run killed after writing it finds it in the vdir as an item of its own step.
    void both_changed(const Rows& l, const SyncEntry& e, const File& r) {
        if (merged_both(l, e, r))
            return;
        DayEvent theirs = *r.event;
        std::string problem;
        theirs.summary =
            kConflictMark + card_text_to_utf8(page_text(theirs.summary, kRowTextMax - 1, &problem));
        theirs.row = -1;
        DayPage& p = page(theirs.date);
        DayPage before = p;
        int row = 0;
        std::string why;
        if (!place(&p, theirs, &row, &why)) {
            to_remote(l, &e);
            left_alone(r.file.name, e.uid, sync_hash(r.file.bytes),
                       "its version of a conflict cannot be kept beside ours: " + why);
            report_.counts.conflicts++;
            return;
        }
        std::string bytes = row_ical(theirs.date, row, nullptr);
        std::string uid = ical_uid(bytes);
        std::string file = sync_file_name(uid, ".ics");
        if (in_vdir(file)) {
            p = before;
        } else {
            changed_.insert(theirs.date);
            write_file(file, bytes);
            keep({{theirs.date, row}}, file, uid, bytes);
        }
        to_remote(l, &e);
        conflict(name_of(l) + " was changed on both sides; the vdir's version (" + r.file.name +
                 ") is kept beside it as " + name_of({{theirs.date, row}}));
    }

    // Both sides changed, but no shown thing on both: theirs' changes come onto the row, ours go
    // into their file. False, nothing done, when they changed the same thing otherwise, or
    // what the row showed at the last sync is not known.
    bool merged_both(const Rows& l, const SyncEntry& e, const File& r) {
        std::optional<DayEvent> base = shown_event(e.shown);
        if (!base && sync_hash(events_text(r.days)) == e.local_hash)
            base = r.event;
        std::optional<DayEvent> ours = row_now(l, *r.event);
        if (!base || !ours)
            return false;
        std::optional<DayEvent> merged = merged_event(*base, *ours, *r.event);
        if (!merged)
            return false;
        std::vector<DayEvent> days{*merged};
        if (r.days.size() > 1) {
            // The days of several stay theirs: only the text and the alarm are merged.
            if (merged->date != r.event->date || merged->start != r.event->start)
                return false;
            days = r.days;
            for (DayEvent& day : days) {
                day.summary = merged->summary;
                day.alarm = merged->alarm;
            }
        }
        Rows taken;
        std::string why;
        if (!replace_rows(days, l.front().second, &l, &taken, &why))
            return false;
        to_remote(taken, &e, &*r.event);
        report_.counts.to_remote++;
        if (!event_shows_same(*r.event, *base))
            report_.counts.to_local++;
        return true;
    }

    // Theirs with what ours changed since base; nullopt when both changed one thing otherwise.
    static std::optional<DayEvent> merged_event(const DayEvent& base, const DayEvent& ours,
                                                const DayEvent& theirs) {
        auto when = [](const DayEvent& x) { return std::pair(x.date, x.start); };
        auto alarm = [](const DayEvent& x) { return x.alarm ? x.alarm->minutes : -1; };
        bool clash = (when(ours) != when(base) && when(theirs) != when(base) &&
                      when(ours) != when(theirs)) ||
                     (ours.summary != base.summary && theirs.summary != base.summary &&
                      ours.summary != theirs.summary) ||
                     (alarm(ours) != alarm(base) && alarm(theirs) != alarm(base) &&
                      alarm(ours) != alarm(theirs));
        if (clash)
            return std::nullopt;
        DayEvent m = theirs;
        if (when(ours) != when(base)) {
            m.date = ours.date;
            m.start = ours.start;
        }
        if (ours.summary != base.summary)
            m.summary = ours.summary;
        if (alarm(ours) != alarm(base))
            m.alarm = ours.alarm;
        return m;
    }

    bool in_vdir(const std::string& name) const { return seen(name) != nullptr; }

    void conflict(const std::string& text) {
        report_.named.push_back("conflict: " + text);
        report_.counts.conflicts++;
    }

    // Named once (sync_named): while the file stays as it was, the next runs are silent.
    void left_alone(const std::string& file, const std::string& uid, const std::string& hash,
                    const std::string& why) {
        if (!sync_name_once(in_.named, file, uid, hash, &entries_))
            return;
        report_.named.push_back("left alone: " + file + " cannot be held on a day page: " + why);
        report_.counts.left_alone++;
    }

    void not_read(const std::string& file, const std::string& why) {
        report_.named.push_back("left alone: " + file + " is not read: " + why);
        report_.counts.left_alone++;
    }

    const DaySync& s_;
    Inputs& in_;
    SyncReport& report_;
    std::set<DayDate> changed_;
    VdirChanges vdir_;                // made at the end of the run
    std::set<std::string> meanwhile_; // files changed by someone else while the run went on
    std::vector<SyncEntry> entries_;
};

} // namespace

SyncReport sync_days(const DaySync& sync) {
    SyncReport report;
    fs::path days;
    if (report.error = days_folder(&days); !report.error.empty())
        return report;
    std::string pair =
        "days " + days.string() + " | " + fs::absolute(sync.calendar).lexically_normal().string();
    Inputs in;
    if (report.error = read_inputs(sync, pair, &in); !report.error.empty())
        return report;
    DayRun run(sync, in, report);
    for (const SyncStep& step : sync_plan(in.state, in.local, in.remote))
        run.step(step);
    run.series();
    run.todos();
    run.finish(pair);
    return report;
}

} // namespace exchange
