// The day files' sync. Every page the run touches is read once at the start and changed in
// memory, row by row as the plan says; at the end the vdir's files are written, then the
// changed pages stored (each day file replaced whole), and the state last.
#include "exchange/sync/sync_days.h"

#include "exchange/base/card_text.h"
#include "exchange/days/day_events.h"
#include "exchange/sync/sync_files.h"
#include "exchange/sync/sync_plan.h"
#include "exchange/sync/sync_state.h"

#include <algorithm>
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

// What an appointment is on a row: its day, time, text and alarm time.
std::string event_text(const DayEvent& e) {
    return day_date_text(e.date) + "|" + (e.start ? std::to_string(*e.start) : "-") + "|" +
           e.summary + "|" + (e.alarm ? std::to_string(e.alarm->minutes) : "-");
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

struct File {
    SyncFile file;
    std::optional<DayEvent> event; // nullopt: cannot be held
    std::string why;
};

struct Inputs {
    std::vector<SyncEntry> state, kept; // kept: entries of days outside the range
    std::vector<File> files;
    std::map<DayDate, DayPage> pages;
    std::vector<std::pair<DayDate, int>> rows; // of the local items
    std::vector<LocalItem> local;
    std::vector<RemoteItem> remote;
};

bool in_range(const DaySync& s, const DayDate& d) {
    return (!s.from || !(d < *s.from)) && (!s.to || !(*s.to < d));
}

// The event a file holds, when it is one our pages can hold: one event (not a repeating one)
// that goes onto an empty page of its day whole. A file of to-dos only is no appointment and
// left out (false).
bool read_event(const DaySync& s, const SyncFile& f, File* out) {
    out->file = f;
    if (!f.unread.empty()) {
        out->why = f.unread;
        return true;
    }
    IcalReadOptions options;
    options.today = days_today();
    IcalItems items = ical_read(f.bytes, options);
    if (!items.error.empty()) {
        out->why = items.error;
    } else if (items.events.empty()) {
        if (!items.todos.empty())
            return false;
        out->why = "it holds no event";
    } else if (items.event_components > 1) {
        out->why = "it holds " + std::to_string(items.event_components) +
                   " events; an appointment is a file of one";
    } else if (items.events.size() > 1) {
        out->why = "it repeats (" + std::to_string(items.events.size()) +
                   " days); a day page holds single appointments";
    } else if (!items.problems.empty()) {
        out->why = items.problems.front().text();
    } else {
        out->event = items.events.front();
        if (!in_range(s, out->event->date))
            return false;
        DayPage empty;
        empty.date = out->event->date;
        for (int k = 0; k < kPageRows; ++k)
            clear_row(&empty, k);
        int row = 0;
        if (!place(&empty, *out->event, &row, &out->why))
            out->event.reset();
        else
            out->event = row_event(empty, row);
    }
    return true;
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
    for (SyncEntry& e : all) {
        std::optional<DayDate> date = key_date(e.local_key);
        (date && in_range(s, *date) ? in->state : in->kept).push_back(std::move(e));
    }
    std::set<DayDate> dates;
    for (const SyncFile& f : files) {
        File file;
        if (!read_event(s, f, &file))
            continue;
        if (file.event)
            dates.insert(file.event->date);
        in->files.push_back(std::move(file));
    }
    std::vector<DayDate> with_files;
    if (std::string error = days_with_files(&with_files); !error.empty())
        return error;
    for (const DayDate& d : with_files)
        if (in_range(s, d))
            dates.insert(d);
    std::vector<DayPage> pages;
    if (std::string error = days_read_all({dates.begin(), dates.end()}, &pages); !error.empty())
        return error;
    for (DayPage& page : pages) {
        std::vector<std::string> warnings;
        for (const DayEvent& e : day_events(page, &warnings)) {
            in->rows.emplace_back(page.date, e.row);
            in->local.push_back({row_key(page.date, e.row), sync_hash(event_text(e))});
        }
        in->pages.emplace(page.date, std::move(page));
    }
    for (const File& f : in->files) {
        // A file that was not read has no hash: changed for every entry, it is left alone.
        RemoteItem item{f.file.name, f.file.unread.empty() ? sync_hash(f.file.bytes) : "",
                        std::nullopt, f.why};
        if (f.event)
            item.local_hash = sync_hash(event_text(*f.event));
        in->remote.push_back(std::move(item));
    }
    return "";
}

class DayRun {
  public:
    DayRun(const DaySync& s, Inputs& in, SyncReport& report) : s_(s), in_(in), report_(report) {}

    void step(const SyncStep& st) {
        const SyncEntry* e = st.entry ? &in_.state[*st.entry] : nullptr;
        const std::pair<DayDate, int>* l = st.local ? &in_.rows[*st.local] : nullptr;
        const File* r = st.remote ? &in_.files[*st.remote] : nullptr;
        SyncCounts& n = report_.counts;
        switch (st.action) {
        case SyncAction::InStep:
            entries_.push_back({row_key(l->first, l->second), r->file.name,
                                e ? e->uid : ical_uid(r->file.bytes), in_.local[*st.local].hash,
                                in_.remote[*st.remote].hash});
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
            clear_row(&page(l->first), l->second);
            changed_.insert(l->first);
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
            if (r->file.unread.empty())
                left_alone(r->file.name, in_.remote[*st.remote].why);
            else
                not_read(r->file.name, r->file.unread);
            break;
        }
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
        report_.error =
            sync_state_write(s_.state, pair, sync_entries_left(entries_, in_.state, meanwhile_));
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

    std::string name_of(const std::pair<DayDate, int>& l) {
        std::optional<DayEvent> e = row_event(page(l.first), l.second);
        return e ? day_event_name(*e) : row_key(l.first, l.second);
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

    // The file's bytes as the run read them; nullptr when it was not there.
    const std::string* seen(const std::string& name) const {
        auto it =
            std::lower_bound(in_.files.begin(), in_.files.end(), name,
                             [](const File& f, const std::string& n) { return f.file.name < n; });
        return it != in_.files.end() && it->file.name == name ? &it->file.bytes : nullptr;
    }

    // The vdir's changes, before ours: a file someone else changed meanwhile is named and
    // keeps its entry of the last run.
    bool change_vdir() {
        report_.error = vdir_.apply(s_.calendar, &meanwhile_);
        sync_name_changed_meanwhile(meanwhile_, &report_);
        return report_.error.empty();
    }

    void keep(const DayDate& date, int row, const std::string& file, const std::string& uid,
              const std::string& bytes) {
        std::optional<DayEvent> e = row_event(page(date), row);
        entries_.push_back(
            {row_key(date, row), file, uid, e ? sync_hash(event_text(*e)) : "", sync_hash(bytes)});
    }

    void to_remote(const std::pair<DayDate, int>& l, const SyncEntry* e) {
        std::string bytes = row_ical(l.first, l.second, e ? &e->uid : nullptr);
        std::string uid = e ? e->uid : ical_uid(bytes);
        std::string file = e ? e->file : sync_file_name(uid, ".ics");
        write_file(file, bytes);
        keep(l.first, l.second, file, uid, bytes);
    }

    // The file's event onto its page: into row (its own, when it names one) or, when l is
    // given, in place of l's row. Named and left alone, the pages and the entry e as they
    // were, when it does not fit.
    bool to_local(const File& r, int row, const std::pair<DayDate, int>* l, const SyncEntry* e,
                  const std::string& uid) {
        DayEvent event = *r.event;
        DayPage& p = page(event.date);
        DayPage before = p;
        std::optional<DayPage> other_day; // l's page before, when the event moved off it
        if (l && l->first == event.date) {
            clear_row(&p, l->second);
            row = l->second;
        } else if (l) {
            other_day = page(l->first);
            clear_row(&page(l->first), l->second);
        }
        event.row = row;
        int taken = 0;
        std::string why;
        if (!place(&p, event, &taken, &why)) {
            p = before;
            if (other_day)
                page(l->first) = *other_day;
            if (e)
                entries_.push_back(*e);
            left_alone(r.file.name, why);
            return false;
        }
        if (other_day)
            changed_.insert(l->first);
        changed_.insert(event.date);
        keep(event.date, taken, r.file.name, uid, r.file.bytes);
        return true;
    }

    // Ours stays with the entry and goes to its file; theirs comes to both sides as a row of
    // its own, its text marked, written before ours takes its file. The copy is named after
    // its row: a run killed after writing it finds it in the vdir as an item of its own step.
    void both_changed(const std::pair<DayDate, int>& l, const SyncEntry& e, const File& r) {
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
            left_alone(r.file.name, "its version of a conflict cannot be kept beside ours: " + why);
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
            keep(theirs.date, row, file, uid, bytes);
        }
        to_remote(l, &e);
        conflict(name_of(l) + " was changed on both sides; the vdir's version (" + r.file.name +
                 ") is kept beside it as " + name_of({theirs.date, row}));
    }

    bool in_vdir(const std::string& name) const { return seen(name) != nullptr; }

    void conflict(const std::string& text) {
        report_.named.push_back("conflict: " + text);
        report_.counts.conflicts++;
    }

    void left_alone(const std::string& file, const std::string& why) {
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
    run.finish(pair);
    return report;
}

} // namespace exchange
