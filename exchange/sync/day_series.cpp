// The file of a series is changed as text, line by line: the lines of what is changed are
// written anew, every other line is copied as it came (its folds and line ends too), so that a
// calendar client finds its series as it left it. Times are compared as the sync compares rows
// (SeriesDesk::content); the entries' remote hashes are of a time's content, not of the file,
// which changes with every other time.
#include "exchange/sync/day_series.h"

#include "exchange/base/card_text.h"
#include "exchange/base/content_line.h"
#include "exchange/base/text_encoding.h"
#include "exchange/days/ical.h"
#include "exchange/days/ical_lines.h"

#include <algorithm>
#include <cstdlib>
#include <libical/ical.h>
#include <map>
#include <set>

namespace exchange {
namespace {

std::string time_text(icaltimetype t) {
    char* s = icaltime_as_ical_string_r(t);
    std::string out = s ? s : "";
    std::free(s);
    return out;
}

// value moved by as much as to lies after from (all three wall times of one zone).
std::string shifted(const std::string& value, const std::string& from, const std::string& to) {
    icaltimetype v = icaltime_from_string(value.c_str()), f = icaltime_from_string(from.c_str()),
                 t = icaltime_from_string(to.c_str());
    if (icaltime_is_null_time(v) || icaltime_is_null_time(f) || icaltime_is_null_time(t))
        return value;
    f.zone = t.zone = nullptr;
    icaltime_adjust(&v, 0, 0, 0, icaldurationtype_as_int(icaltime_subtract(t, f)));
    return time_text(v);
}

std::string duration_text(int minutes) {
    char* s = icaldurationtype_as_ical_string_r(icaldurationtype_from_int(minutes * 60));
    std::string out = s ? s : "";
    std::free(s);
    return out;
}

// ----- an override written -----

struct Writing {
    const std::string& text;
    const std::vector<IcalLine>& lines;
    const DayEvent& time; // as the file gives it
    const DayEvent& row;  // as the desk holds it
    std::time_t now;
    bool fresh; // made from the series' own component, else the override there changed
};

std::optional<int> alarm_offset(const DayEvent& e) {
    if (!e.alarm)
        return std::nullopt;
    return e.alarm->minutes - e.start.value_or(0);
}

// The alarm the row takes (the first display alarm, else the first audio alarm) among the
// block's, none when it has neither.
std::optional<IcalBlock> alarm_taken(const std::vector<IcalLine>& lines, const IcalBlock& b) {
    std::vector<IcalBlock> alarms = ical_blocks(lines, b.first + 1, b.last - 1, "VALARM");
    for (const char* action : {"DISPLAY", "AUDIO"})
        for (const IcalBlock& a : alarms)
            if (std::optional<size_t> k = ical_own_line(lines, a, "ACTION");
                k && text_upper(lines[*k].value) == action)
                return a;
    return std::nullopt;
}

// The block's alarms as the row wants them: the taken one's trigger set, removed, or one added.
std::string alarm_lines(const Writing& w, const IcalBlock& alarm, bool taken) {
    std::optional<int> offset = alarm_offset(w.row);
    if (!taken)
        return offset ? "BEGIN:VALARM\r\nACTION:DISPLAY\r\n" +
                            content_line_fold("DESCRIPTION:" + ical_escaped(w.row.summary)) +
                            "TRIGGER:" + duration_text(*offset) + "\r\nEND:VALARM\r\n"
                      : "";
    if (!offset)
        return "";
    std::string out;
    int depth = 0;
    for (size_t k = alarm.first; k <= alarm.last; ++k) {
        const IcalLine& l = w.lines[k];
        bool own = depth == 1;
        depth += l.name == "BEGIN" ? 1 : l.name == "END" ? -1 : 0;
        out += own && l.name == "TRIGGER" ? "TRIGGER:" + duration_text(*offset) + "\r\n"
                                          : ical_raw(w.text, l);
    }
    return out;
}

// The start's line: the row's time at the wall time of the line's own zone.
std::string start_line(const Writing& w, const IcalLine& l, const std::string& base) {
    if (!w.row.start || w.row.start == w.time.start || base.find('T') == std::string::npos)
        return l.name + l.params + ":" + base;
    std::string value = ical_wall_time(w.text, ical_param(l.params, "TZID"), base.ends_with("Z"),
                                       w.row.date, *w.row.start);
    return l.name + l.params + ":" + value;
}

std::string written_block(const Writing& w, const IcalBlock& b) {
    const std::vector<IcalLine>& lines = w.lines;
    std::optional<size_t> dtstart = ical_own_line(lines, b, "DTSTART");
    std::string base = w.fresh ? w.time.occurrence : dtstart ? lines[*dtstart].value : "";
    std::string start = dtstart ? start_line(w, lines[*dtstart], base) : "";
    std::string start_value = start.substr(start.rfind(':') + 1);
    std::string from = dtstart ? lines[*dtstart].value : "";
    // A moved start writes the trigger anew too: the phone's may be a moment or from the end.
    bool alarm_changed =
        alarm_offset(w.row) != alarm_offset(w.time) || (w.row.start != w.time.start && w.row.alarm);
    std::optional<IcalBlock> taken = alarm_taken(lines, b);
    bool add_summary = !ical_own_line(lines, b, "SUMMARY") && w.row.summary != w.time.summary;
    std::string out;
    int depth = 0;
    for (size_t k = b.first; k <= b.last; ++k) {
        const IcalLine& l = lines[k];
        if (add_summary && depth == 1 && (l.name == "BEGIN" || k == b.last)) {
            out += content_line_fold("SUMMARY:" + ical_escaped(w.row.summary));
            add_summary = false;
        }
        if (taken && k >= taken->first && k <= taken->last) {
            if (k == taken->first)
                out += alarm_changed ? alarm_lines(w, *taken, true) : ical_raw(w.text, l);
            else if (!alarm_changed)
                out += ical_raw(w.text, l);
            continue;
        }
        bool own = depth == 1;
        depth += l.name == "BEGIN" ? 1 : l.name == "END" ? -1 : 0;
        if (k == b.last && alarm_changed && !taken)
            out += alarm_lines(w, b, false);
        if (!own) {
            out += ical_raw(w.text, l);
        } else if (w.fresh && (l.name == "RRULE" || l.name == "RDATE" || l.name == "EXDATE" ||
                               l.name == "EXRULE")) {
            // a changed time repeats nothing
        } else if (l.name == "DTSTAMP") {
            out += "DTSTAMP:" + ical_stamp(w.now) + "\r\n";
        } else if (l.name == "DTSTART") {
            out += content_line_fold(start);
            if (w.fresh)
                out += content_line_fold("RECURRENCE-ID" + l.params + ":" + w.time.occurrence);
        } else if (l.name == "DTEND" && (w.fresh || start_value != from)) {
            out += content_line_fold(l.name + l.params + ":" + shifted(l.value, from, start_value));
        } else if (l.name == "SUMMARY" && w.row.summary != w.time.summary) {
            out += content_line_fold("SUMMARY" + l.params + ":" + ical_escaped(w.row.summary));
        } else if (l.name == "SEQUENCE" && !w.fresh) {
            out += "SEQUENCE:" + std::to_string(std::atoi(l.value.c_str()) + 1) + "\r\n";
        } else {
            out += ical_raw(w.text, l);
        }
    }
    return out;
}

// ----- the file's changes -----

const IcalBlock* block_on(const std::vector<IcalBlock>& events, const std::vector<IcalLine>& lines,
                          size_t number) {
    for (const IcalBlock& b : events)
        if (lines[b.first].number == number)
            return &b;
    return nullptr;
}

// Where an EXDATE goes into the series: after its last line of repetition.
size_t exdate_at(const std::vector<IcalLine>& lines, const IcalBlock& master) {
    size_t at = lines[master.first].end;
    for (const char* name : {"RRULE", "RDATE", "EXDATE"})
        for (size_t k = master.first + 1; k < master.last; ++k)
            if (lines[k].name == name)
                at = std::max(at, lines[k].end);
    return at;
}

void change_edits(const std::string& text, const std::vector<IcalLine>& lines,
                  const std::vector<IcalBlock>& events, const IcalBlock* master,
                  const SeriesChange& c, std::time_t now, std::vector<IcalEdit>* edits) {
    const IcalBlock* own = block_on(events, lines, c.time.line);
    if (!own)
        return;
    bool overridden = ical_own_line(lines, *own, "RECURRENCE-ID").has_value();
    if (!c.row) {
        if (overridden)
            edits->push_back({lines[own->first].begin, lines[own->last].end, ""});
        std::optional<size_t> start =
            master ? ical_own_line(lines, *master, "DTSTART") : std::nullopt;
        if (start) {
            size_t at = exdate_at(lines, *master);
            edits->push_back(
                {at, at,
                 content_line_fold("EXDATE" + lines[*start].params + ":" + c.time.occurrence)});
        }
        return;
    }
    Writing w{text, lines, c.time, *c.row, now, !overridden};
    std::string block = written_block(w, *own);
    if (overridden)
        edits->push_back({lines[own->first].begin, lines[own->last].end, block});
    else
        edits->push_back({lines[own->last].end, lines[own->last].end, block});
}

// ----- the state's entries -----

struct Key {
    DayDate date;
    int row = -1;
    std::string occurrence;
};

std::optional<Key> key_of(const std::string& local_key) {
    size_t hash = local_key.find('#'), at = local_key.find('@');
    if (hash == std::string::npos || at == std::string::npos || at < hash)
        return std::nullopt;
    std::optional<DayDate> date = day_date_parse(local_key.substr(0, hash));
    if (!date)
        return std::nullopt;
    return Key{*date, std::atoi(local_key.substr(hash + 1, at - hash - 1).c_str()),
               local_key.substr(at + 1)};
}

std::string key_text(const DayDate& date, int row, const std::string& occurrence) {
    return day_date_text(date) + "#" + std::to_string(row) + "@" + occurrence;
}

// A time of a series is known by its occurrence and its day (one of several, for a time of
// whole days).
std::string identity(const DayDate& date, const std::string& occurrence) {
    return day_date_text(date) + "@" + occurrence;
}

class Series {
  public:
    Series(const SeriesDesk& desk, std::time_t now, SyncReport* report, SeriesRun* run)
        : desk_(desk), now_(now), report_(report), run_(run) {}

    void file(const SeriesFile& f, std::map<std::string, const SyncEntry*> entries) {
        file_ = &f;
        changes_.clear();
        for (const DayEvent& t : f.times) {
            auto it = entries.find(identity(t.date, t.occurrence));
            if (it == entries.end()) {
                placed_new(t);
                continue;
            }
            decide(t, *it->second);
            entries.erase(it);
        }
        for (const auto& [id, e] : entries)
            gone(*e);
        if (!changes_.empty())
            run_->files.push_back({f.file.name, series_changed(f.file.bytes, changes_, now_)});
    }

    void gone(const SyncEntry& e) {
        std::optional<Key> k = key_of(e.local_key);
        std::optional<DayEvent> row = k && k->row >= 0 ? desk_.row(k->date, k->row) : std::nullopt;
        if (!row)
            return;
        if (hash(*row) == e.local_hash) {
            desk_.clear(k->date, k->row);
            report_->counts.deleted_local++;
            return;
        }
        conflict(day_event_name(*row) + " was changed here and is no time of its series in the " +
                 "vdir (" + e.file + ") any more; it stays and goes to the vdir on its own");
    }

  private:
    std::string hash(const DayEvent& e) const { return sync_hash(desk_.content(e)); }

    void keep(const DayEvent& t, int row, const std::string& local_hash,
              const std::string& remote_hash) {
        run_->entries.push_back({key_text(t.date, row, t.occurrence), file_->file.name, file_->uid,
                                 local_hash, remote_hash});
    }

    // A new time onto its page, or named once as not held.
    void placed_new(const DayEvent& t) {
        DayEvent e = t;
        e.row = -1;
        std::string why;
        if (std::optional<int> row = desk_.place(e, &why)) {
            keep(t, *row, hash(*desk_.row(t.date, *row)), hash(t));
            report_->counts.to_local++;
            return;
        }
        keep(t, -1, "", hash(t));
        report_->named.push_back("left alone: " + file_->file.name + ": its time " +
                                 day_event_name(t) + " cannot be held on a day page: " + why);
        report_->counts.left_alone++;
    }

    void decide(const DayEvent& t, const SyncEntry& e) {
        std::optional<Key> k = key_of(e.local_key);
        bool theirs_changed = hash(t) != e.remote_hash;
        if (k->row < 0) {
            if (theirs_changed)
                placed_new(t);
            else
                run_->entries.push_back(e);
            return;
        }
        std::optional<DayEvent> row = desk_.row(k->date, k->row);
        std::optional<DayEvent> placed = desk_.as_placed(t);
        // Both sides the same, also when a run stopped after writing one of them.
        if (row && placed && desk_.content(*row) == desk_.content(*placed)) {
            keep(t, k->row, hash(*row), hash(t));
            return;
        }
        bool ours_changed = !row || hash(*row) != e.local_hash;
        if (!row && theirs_changed) {
            back_again(t, k->row);
        } else if (!row) {
            changes_.push_back({t, std::nullopt});
            report_->counts.deleted_remote++;
        } else if (!ours_changed) {
            onto_row(t, *k, e);
        } else {
            changes_.push_back({t, *row});
            keep(t, k->row, hash(*row), hash(*row));
            report_->counts.to_remote++;
            if (theirs_changed)
                beside(t, *row);
        }
    }

    // Cleared here and changed in the vdir: the vdir's time comes back.
    void back_again(const DayEvent& t, int row) {
        DayEvent e = t;
        e.row = row;
        std::string why;
        std::optional<int> taken = desk_.place(e, &why);
        if (taken)
            keep(t, *taken, hash(*desk_.row(t.date, *taken)), hash(t));
        conflict(day_event_name(t) + " was deleted here and changed in the vdir (" +
                 file_->file.name + ")" + (taken ? "; it comes back" : "; " + why));
    }

    // Changed in the vdir only: the row takes the time's new text, time and alarm.
    void onto_row(const DayEvent& t, const Key& k, const SyncEntry& e) {
        std::optional<DayEvent> before = desk_.row(k.date, k.row);
        desk_.clear(k.date, k.row);
        DayEvent moved = t;
        moved.row = k.row;
        std::string why;
        if (std::optional<int> row = desk_.place(moved, &why)) {
            keep(t, *row, hash(*desk_.row(t.date, *row)), hash(t));
            report_->counts.to_local++;
            return;
        }
        desk_.place(*before, &why);
        run_->entries.push_back(e);
        report_->named.push_back("left alone: " + file_->file.name + ": its time " +
                                 day_event_name(t) + " cannot be held on a day page: " + why);
        report_->counts.left_alone++;
    }

    // Changed on both sides: ours goes into the file, theirs comes beside it, marked.
    void beside(const DayEvent& t, const DayEvent& ours) {
        DayEvent theirs = t;
        std::string problem;
        theirs.summary = "!" + card_text_to_utf8(page_text(t.summary, kRowTextMax - 1, &problem));
        theirs.row = -1;
        std::string why;
        std::optional<int> row = desk_.place(theirs, &why);
        conflict(day_event_name(ours) + " was changed on both sides; " +
                 (row ? "the vdir's version (" + file_->file.name + ") is kept beside it"
                      : "the vdir's version cannot be kept beside it: " + why));
    }

    void conflict(const std::string& text) {
        report_->named.push_back("conflict: " + text);
        report_->counts.conflicts++;
    }

    const SeriesDesk& desk_;
    std::time_t now_;
    SyncReport* report_;
    SeriesRun* run_;
    const SeriesFile* file_ = nullptr;
    std::vector<SeriesChange> changes_;
};

} // namespace

SeriesWindow series_window(const std::optional<DayDate>& from, const std::optional<DayDate>& to,
                           const DayDate& today) {
    SeriesWindow w{from.value_or(today), today};
    if (to) {
        w.to = *to;
    } else {
        icaltimetype t = icaltime_null_date();
        t.year = w.from.year;
        t.month = w.from.month;
        t.day = w.from.day;
        icaltime_adjust(&t, 365, 0, 0, 0);
        w.to = DayDate{t.year, t.month, t.day};
    }
    return w;
}

bool series_window_holds(const SeriesWindow& w, const DayDate& d) {
    return !(d < w.from) && !(w.to < d);
}

bool series_entry(const SyncEntry& e) {
    return key_of(e.local_key).has_value();
}

std::string series_row_key(const SyncEntry& e) {
    return e.local_key.substr(0, e.local_key.find('@'));
}

std::string series_changed(const std::string& text, const std::vector<SeriesChange>& changes,
                           std::time_t now) {
    std::vector<IcalLine> lines = ical_lines(text);
    std::vector<IcalBlock> events = ical_components(lines, "VEVENT");
    const IcalBlock* master = nullptr;
    for (const IcalBlock& b : events)
        if (!ical_own_line(lines, b, "RECURRENCE-ID") && !master)
            master = &b;
    std::vector<IcalEdit> edits;
    std::set<std::string> done; // a time of whole days has a row on each day: one change
    for (const SeriesChange& c : changes)
        if (done.insert(c.time.occurrence).second)
            change_edits(text, lines, events, master, c, now, &edits);
    return ical_edited(text, edits);
}

std::vector<SyncEntry> series_claim(const std::vector<SeriesFile>& files,
                                    const std::vector<SyncEntry>& entries, const SeriesDesk& desk) {
    std::set<std::string> known, rows;
    for (const SyncEntry& e : entries) {
        std::optional<Key> k = key_of(e.local_key);
        known.insert(e.file + "|" + identity(k->date, k->occurrence));
        rows.insert(series_row_key(e));
    }
    std::vector<SyncEntry> claimed;
    for (const SeriesFile& f : files)
        for (const DayEvent& t : f.times) {
            std::optional<DayEvent> placed = desk.as_placed(t);
            if (!placed || known.count(f.file.name + "|" + identity(t.date, t.occurrence)))
                continue;
            for (int r = 0; r < kPageRows; ++r) {
                std::string key = day_date_text(t.date) + "#" + std::to_string(r);
                std::optional<DayEvent> row = desk.row(t.date, r);
                if (rows.count(key) || !row || desk.content(*row) != desk.content(*placed))
                    continue;
                rows.insert(key);
                claimed.push_back({key_text(t.date, r, t.occurrence), f.file.name, f.uid,
                                   sync_hash(desk.content(*row)), sync_hash(desk.content(t))});
                break;
            }
        }
    return claimed;
}

void series_sync(const std::vector<SeriesFile>& files, const std::vector<SyncEntry>& entries,
                 const std::set<std::string>& unsettled, const SeriesDesk& desk, std::time_t now,
                 SyncReport* report, SeriesRun* run) {
    std::map<std::string, std::map<std::string, const SyncEntry*>> by_file;
    for (const SyncEntry& e : entries) {
        std::optional<Key> k = key_of(e.local_key);
        by_file[e.file][identity(k->date, k->occurrence)] = &e;
    }
    Series series(desk, now, report, run);
    for (const SeriesFile& f : files) {
        series.file(f, by_file[f.file.name]);
        by_file.erase(f.file.name);
    }
    for (const auto& [file, left] : by_file)
        for (const auto& [id, e] : left) {
            if (unsettled.count(file))
                run->entries.push_back(*e);
            else
                series.gone(*e);
        }
}

} // namespace exchange
