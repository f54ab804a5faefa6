// A day page as the calendar items other programs keep, and those items put back onto pages as
// the planner holds them: an appointment row is an event of its day, the work list with its
// three reminder times the to-do of the day (each line a to-do of its own in iCalendar). Texts here
// are UTF-8; the page's are code page 437.
#pragma once

#include "exchange/days/days.h"

#include <optional>
#include <string>
#include <vector>

namespace exchange {

constexpr int kPageRows = 11, kPageWorkLines = 6, kPageReminders = 3;
constexpr size_t kRowTextMax = 30, kWorkLineMax = 59; // characters a page holds

struct DayAlarm {
    int minutes = 0;       // the time of day it goes off, 0..1439
    bool went_off = false; // the alarm went off
};

struct DayEvent {
    DayDate date;
    std::optional<int> start; // minutes of the day; nullopt: the whole day
    int duration = 60;        // minutes
    bool end_given = false;   // the duration is the item's own (an end or a duration it names)
    std::string summary;
    std::optional<DayAlarm> alarm;
    int row = -1;             // the page's row 0..10 it belongs to, -1 when none is known
    int alarm_component = -1; // the VALARM of its item (from 0) that gives alarm, -1 when none
    // A time of a repeating event: the start it stands for (its RECURRENCE-ID) as the
    // series' DTSTART writes it, "20270111T100000" ("...Z" in UTC, "20270111" for a day);
    // "" for an event that does not repeat.
    std::string occurrence;
    // Where it comes from, for messages: "event 3" and its line in the file; "" and 0 if none.
    std::string source;
    size_t line = 0;
};

struct DayTodo {
    DayDate date;
    std::vector<std::string> lines; // work-list lines in order, empty ones between kept
    std::vector<DayAlarm> reminders;
    bool whole_list = false; // the page's whole work list, as exported, not one task
    int work_line = -1;      // the line of the list (0..5) it names as its own, -1 when none
    bool completed = false;  // done (taken only when the reading asks for completed ones)
    std::string source;      // as for DayEvent
    size_t line = 0;
};

// Something of an item that is not kept as it was, or not at all: the item's name ("event 3
// (2026-12-22 09:00 'Dentist')"), what befell it, and the line of the file it begins on (0
// when none is known).
struct DayNotice {
    size_t line = 0;
    std::string name, what;
    std::string text() const { return name + ": " + what; }
};

// The events of the page's rows that hold a text or an alarm time, and its to-do when the work
// list or a reminder time holds something. An event lasts up to the next time of a row of the
// page, at most an hour (the planner's rows are hourly); one whose time is no time of day lasts
// the whole day. What cannot be carried over (such an alarm time) is said in *warnings.
std::vector<DayEvent> day_events(const DayPage& page, std::vector<std::string>* warnings);
std::optional<DayTodo> day_todo(const DayPage& page, std::vector<std::string>* warnings);

// How items are put onto a page.
struct PlaceOptions {
    bool skip_existing = false; // an event already on a row (time and text) is left out
    bool name_ends = false;     // an event's own end the page shows otherwise is named
};

// Puts the events and to-dos of page->date onto the page as the planner holds them: an event
// into a free row (no text, no alarm time), its own row when it names one and that is free,
// else the free row whose time is nearest, the row's time then set to the event's (an event of
// the whole day gets a row with no time); to-dos into free work-list lines and reminder times.
// Each item that does not fit, or fits only in part (a text shortened to what the page holds,
// a character outside code page 437 replaced by '?', with name_ends an end the page shows
// otherwise), gets a
// line in *problems naming it. Returns how many items were put on the page; *skipped (when
// given) counts those left out as already on it.
int place_on_page(DayPage* page, const std::vector<DayEvent>& events,
                  const std::vector<DayTodo>& todos, const PlaceOptions& options,
                  std::vector<DayNotice>* problems, int* skipped = nullptr);

// A text as the page holds it: code page 437, at most max characters, '?' for a character
// outside it. *problem says what was changed, "" when nothing.
std::string page_text(const std::string& utf8, size_t max, std::string* problem);

// "HHMM" with a leading blank for hours below 10, as the planner's preset times are written
// (" 800"), or with a leading zero ("0745"), as alarm times are typed.
std::string page_time_text(int minutes, bool leading_blank);

// The name of an event or to-do in messages: "2026-12-22 08:00 'Dentist'", with its source
// before it when it has one: "event 3 (2026-12-22 08:00 'Dentist')".
std::string day_event_name(const DayEvent& event);

} // namespace exchange
