// A change of an appointment row written into the event its vdir file holds, line by line: only
// what the row shows is rewritten (SUMMARY; DTSTART, with DTEND moved by as much, so the length
// stays; the trigger of the row's alarm), SEQUENCE goes up by one and DTSTAMP and LAST-MODIFIED
// are renewed. Every other line, the event's own time zone and its other alarms included, stays
// as it was, byte for byte and with its folding.
#pragma once

#include "exchange/days/day_events.h"
#include "exchange/days/ical.h"

#include <ctime>
#include <string>

namespace exchange {

struct EventMergeOptions {
    std::time_t stamp = 0; // the moment of the change: DTSTAMP and LAST-MODIFIED
    IcalZone zone;         // for a whole day's event that is given a time of day
};

// Writes into *merged the file's text with the row changed from before (the row as the text
// gives it, its alarm_component naming the VALARM of the row's alarm) to after. A row that
// shows the same as before leaves the text as it is. "" or what is wrong: the text holds no
// single event whose lines can be changed (then *merged is left as it was).
std::string event_merge(const std::string& text, const DayEvent& before, const DayEvent& after,
                        const EventMergeOptions& options, std::string* merged);

// Whether the two show the same on a row: day, time of day, text and alarm time.
bool event_shows_same(const DayEvent& a, const DayEvent& b);

} // namespace exchange
