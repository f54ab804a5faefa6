// Day pages as iCalendar (RFC 5545), written and read with libical. Out: a VEVENT for every
// appointment row with a text or an alarm time, lasting up to the next row's time (at most an
// hour), a VALARM for its alarm time, and each line of the work list as a VTODO due that day,
// the first with a VALARM for each reminder time; times in the host's time zone (TZID and its
// VTIMEZONE), in UTC, or floating. In: the events and to-dos of a calendar as the items
// day_events puts onto pages.
#pragma once

#include "exchange/days/day_events.h"
#include "exchange/days/days.h"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace exchange {

// How the page's local times are written.
struct IcalZone {
    enum class Kind { Floating, Utc, Named };
    Kind kind = Kind::Floating;
    std::string name; // for Named: the zone's name as libical's built-in zones know it
};

// The host's zone: the one TZ names, else the one /etc/localtime is; UTC when neither names
// one. A TZ that names no zone libical knows (a rule such as "CET-1CEST") gives floating times
// and *note says so; else *note is "".
IcalZone ical_host_zone(std::string* note);

struct IcalOptions {
    std::time_t stamp = 0;    // the moment of the export, DTSTAMP (in UTC)
    std::string installation; // the installation's id, part of every UID
    IcalZone zone;
};

struct IcalText {
    std::string text;                  // the VCALENDAR, CRLF line ends
    std::vector<std::string> warnings; // what could not be carried over, one line each
};

// The UIDs name the installation, the date and the row (or the work list), so a second export
// of the same pages names the same components and no other installation's export names them.
IcalText ical_format(const std::vector<DayPage>& pages, const IcalOptions& options);

struct IcalReadOptions {
    DayDate today;          // decides the years the day files can name
    int repeat_days = 366;  // a repeating event is taken this many days from its first start
    int repeat_most = 1000; // and at most this many times
    bool completed = false; // a completed to-do is taken too, else left out
    bool partial = false;   // a calendar cut short gives what it holds whole, else nothing
    // When given, a repeating event gives the times whose day lies from `from` to `to` (its
    // first one too), however far from its first start, and repeat_days does not bound them.
    std::optional<DayDate> from, to;
};

struct IcalItems {
    std::vector<DayEvent> events; // a repeating event once for each day it falls on
    std::vector<DayTodo> todos;
    std::vector<DayNotice> problems; // what does not fit, or is read otherwise than it says
    std::vector<DayNotice> not_kept; // what the items say that a page has no place for
    int left_out = 0;                // items (and times of repeating ones) left out
    std::string error;               // "" unless the text is no iCalendar that can be read
    int event_components = 0;        // the VEVENTs, without a repetition's changed times
    bool repeats = false;            // an event repeats (RRULE, RDATE or RECURRENCE-ID)
    int todo_components = 0;         // the VTODOs
};

// The events and to-dos of text, their times at the local time of the host's zone (the one the
// C library's localtime gives) when they carry a zone or are in UTC, as they stand when
// floating. An event of one of our exports names its row again, a to-do its line of the work
// list. A zone's name is taken as libical's zones know it before the calendar's own VTIMEZONE,
// which clients often write for the first time of a series alone. An event of whole days is one
// on each day it spans; an override (RECURRENCE-ID) stands in the place of the time it names,
// the first one too; an RDATE or EXDATE is read in its own zone. Named as not kept: places,
// descriptions and the other texts of an item, its attendees, the alarms a row or work list
// does not take, the completion of a to-do taken and a DUE on another day than its DTSTART.
IcalItems ical_read(const std::string& text, const IcalReadOptions& options);

// The host's local time minutes on date as calendar's items write it with TZID tzid: the wall
// time of that zone (the calendar's own VTIMEZONE, else libical's), "20270111T100000"; in UTC
// with utc ("...Z"); as it stands when tzid is "" or names no zone known.
std::string ical_wall_time(const std::string& calendar, const std::string& tzid, bool utc,
                           const DayDate& date, int minutes);

} // namespace exchange
