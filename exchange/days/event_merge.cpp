// The text is held as its content lines, each with the bytes it had in the file; a line that is
// changed is written anew (folded at 75 octets, with the file's own line end), the others go out
// as they came. Times are moved by what the row moved: the new start is the old one plus the
// row's shift, written in the property's own form (its TZID, UTC or floating), so an event of
// another zone than the host's keeps its zone.
#include "exchange/days/event_merge.h"

#include "exchange/base/content_line.h"
#include "exchange/base/text_encoding.h"
#include "exchange/days/ical_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <libical/ical.h>
#include <map>
#include <optional>
#include <vector>

namespace exchange {
namespace {

constexpr int kSecondsPerMinute = 60, kSecondsPerDay = 24 * 60 * 60;

// ----- the event's lines -----

struct EventLines {
    IcalBlock event;
    std::vector<IcalBlock> alarms;
};

// The first event that is no override of a repeating one.
bool find_event(const std::vector<IcalLine>& lines, EventLines* out) {
    for (const IcalBlock& b : ical_components(lines, "VEVENT"))
        if (!ical_own_line(lines, b, "RECURRENCE-ID")) {
            out->event = b;
            out->alarms = ical_blocks(lines, b.first + 1, b.last - 1, "VALARM");
            return true;
        }
    return false;
}

// The content line unfolded, as its property is written.
std::string unfolded(const IcalLine& l) {
    return l.name + l.params + ":" + l.value;
}

// ----- times -----

// The moment a wall time of the host's zone names.
std::time_t host_wall_moment(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

std::time_t host_moment(const DayDate& d, int minutes) {
    return host_wall_moment(d.year, d.month, d.day, minutes / 60, minutes % 60, 0);
}

std::string date_value(const icaltimetype& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", t.year, t.month, t.day);
    return text;
}

std::string wall_value(int year, int month, int day, int hour, int minute, int second) {
    char text[24];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d", year, month, day, hour, minute,
                  second);
    return text;
}

struct Calendar {
    icalcomponent* root = nullptr;
    explicit Calendar(const std::string& text) {
        icalerror_set_errors_are_fatal(0);
        root = icalparser_parse_string(text.c_str());
    }
    ~Calendar() {
        if (root)
            icalcomponent_free(root);
    }
    Calendar(const Calendar&) = delete;
    Calendar& operator=(const Calendar&) = delete;

    // The zone its own VTIMEZONE of that TZID defines, else nullptr.
    icaltimezone* defined(const char* tzid) const {
        icalcomponent* cal = root && icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT
                                 ? icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT)
                                 : root;
        return cal ? icalcomponent_get_timezone(cal, tzid) : nullptr;
    }

    icaltimezone* zone(const char* tzid) const {
        if (icaltimezone* z = defined(tzid))
            return z;
        if (icaltimezone* z = icaltimezone_get_builtin_timezone(tzid))
            return z;
        return icaltimezone_get_builtin_timezone_from_tzid(tzid);
    }
};

// The property's value moved by seconds (a time) or days (a date), in its own form; nullopt
// when it holds no time that can be read.
std::optional<std::string> moved_value(const Calendar& cal, const std::string& line, long seconds,
                                       int days) {
    icalproperty* p = icalproperty_new_from_string(line.c_str());
    if (!p)
        return std::nullopt;
    icaltimetype t = icalvalue_get_datetime(icalproperty_get_value(p));
    icalparameter* tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
    icaltimezone* zone = tzid ? cal.zone(icalparameter_get_tzid(tzid)) : nullptr;
    icalproperty_free(p);
    if (icaltime_is_null_time(t))
        return std::nullopt;
    if (t.is_date) {
        icaltime_adjust(&t, days, 0, 0, 0);
        return date_value(t);
    }
    if (icaltime_is_utc(t))
        return ical_stamp(icaltime_as_timet_with_zone(t, icaltimezone_get_utc_timezone()) +
                          seconds);
    if (zone) {
        std::time_t moment = icaltime_as_timet_with_zone(t, zone) + seconds;
        icaltimetype w = icaltime_from_timet_with_zone(moment, 0, zone);
        return wall_value(w.year, w.month, w.day, w.hour, w.minute, w.second);
    }
    // Floating, or of a zone that is not known: read as the host's local time, as the reader does.
    std::time_t moment =
        host_wall_moment(t.year, t.month, t.day, t.hour, t.minute, t.second) + seconds;
    std::tm tm{};
    if (!localtime_r(&moment, &tm))
        return std::nullopt;
    return wall_value(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                      tm.tm_sec);
}

std::string with_value(const IcalLine& line, const std::string& value) {
    return line.name + line.params + ":" + value;
}

int days_between(const DayDate& a, const DayDate& b) {
    icaltimetype x = icaltime_null_date(), y = icaltime_null_date();
    x.year = a.year, x.month = a.month, x.day = a.day;
    y.year = b.year, y.month = b.month, y.day = b.day;
    return icaldurationtype_as_int(icaltime_subtract(y, x)) / kSecondsPerDay;
}

std::string duration_text(int minutes) {
    char* text =
        icaldurationtype_as_ical_string_r(icaldurationtype_from_int(minutes * kSecondsPerMinute));
    std::string out = text ? text : "PT0S";
    std::free(text);
    return out;
}

// ----- the changes -----

// What becomes of the lines: each one replaced (by nothing, to remove it) or with new lines
// before it. A new line ends as the line it replaces or comes before.
class Edit {
  public:
    explicit Edit(const std::string& text) : text_(text), lines_(ical_lines(text)) {}

    const std::vector<IcalLine>& lines() const { return lines_; }
    const IcalLine& line(size_t k) const { return lines_[k]; }
    void replace(size_t k, const std::string& content) {
        edits_.push_back({lines_[k].begin, lines_[k].end, content_line_fold(content, eol(k))});
    }
    void remove(size_t k) { edits_.push_back({lines_[k].begin, lines_[k].end, ""}); }
    void insert_before(size_t k, const std::string& content) {
        edits_.push_back({lines_[k].begin, lines_[k].begin, content_line_fold(content, eol(k))});
    }

    std::string text() const { return ical_edited(text_, edits_); }

  private:
    std::string eol(size_t k) const {
        std::string_view raw(text_.data() + lines_[k].begin, lines_[k].end - lines_[k].begin);
        return raw.ends_with("\r\n") ? "\r\n" : "\n";
    }

    const std::string& text_;
    std::vector<IcalLine> lines_;
    std::vector<IcalEdit> edits_;
};

struct Merge {
    Edit& edit;
    const EventLines& ev;
    const Calendar& cal;
    const DayEvent &before, &after;
    const EventMergeOptions& options;

    std::optional<size_t> own(const char* name) const {
        return ical_own_line(edit.lines(), ev.event, name);
    }

    // Before the event's first alarm, or its end: where a new property of its own goes.
    size_t own_end() const { return ev.alarms.empty() ? ev.event.last : ev.alarms.front().first; }

    void summary() {
        std::string text = ical_escaped(after.summary);
        if (std::optional<size_t> k = own("SUMMARY"))
            edit.replace(*k, with_value(edit.line(*k), text));
        else
            edit.insert_before(own_end(), "SUMMARY:" + text);
    }

    bool start() {
        std::optional<size_t> k = own("DTSTART");
        if (!k)
            return false;
        if (before.start.has_value() != after.start.has_value())
            return start_kind_changed(*k);
        long seconds = after.start ? host_moment(after.date, *after.start) -
                                         host_moment(before.date, *before.start)
                                   : 0;
        int days = days_between(before.date, after.date);
        for (const char* name : {"DTSTART", "DTEND"}) {
            std::optional<size_t> at = own(name);
            if (!at)
                continue;
            std::optional<std::string> value =
                moved_value(cal, unfolded(edit.line(*at)), seconds, days);
            if (!value)
                return false;
            edit.replace(*at, with_value(edit.line(*at), *value));
        }
        return true;
    }

    // A whole day's event given a time, or a timed one made the whole day: written anew in the
    // form the export gives it.
    bool start_kind_changed(size_t k) {
        for (const char* name : {"DTEND", "DURATION"})
            if (std::optional<size_t> at = own(name))
                edit.remove(*at);
        icaltimetype day = icaltime_null_date();
        day.year = after.date.year, day.month = after.date.month, day.day = after.date.day;
        if (!after.start) {
            edit.replace(k, "DTSTART;VALUE=DATE:" + date_value(day));
            return true;
        }
        int m = *after.start;
        std::string wall = wall_value(day.year, day.month, day.day, m / 60, m % 60, 0);
        // A TZID needs its VTIMEZONE in the file; without one, the moment goes in UTC.
        if (options.zone.kind == IcalZone::Kind::Named && cal.defined(options.zone.name.c_str()))
            edit.replace(k, "DTSTART;TZID=" + options.zone.name + ":" + wall);
        else if (options.zone.kind != IcalZone::Kind::Floating)
            edit.replace(k, "DTSTART:" + ical_stamp(host_moment(after.date, m)));
        else
            edit.replace(k, "DTSTART:" + wall);
        edit.insert_before(k + 1, "DURATION:" + duration_text(after.duration));
        return true;
    }

    void alarm() {
        const IcalBlock* taken =
            before.alarm && before.alarm_component >= 0 &&
                    static_cast<size_t>(before.alarm_component) < ev.alarms.size()
                ? &ev.alarms[static_cast<size_t>(before.alarm_component)]
                : nullptr;
        if (!after.alarm) {
            if (taken)
                for (size_t k = taken->first; k <= taken->last; ++k)
                    edit.remove(k);
            return;
        }
        std::string trigger =
            "TRIGGER:" + duration_text(after.alarm->minutes - after.start.value_or(0));
        if (!taken) {
            for (const std::string& line :
                 {std::string("BEGIN:VALARM"), std::string("ACTION:DISPLAY"),
                  "DESCRIPTION:" + ical_escaped(after.summary), trigger, std::string("END:VALARM")})
                edit.insert_before(ev.event.last, line);
            return;
        }
        for (size_t k = taken->first + 1; k < taken->last; ++k)
            if (edit.line(k).name == "TRIGGER" && !trigger_holds(edit.line(k)))
                edit.replace(k, trigger);
    }

    // A trigger relative to the start that keeps its offset still names the row's alarm time.
    bool trigger_holds(const IcalLine& line) const {
        int offset = after.alarm->minutes - after.start.value_or(0);
        int was = before.alarm->minutes - before.start.value_or(0);
        std::string head = text_upper(line.params);
        bool relative = head.find("VALUE=DATE-TIME") == std::string::npos &&
                        head.find("RELATED=END") == std::string::npos;
        return relative && offset == was;
    }

    void sequence() {
        if (std::optional<size_t> k = own("SEQUENCE")) {
            long n = std::strtol(edit.line(*k).value.c_str(), nullptr, 10);
            edit.replace(*k, with_value(edit.line(*k), std::to_string(n + 1)));
        } else {
            edit.insert_before(own_end(), "SEQUENCE:1");
        }
        for (const char* name : {"DTSTAMP", "LAST-MODIFIED"})
            if (std::optional<size_t> k = own(name))
                edit.replace(*k, with_value(edit.line(*k), ical_stamp(options.stamp)));
    }
};

bool same_alarm(const std::optional<DayAlarm>& a, const std::optional<DayAlarm>& b) {
    return a.has_value() == b.has_value() && (!a || a->minutes == b->minutes);
}

} // namespace

bool event_shows_same(const DayEvent& a, const DayEvent& b) {
    return a.date == b.date && a.start == b.start && a.summary == b.summary &&
           same_alarm(a.alarm, b.alarm);
}

std::string event_merge(const std::string& text, const DayEvent& before, const DayEvent& after,
                        const EventMergeOptions& options, std::string* merged) {
    if (event_shows_same(before, after)) {
        *merged = text;
        return "";
    }
    Edit edit(text);
    EventLines ev;
    if (!find_event(edit.lines(), &ev))
        return "it holds no event whose lines can be changed";
    Calendar cal(text);
    Merge m{edit, ev, cal, before, after, options};
    if (before.summary != after.summary)
        m.summary();
    if ((before.date != after.date || before.start != after.start) && !m.start())
        return "its start cannot be read";
    bool start_moved = before.start != after.start;
    if (!same_alarm(before.alarm, after.alarm) || (start_moved && after.alarm))
        m.alarm();
    m.sequence();
    *merged = edit.text();
    return "";
}

} // namespace exchange
