// Pages into items and items onto pages. A row is free while it holds no text and no alarm
// time, as the planner shows an unused row; the preset times of free rows are where foreign
// events go first, so a day's appointments stay in the order of their times.
#include "exchange/days/day_events.h"

#include "exchange/base/card_text.h"
#include "exchange/base/text_encoding.h"
#include "host/vdi/cp437.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace exchange {
namespace {

constexpr int kMinutesPerHour = 60;

std::string where(const DayDate& d, const std::string& what) {
    return day_date_text(d) + " " + what;
}

std::string row_name(int r) {
    return "row " + std::to_string(r + 1);
}

std::string time_warning(const DayDate& d, const std::string& what, const PageTime& t,
                         const char* consequence) {
    return where(d, what) + ": the " + (what.starts_with("row") ? "alarm time" : "time") + " '" +
           card_text_to_utf8(t.text) + "' is no time of day; " + consequence;
}

// Up to the next row's time, at most an hour.
int duration_of(const DayPage& page, int start) {
    int next = start + kMinutesPerHour;
    for (const PageRow& row : page.rows)
        if (row.time.valid && row.time.minutes() > start)
            next = std::min(next, row.time.minutes());
    return next - start;
}

PageTime time_field(int minutes, bool leading_blank) {
    PageTime t;
    t.text = page_time_text(minutes, leading_blank);
    t.value = static_cast<uint16_t>((minutes / kMinutesPerHour) << 8 | minutes % kMinutesPerHour);
    t.valid = true;
    return t;
}

bool free_row(const PageRow& row) {
    return row.text.empty() && row.alarm.text.empty();
}

// ----- putting events onto the page -----

struct Placing {
    DayPage* page;
    std::array<bool, kPageRows> taken{};
    const PlaceOptions& options;
    std::vector<DayNotice>* problems;
    int placed = 0, skipped = 0;
    std::vector<std::pair<const DayEvent*, int>> rows; // each event placed, with its row

    void problem(size_t line, const std::string& name, const std::string& what) {
        problems->push_back({line, name, what});
    }
};

bool already_on_page(const DayPage& page, const DayEvent& e, const std::string& text) {
    for (const PageRow& row : page.rows)
        if (row.text == text && (!e.start || (row.time.valid && row.time.minutes() == *e.start)))
            return true;
    return false;
}

int nearest_free_row(const Placing& p, const DayEvent& e) {
    int best = -1, best_distance = 0;
    for (int r = 0; r < kPageRows; ++r) {
        const PageRow& row = p.page->rows[r];
        if (p.taken[r] || !free_row(row))
            continue;
        if (!e.start)
            return r;
        // A row whose time is no time of day comes after every other free row.
        int distance = row.time.valid ? std::abs(row.time.minutes() - *e.start) : 24 * 60;
        if (best < 0 || distance < best_distance) {
            best = r;
            best_distance = distance;
        }
    }
    return best;
}

void place_event(Placing* p, const DayEvent& e) {
    std::string name = day_event_name(e);
    if (e.summary.empty() && !e.alarm) {
        p->problem(e.line, name, "has neither a summary nor an alarm; left out");
        return;
    }
    std::string problem;
    std::string text = page_text(e.summary, kRowTextMax, &problem);
    if (p->options.skip_existing && already_on_page(*p->page, e, text)) {
        p->skipped++;
        return;
    }
    int r = e.row >= 0 && e.row < kPageRows && !p->taken[e.row] && free_row(p->page->rows[e.row])
                ? e.row
                : nearest_free_row(*p, e);
    if (r < 0) {
        p->problem(e.line, name, "its day has no free appointment row (a page holds 11); left out");
        return;
    }
    if (!problem.empty())
        p->problem(e.line, name, problem);
    PageRow& row = p->page->rows[r];
    row.text = text;
    if (!e.start)
        row.time = PageTime{}; // no time of day: the form of a whole day's appointment
    else if (!(row.time.valid && row.time.minutes() == *e.start))
        row.time = time_field(*e.start, true);
    if (e.alarm) {
        row.alarm = time_field(e.alarm->minutes, false);
        row.alarm_went_off = e.alarm->went_off;
    }
    p->taken[r] = true;
    p->placed++;
    p->rows.emplace_back(&e, r);
}

std::string clock_text(int minutes) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / kMinutesPerHour % 24,
                  minutes % kMinutesPerHour);
    return text;
}

// The page shows a row lasting up to the next row's time, at most an hour: an event's own end
// is kept when it is that one.
void name_ends_not_kept(Placing* p) {
    for (const auto& [e, r] : p->rows) {
        if (!e->start || !e->end_given)
            continue;
        int shown = duration_of(*p->page, *e->start);
        if (shown == e->duration)
            continue;
        int end = *e->start + e->duration;
        std::string ends = end >= 24 * 60 ? "on a later day" : "at " + clock_text(end);
        p->problem(e->line, day_event_name(*e),
                   "its end " + ends + " is not kept: its row lasts up to " +
                       clock_text(*e->start + shown));
    }
}

// ----- putting to-dos onto the page -----

// 1 when the line was put into the list, 0 when it does not fit, -1 when the list holds it.
int place_line(Placing* p, size_t line_number, const std::string& name, const std::string& line,
               int at) {
    std::string problem;
    std::string text = page_text(line, kWorkLineMax, &problem);
    auto& work = p->page->work;
    if (p->options.skip_existing && std::find(work.begin(), work.end(), text) != work.end())
        return -1;
    if (at < 0 || !work[at].empty()) {
        auto free = std::find(work.begin(), work.end(), std::string());
        if (free == work.end()) {
            p->problem(line_number, name,
                       "the line " + text_quoted(line) +
                           " finds no free line in the work list; left out");
            return 0;
        }
        at = static_cast<int>(free - work.begin());
    }
    if (!problem.empty())
        p->problem(line_number, name, "the line " + text_quoted(line) + ": " + problem);
    work[at] = text;
    return 1;
}

// As place_line, for a reminder time.
int place_reminder(Placing* p, size_t line_number, const std::string& name, const DayAlarm& a) {
    auto& reminders = p->page->reminders;
    PageTime t = time_field(a.minutes, false);
    if (p->options.skip_existing)
        for (const PageReminder& m : reminders)
            if (m.time.valid && m.time.minutes() == a.minutes)
                return -1;
    for (PageReminder& m : reminders) {
        if (m.time.text.empty()) {
            m.time = t;
            m.went_off = a.went_off;
            return 1;
        }
    }
    p->problem(line_number, name,
               "the reminder at " + t.text.substr(0, 2) + ":" + t.text.substr(2) +
                   " finds no free reminder time (a page holds 3); left out");
    return 0;
}

std::string todo_name(const DayTodo& todo) {
    std::string name = where(todo.date, todo.whole_list ? "work list" : "to-do");
    if (todo.source.empty())
        return name;
    std::string first = todo.lines.empty() ? "" : todo.lines.front();
    return todo.source + " (" + day_date_text(todo.date) + " " + text_quoted(first) + ")";
}

// The line of the list the to-do's line k goes into when it is free, -1 for any free one.
int line_of(const DayTodo& todo, size_t k, bool in_place) {
    if (todo.work_line >= 0 && todo.lines.size() == 1)
        return todo.work_line;
    return in_place && k < kPageWorkLines ? static_cast<int>(k) : -1;
}

void place_todo(Placing* p, const DayTodo& todo) {
    std::string name = todo_name(todo);
    bool list_empty = std::all_of(p->page->work.begin(), p->page->work.end(),
                                  [](const std::string& w) { return w.empty(); });
    // The whole list of an empty page keeps its lines where they were, blank ones included.
    bool in_place = todo.whole_list && list_empty;
    bool placed = false, held = false;
    auto count = [&](int outcome) {
        placed |= outcome > 0;
        held |= outcome < 0;
    };
    for (size_t k = 0; k < todo.lines.size(); ++k)
        if (!todo.lines[k].empty())
            count(place_line(p, todo.line, name, todo.lines[k], line_of(todo, k, in_place)));
    for (const DayAlarm& a : todo.reminders)
        count(place_reminder(p, todo.line, name, a));
    p->placed += placed;
    p->skipped += !placed && held;
}

} // namespace

std::vector<DayEvent> day_events(const DayPage& page, std::vector<std::string>* warnings) {
    std::vector<DayEvent> events;
    for (int r = 0; r < kPageRows; ++r) {
        const PageRow& row = page.rows[r];
        if (row.text.empty() && row.alarm.text.empty())
            continue;
        DayEvent e;
        e.date = page.date;
        e.row = r;
        e.summary = card_text_to_utf8(row.text);
        if (row.time.valid) {
            e.start = row.time.minutes();
            e.duration = duration_of(page, *e.start);
        } else if (!row.time.text.empty()) {
            // A row with no time at all is how a whole day's appointment is held.
            warnings->push_back(where(page.date, row_name(r)) + ": the time '" +
                                card_text_to_utf8(row.time.text) +
                                "' is no time of day; the appointment is for the whole day");
        }
        if (row.alarm.valid)
            e.alarm = DayAlarm{row.alarm.minutes(), row.alarm_went_off};
        else if (!row.alarm.text.empty())
            warnings->push_back(time_warning(page.date, row_name(r), row.alarm, "left out"));
        events.push_back(std::move(e));
    }
    return events;
}

std::optional<DayTodo> day_todo(const DayPage& page, std::vector<std::string>* warnings) {
    DayTodo todo;
    todo.date = page.date;
    todo.whole_list = true;
    size_t used = page.work.size();
    while (used > 0 && page.work[used - 1].empty())
        --used;
    for (size_t w = 0; w < used; ++w)
        todo.lines.push_back(card_text_to_utf8(page.work[w]));
    bool any_reminder = false;
    for (int m = 0; m < kPageReminders; ++m) {
        const PageReminder& rem = page.reminders[m];
        any_reminder = any_reminder || !rem.time.text.empty();
        if (rem.time.valid)
            todo.reminders.push_back(DayAlarm{rem.time.minutes(), rem.went_off});
        else if (!rem.time.text.empty())
            warnings->push_back(
                time_warning(page.date, "reminder " + std::to_string(m + 1), rem.time, "left out"));
    }
    if (used == 0 && !any_reminder)
        return std::nullopt;
    return todo;
}

int place_on_page(DayPage* page, const std::vector<DayEvent>& events,
                  const std::vector<DayTodo>& todos, const PlaceOptions& options,
                  std::vector<DayNotice>* problems, int* skipped) {
    Placing p{page, {}, options, problems, 0, 0, {}};
    // Events that name their row take it first; the others follow in the order of their times,
    // those of the whole day last.
    std::vector<const DayEvent*> order;
    for (const DayEvent& e : events)
        order.push_back(&e);
    std::stable_sort(order.begin(), order.end(), [](const DayEvent* a, const DayEvent* b) {
        auto key = [](const DayEvent* e) {
            return std::make_pair(e->row < 0, e->start.value_or(24 * 60));
        };
        return key(a) < key(b);
    });
    for (const DayEvent* e : order)
        place_event(&p, *e);
    if (options.name_ends)
        name_ends_not_kept(&p);
    for (const DayTodo& t : todos)
        place_todo(&p, t);
    if (skipped)
        *skipped += p.skipped;
    return p.placed;
}

std::string page_text(const std::string& utf8, size_t max, std::string* problem) {
    std::string out;
    size_t characters = 0;
    bool replaced = false;
    for (size_t i = 0; i < utf8.size();) {
        // A byte that is no UTF-8 is one character of its own, so what follows it is kept.
        size_t length = host::cp437::utf8_at(utf8, i).length;
        std::optional<uint8_t> byte = cp437_char(std::string_view(utf8).substr(i, length));
        i += length;
        if (byte && *byte < 0x20 && *byte != 1 && *byte != 2)
            byte = ' '; // line breaks and tabs of a longer text
        replaced = replaced || !byte;
        if (++characters <= max)
            out += static_cast<char>(byte ? *byte : '?');
    }
    problem->clear();
    if (characters > max)
        *problem = "the text is " + std::to_string(characters) + " characters long, cut to " +
                   std::to_string(max);
    if (replaced)
        *problem += std::string(problem->empty() ? "" : "; ") +
                    "characters outside code page 437 became '?'";
    return out;
}

std::string page_time_text(int minutes, bool leading_blank) {
    char text[16];
    std::snprintf(text, sizeof text, leading_blank ? "%2d%02d" : "%02d%02d",
                  minutes / kMinutesPerHour, minutes % kMinutesPerHour);
    return text;
}

std::string day_event_name(const DayEvent& event) {
    char time[16] = "";
    if (event.start)
        std::snprintf(time, sizeof time, " %02d:%02d", *event.start / kMinutesPerHour,
                      *event.start % kMinutesPerHour);
    std::string name = day_date_text(event.date) + time + " " + text_quoted(event.summary);
    return event.source.empty() ? name : event.source + " (" + name + ")";
}

} // namespace exchange
