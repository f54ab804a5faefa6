// Day pages as iCalendar (RFC 5545), written with libical: a VEVENT for every appointment row
// with a text or an alarm time, a VALARM for its alarm time, and the work list as a VTODO of
// the day with a VALARM for each reminder time. Times are local ("floating"), as on the page.
#pragma once

#include "exchange/days.h"

#include <ctime>
#include <string>
#include <vector>

namespace exchange {

struct IcalText {
    std::string text;                  // the VCALENDAR, CRLF line ends
    std::vector<std::string> warnings; // what could not be carried over, one line each
};

// stamp is the moment of the export (DTSTAMP, in UTC).
IcalText ical_format(const std::vector<DayPage>& pages, std::time_t stamp);

} // namespace exchange
