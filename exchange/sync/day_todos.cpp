// The work lists' sync runs the plan of sync_plan over the lines of the pages and the files of
// to-dos. A line's key is its day and place in the list ("2026-12-28#w2"); its content is the
// day and the text. A file is changed in place (ical_lines): a line changed here writes its
// SUMMARY anew, a line cleared here adds the completion; a new line is a file as the days
// export writes it.
#include "exchange/sync/day_todos.h"

#include "exchange/base/card_text.h"
#include "exchange/base/content_line.h"
#include "exchange/base/text_encoding.h"
#include "exchange/days/ical_lines.h"
#include "exchange/sync/sync_named.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace exchange {
namespace {

constexpr const char* kConflictMark = "!";

std::string line_key(const DayDate& date, int line) {
    return day_date_text(date) + "#w" + std::to_string(line);
}

struct LineAt {
    DayDate date;
    int line = 0;
};

std::string content(const DayDate& date, const std::string& utf8) {
    return "todo|" + day_date_text(date) + "|" + utf8;
}

// The to-do's line as the page holds it (code page 437); *problem says what did not fit.
std::string held(const DayTodo& todo, std::string* problem) {
    return page_text(todo.lines.front(), kWorkLineMax, problem);
}

// ----- the files changed in place -----

// Where a property goes into the component: after its own lines, before its alarms.
size_t property_at(const std::vector<IcalLine>& lines, const IcalBlock& b) {
    for (size_t k = b.first + 1; k < b.last; ++k)
        if (lines[k].name == "BEGIN")
            return lines[k].begin;
    return lines[b.last].begin;
}

// The edits that set each property (name, value) of the file's to-do: its line replaced, or
// one added; with them DTSTAMP and LAST-MODIFIED are now and SEQUENCE one more.
std::string with_properties(const std::string& text,
                            const std::vector<std::pair<std::string, std::string>>& values,
                            std::time_t now) {
    std::vector<IcalLine> lines = ical_lines(text);
    std::vector<IcalBlock> todos = ical_components(lines, "VTODO");
    if (todos.empty())
        return text;
    const IcalBlock& b = todos.front();
    std::vector<std::pair<std::string, std::string>> all = values;
    all.push_back({"DTSTAMP", ical_stamp(now)});
    std::vector<IcalEdit> edits;
    for (const char* kept : {"LAST-MODIFIED", "SEQUENCE"})
        if (std::optional<size_t> k = ical_own_line(lines, b, kept))
            all.push_back({kept, std::string(kept) == "SEQUENCE"
                                     ? std::to_string(std::atoi(lines[*k].value.c_str()) + 1)
                                     : ical_stamp(now)});
    size_t at = property_at(lines, b);
    for (const auto& [name, value] : all) {
        std::optional<size_t> k = ical_own_line(lines, b, name);
        std::string line = content_line_fold(name + (k ? lines[*k].params : "") + ":" + value);
        if (k)
            edits.push_back({lines[*k].begin, lines[*k].end, line});
        else
            edits.push_back({at, at, line});
    }
    return ical_edited(text, edits);
}

// ----- the run -----

class TodoRun {
  public:
    TodoRun(const std::vector<TodoFile>& files, const std::vector<SyncEntry>& state,
            const std::vector<SyncEntry>& named, const TodoDesk& desk,
            std::vector<SyncEntry>* entries, SyncReport* report)
        : files_(files), state_(state), named_(named), desk_(desk), entries_(entries),
          report_(report) {}

    void run(const std::vector<DayPage*>& pages) {
        for (const DayPage* p : pages)
            for (int k = 0; k < kPageWorkLines; ++k)
                if (!p->work[static_cast<size_t>(k)].empty()) {
                    lines_.push_back({p->date, k});
                    local_.push_back({line_key(p->date, k), hash_of(*p, k)});
                }
        for (size_t k = 0; k < files_.size(); ++k) {
            const TodoFile& f = files_[k];
            if (f.completed)
                continue;
            RemoteItem item{f.file.name, sync_hash(f.file.bytes), std::nullopt, f.why};
            if (f.todo) {
                std::string problem;
                item.local_hash =
                    sync_hash(content(f.todo->date, card_text_to_utf8(held(*f.todo, &problem))));
            }
            remote_.push_back(std::move(item));
            of_remote_.push_back(k);
        }
        for (const SyncStep& st : sync_plan(state_, local_, remote_))
            step(st);
    }

  private:
    std::string hash_of(const DayPage& p, int line) const {
        return sync_hash(content(p.date, card_text_to_utf8(p.work[static_cast<size_t>(line)])));
    }

    void step(const SyncStep& st) {
        const SyncEntry* e = st.entry ? &state_[*st.entry] : nullptr;
        const LineAt* l = st.local ? &lines_[*st.local] : nullptr;
        const TodoFile* r = st.remote ? &files_[of_remote_[*st.remote]] : nullptr;
        SyncCounts& n = report_->counts;
        switch (st.action) {
        case SyncAction::InStep:
            keep(*l, r->file.name, e ? e->uid : uid_of(*r), r->file.bytes);
            break;
        case SyncAction::ToRemote:
            to_remote(*l, e, r);
            n.to_remote++;
            break;
        case SyncAction::RemoteDeleted:
            to_remote(*l, nullptr, nullptr);
            conflict(name_of(*l) + " was changed here and deleted in the vdir; it goes back to "
                                   "the vdir");
            break;
        case SyncAction::ToLocal:
            if (to_local(*r, l, e ? e->uid : uid_of(*r)))
                n.to_local++;
            break;
        case SyncAction::LocalDeleted:
            if (to_local(*r, nullptr, e->uid))
                conflict(name_of(*r) + " was cleared here and changed in the vdir (" +
                         r->file.name + "); it comes back");
            break;
        case SyncAction::DeleteRemote:
            completed(*r);
            n.deleted_remote++;
            break;
        case SyncAction::DeleteLocal:
            clear(*l);
            n.deleted_local++;
            break;
        case SyncAction::Forget:
            break;
        case SyncAction::BothChanged:
            both_changed(*l, *e, *r);
            break;
        case SyncAction::CannotHold:
            if (e)
                entries_->push_back(*e);
            if (sync_name_once(named_, r->file.name, uid_of(*r), sync_hash(r->file.bytes),
                               entries_)) {
                report_->named.push_back("left alone: " + r->file.name +
                                         " cannot be held in a work list: " + r->why);
                report_->counts.left_alone++;
            }
            break;
        }
    }

    static std::string uid_of(const TodoFile& f) {
        std::vector<IcalLine> lines = ical_lines(f.file.bytes);
        std::vector<IcalBlock> todos = ical_components(lines, "VTODO");
        std::optional<size_t> k =
            todos.empty() ? std::nullopt : ical_own_line(lines, todos.front(), "UID");
        return k ? lines[*k].value : "";
    }

    std::string& text_of(const LineAt& l) {
        return desk_.page(l.date).work[static_cast<size_t>(l.line)];
    }

    std::string name_of(const LineAt& l) {
        return day_date_text(l.date) + " work list line " + std::to_string(l.line + 1) + " " +
               text_quoted(card_text_to_utf8(text_of(l)));
    }

    std::string name_of(const TodoFile& r) {
        return day_date_text(r.todo->date) + " to-do " + text_quoted(r.todo->lines.front());
    }

    void keep(const LineAt& l, const std::string& file, const std::string& uid,
              const std::string& bytes) {
        DayPage& p = desk_.page(l.date);
        entries_->push_back(
            {line_key(l.date, l.line), file, uid, hash_of(p, l.line), sync_hash(bytes)});
    }

    void write(const std::string& file, const std::string& bytes) {
        desk_.write(file, bytes);
        written_.insert(file);
    }

    bool taken(const std::string& file) const {
        return desk_.in_vdir(file) || written_.count(file) != 0;
    }

    // The line as a to-do of its own: its text into the file it came from, else a new file as
    // the days export writes it (under a UID of its own when another file has the export's).
    void to_remote(const LineAt& l, const SyncEntry* e, const TodoFile* r) {
        std::string text = card_text_to_utf8(text_of(l));
        if (e && r) {
            std::string bytes = with_properties(r->file.bytes, {{"SUMMARY", ical_escaped(text)}},
                                                desk_.options.stamp);
            write(r->file.name, bytes);
            keep(l, r->file.name, e->uid, bytes);
            return;
        }
        DayPage alone;
        alone.date = l.date;
        alone.work[static_cast<size_t>(l.line)] = text_of(l);
        std::string bytes = ical_format({alone}, desk_.options).text;
        std::vector<IcalLine> lines = ical_lines(bytes);
        std::vector<IcalBlock> todos = ical_components(lines, "VTODO");
        std::string uid = lines[*ical_own_line(lines, todos.front(), "UID")].value;
        std::string unique = uid;
        for (int n = 2; taken(sync_file_name(unique, ".ics")); ++n)
            unique = uid.substr(0, uid.rfind('@')) + "-" + std::to_string(n) + "@orva";
        if (unique != uid)
            bytes = with_properties(bytes, {{"UID", unique}}, desk_.options.stamp);
        std::string file = sync_file_name(unique, ".ics");
        write(file, bytes);
        keep(l, file, unique, bytes);
    }

    // The file's line into the work list of its day: in place of l's line when given, else
    // into the line it names or a free one. Named and left where it is when the list is full.
    bool to_local(const TodoFile& r, const LineAt* l, const std::string& uid) {
        const DayTodo& t = *r.todo;
        std::string problem;
        std::string text = held(t, &problem);
        if (l && !(l->date == t.date))
            clear(*l);
        DayPage& p = desk_.page(t.date);
        int at = l && l->date == t.date ? l->line : free_line(p, t.work_line);
        if (at < 0) {
            report_->named.push_back("left alone: " + r.file.name + " cannot be held in a " +
                                     "work list: the work list of " + day_date_text(t.date) +
                                     " has no free line");
            report_->counts.left_alone++;
            return false;
        }
        p.work[static_cast<size_t>(at)] = text;
        desk_.changed(t.date);
        keep({t.date, at}, r.file.name, uid, r.file.bytes);
        return true;
    }

    static int free_line(const DayPage& p, int wanted) {
        if (wanted >= 0 && wanted < kPageWorkLines && p.work[static_cast<size_t>(wanted)].empty())
            return wanted;
        auto free = std::find(p.work.begin(), p.work.end(), std::string());
        return free == p.work.end() ? -1 : static_cast<int>(free - p.work.begin());
    }

    void clear(const LineAt& l) {
        text_of(l).clear();
        desk_.changed(l.date);
    }

    // Cleared here: its to-do is done, and stays in the vdir as a completed one.
    void completed(const TodoFile& r) {
        std::string stamp = ical_stamp(desk_.options.stamp);
        write(r.file.name,
              with_properties(
                  r.file.bytes,
                  {{"STATUS", "COMPLETED"}, {"COMPLETED", stamp}, {"PERCENT-COMPLETE", "100"}},
                  desk_.options.stamp));
    }

    // Ours goes into the file; theirs comes into a free line of its own, marked.
    void both_changed(const LineAt& l, const SyncEntry& e, const TodoFile& r) {
        std::string problem;
        std::string theirs =
            kConflictMark + page_text(r.todo->lines.front(), kWorkLineMax - 1, &problem);
        std::string ours = name_of(l);
        to_remote(l, &e, &r);
        DayPage& p = desk_.page(r.todo->date);
        int at = free_line(p, -1);
        if (at >= 0) {
            p.work[static_cast<size_t>(at)] = theirs;
            desk_.changed(r.todo->date);
        }
        conflict(ours + " was changed on both sides; the vdir's version (" + r.file.name + ") " +
                 (at >= 0 ? "is kept beside it" : "finds no free line beside it"));
    }

    void conflict(const std::string& text) {
        report_->named.push_back("conflict: " + text);
        report_->counts.conflicts++;
    }

    const std::vector<TodoFile>& files_;
    const std::vector<SyncEntry>& state_;
    const std::vector<SyncEntry>& named_;
    const TodoDesk& desk_;
    std::vector<SyncEntry>* entries_;
    SyncReport* report_;
    std::vector<LineAt> lines_;
    std::vector<LocalItem> local_;
    std::vector<RemoteItem> remote_;
    std::vector<size_t> of_remote_; // the file of each remote item
    std::set<std::string> written_;
};

} // namespace

bool todo_file_read(const SyncFile& file, const IcalItems& items,
                    const std::function<bool(const DayDate&)>& in_range, TodoFile* out) {
    if (!items.error.empty() || items.event_components > 0 || items.todo_components == 0)
        return false;
    out->file = file;
    if (items.todo_components > 1) {
        out->why = "it holds " + std::to_string(items.todo_components) +
                   " to-dos; a line of the work list is a file of one";
        return true;
    }
    if (items.todos.empty()) {
        std::string what =
            items.problems.empty() ? "it holds no to-do" : items.problems.front().what;
        out->why = what.substr(0, what.rfind("; left out"));
        return true;
    }
    const DayTodo& t = items.todos.front();
    if (!in_range(t.date))
        return false;
    std::string problem;
    if (t.completed)
        out->completed = true;
    else if (t.whole_list || t.lines.size() != 1)
        out->why = "it holds a whole work list; a line of the work list is a to-do of its own";
    else if (held(t, &problem); !problem.empty())
        out->why = "its line " + text_quoted(t.lines.front()) + ": " + problem;
    else
        out->todo = t;
    return true;
}

bool todo_entry(const SyncEntry& entry) {
    return entry.local_key.find("#w") != std::string::npos;
}

void todos_sync(const std::vector<DayPage*>& pages, const std::vector<TodoFile>& files,
                const std::vector<SyncEntry>& state, const std::vector<SyncEntry>& named,
                const TodoDesk& desk, std::vector<SyncEntry>* entries, SyncReport* report) {
    TodoRun(files, state, named, desk, entries, report).run(pages);
}

} // namespace exchange
