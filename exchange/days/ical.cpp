// Each appointment's alarm is a trigger relative to the appointment's start (a reminder's relative
// to the start of its day), so it holds in any zone. Alarms that went off carry X-ORVA-GIVEN:TRUE.
// Reading takes only what a page can hold: the start, the summary, the first display alarm of an
// event; the summary or our own work list of a to-do and its alarms.
#include "exchange/days/ical.h"

#include "exchange/base/card_text.h"
#include "exchange/base/text_encoding.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <libical/ical.h>
#include <map>
#include <set>
#include <string_view>
#include <unistd.h>

namespace exchange {
namespace {

constexpr int kSecondsPerMinute = 60, kMinutesPerDay = 24 * 60;

// ----- the host's zone -----

bool names_utc(const std::string& name) {
    static const std::set<std::string> kUtc{"UTC",     "UTC0", "Etc/UTC", "Etc/UCT",   "UCT",
                                            "Etc/GMT", "GMT",  "GMT0",    "Universal", "Zulu"};
    return kUtc.count(name) != 0;
}

// "Europe/Berlin" from a path into the zone files, "" when it is none.
std::string zone_of_path(const std::string& path) {
    std::error_code ec;
    std::string real = std::filesystem::canonical(path, ec).string();
    size_t at = real.rfind("zoneinfo/");
    return ec || at == std::string::npos ? "" : real.substr(at + 9);
}

std::string etc_timezone() {
    std::ifstream in("/etc/timezone");
    std::string name;
    std::getline(in, name);
    return name;
}

IcalZone zone_named(const std::string& name, std::string* note) {
    if (name.empty() || names_utc(name))
        return IcalZone{IcalZone::Kind::Utc, ""};
    if (icaltimezone_get_builtin_timezone(name.c_str()))
        return IcalZone{IcalZone::Kind::Named, name};
    *note = "the time zone '" + name +
            "' is none that libical knows by name: the times go out "
            "without a zone";
    return IcalZone{};
}

// ----- writing -----

icaltimetype date_of(const DayDate& d) {
    icaltimetype t = icaltime_null_date();
    t.year = d.year;
    t.month = d.month;
    t.day = d.day;
    return t;
}

icaltimetype time_of(const DayDate& d, int minutes) {
    icaltimetype t = icaltime_null_time();
    t.year = d.year;
    t.month = d.month;
    t.day = d.day;
    t.hour = minutes / 60;
    t.minute = minutes % 60;
    return t;
}

std::string compact_date(const DayDate& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", d.year, d.month, d.day);
    return text;
}

std::string uid(const IcalOptions& o, const DayDate& d, const std::string& what) {
    return "orva-" + o.installation + "-" + compact_date(d) + "-" + what + "@orva";
}

void add_uid_and_stamp(icalcomponent* c, const std::string& uid, icaltimetype stamp) {
    icalcomponent_add_property(c, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(c, icalproperty_new_dtstamp(stamp));
}

icalproperty* start_property(const DayDate& d, int minutes, const IcalZone& zone) {
    icaltimetype t = time_of(d, minutes);
    if (zone.kind == IcalZone::Kind::Utc)
        t.zone = icaltimezone_get_utc_timezone();
    icalproperty* p = icalproperty_new_dtstart(t);
    if (zone.kind == IcalZone::Kind::Named)
        icalproperty_add_parameter(p, icalparameter_new_tzid(zone.name.c_str()));
    return p;
}

// An alarm offset_minutes after the item's start, or with from_due after its DUE.
icalcomponent* alarm(int offset_minutes, const std::string& description, bool went_off,
                     bool from_due = false) {
    icalcomponent* a = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(a, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(a, icalproperty_new_description(description.c_str()));
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_from_int(offset_minutes * kSecondsPerMinute);
    icalproperty* t = icalproperty_new_trigger(trigger);
    if (from_due)
        icalproperty_add_parameter(t, icalparameter_new_related(ICAL_RELATED_END));
    icalcomponent_add_property(a, t);
    if (went_off) {
        icalproperty* p = icalproperty_new_x("TRUE");
        icalproperty_set_x_name(p, "X-ORVA-GIVEN");
        icalcomponent_add_property(a, p);
    }
    return a;
}

icalcomponent* event_component(const DayEvent& e, const IcalOptions& o, icaltimetype stamp) {
    icalcomponent* ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    add_uid_and_stamp(ev, uid(o, e.date, "row" + std::to_string(e.row + 1)), stamp);
    if (e.start) {
        icalcomponent_add_property(ev, start_property(e.date, *e.start, o.zone));
        icalcomponent_add_property(ev, icalproperty_new_duration(icaldurationtype_from_int(
                                           e.duration * kSecondsPerMinute)));
    } else {
        icalcomponent_add_property(ev, icalproperty_new_dtstart(date_of(e.date)));
    }
    icalcomponent_add_property(ev, icalproperty_new_summary(e.summary.c_str()));
    if (e.alarm)
        icalcomponent_add_component(
            ev, alarm(e.alarm->minutes - e.start.value_or(0), e.summary, e.alarm->went_off));
    return ev;
}

// A to-do due on the day: one line of the work list (UID "...-workN@orva"), or with no line
// the list's reminders alone ("...-worklist@orva"). The reminders ride with the list's first
// line, their triggers from the start of the day it is due.
icalcomponent* todo_component(const DayDate& date, int line, const std::string& summary,
                              const std::vector<DayAlarm>& reminders, const IcalOptions& o,
                              icaltimetype stamp) {
    icalcomponent* todo = icalcomponent_new(ICAL_VTODO_COMPONENT);
    add_uid_and_stamp(todo, uid(o, date, line < 0 ? "worklist" : "work" + std::to_string(line + 1)),
                      stamp);
    icalcomponent_add_property(todo, icalproperty_new_due(date_of(date)));
    icalcomponent_add_property(todo, icalproperty_new_summary(summary.c_str()));
    for (const DayAlarm& a : reminders)
        icalcomponent_add_component(todo, alarm(a.minutes, "Work list", a.went_off, true));
    return todo;
}

void add_todos(const DayTodo& t, const IcalOptions& o, icaltimetype stamp,
               std::vector<icalcomponent*>* items) {
    bool first = true;
    for (size_t w = 0; w < t.lines.size(); ++w)
        if (!t.lines[w].empty()) {
            items->push_back(todo_component(t.date, static_cast<int>(w), t.lines[w],
                                            first ? t.reminders : std::vector<DayAlarm>{}, o,
                                            stamp));
            first = false;
        }
    if (first && !t.reminders.empty())
        items->push_back(todo_component(t.date, -1, "Work list", t.reminders, o, stamp));
}

// The zone's definition under the name the start times give as their TZID, with the rules in
// force from the first to the last year the times fall in (the whole history of the zone goes
// back to the 19th century and is of no use to them).
icalcomponent* vtimezone(const IcalZone& zone, int first_year, int last_year) {
    icaltimezone* z = icaltimezone_get_builtin_timezone(zone.name.c_str());
    icalcomponent* c = z ? icaltimezone_get_component(z) : nullptr;
    if (!c)
        return nullptr;
    c = icalcomponent_new_clone(c);
    icaltimetype from = icaltime_null_time(), to = icaltime_null_time();
    from.year = first_year;
    from.month = from.day = 1;
    to.year = last_year + 1;
    to.month = to.day = 1;
    from.zone = to.zone = icaltimezone_get_utc_timezone();
    icaltimezone_truncate_vtimezone(c, from, to, 0);
    if (icalproperty* tzid = icalcomponent_get_first_property(c, ICAL_TZID_PROPERTY))
        icalproperty_set_tzid(tzid, zone.name.c_str());
    return c;
}

// ----- reading -----

struct Local {
    DayDate date;
    std::optional<int> minutes; // nullopt for a date without a time
};

// How many values a BY list of a recurrence holds.
template <size_t N> size_t by_count(const short (&list)[N]) {
    size_t n = 0;
    while (n < N && list[n] != ICAL_RECURRENCE_ARRAY_MAX)
        ++n;
    return n;
}

// A rule of a zone's observance: once a year, in one month, on one weekday (as the last Sunday)
// or one day of up to a week of month days (as the Sunday from the 8th to the 14th).
bool is_zone_rule(const icalrecurrencetype& r) {
    return r.freq == ICAL_YEARLY_RECURRENCE && r.interval >= 1 && by_count(r.by_second) == 0 &&
           by_count(r.by_minute) == 0 && by_count(r.by_hour) == 0 && by_count(r.by_year_day) == 0 &&
           by_count(r.by_week_no) == 0 && by_count(r.by_set_pos) <= 1 &&
           by_count(r.by_month) <= 1 && by_count(r.by_day) <= 1 && by_count(r.by_month_day) <= 7;
}

// A zone's observances change at most a few times a year. A definition whose rules repeat more
// often is damaged, and libical would expand it change by change up to the event's year (for a
// rule of minutes, past any time or memory), so it is not used.
bool changes_at_most_yearly(icaltimezone* zone) {
    icalcomponent* definition = icaltimezone_get_component(zone);
    if (!definition)
        return false;
    for (icalcomponent* c = icalcomponent_get_first_component(definition, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(definition, ICAL_ANY_COMPONENT))
        for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p;
             p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY))
            if (!is_zone_rule(icalproperty_get_rrule(p)))
                return false;
    return true;
}

// The zone a TZID names: libical's built-in zone of that name, else the calendar's own
// VTIMEZONE, unless it is damaged. A zone's name goes first because clients write a
// VTIMEZONE of the observances around an event's first time alone (khal writes the one change
// before and the one after), which gives a repeating event's later times the wrong offset.
icaltimezone* zone_of(icalcomponent* calendar, const char* tzid) {
    if (icaltimezone* z = icaltimezone_get_builtin_timezone(tzid))
        return z;
    if (icaltimezone* z = icalcomponent_get_timezone(calendar, tzid);
        z && changes_at_most_yearly(z))
        return z;
    return icaltimezone_get_builtin_timezone_from_tzid(tzid);
}

// The time a DTSTART, DTEND, DUE or EXDATE property holds, with the zone its TZID names.
// *unknown_zone is set when it names one that is not known (the time is taken as it stands).
icaltimetype time_with_zone(icalcomponent* calendar, icalproperty* p, icaltimetype t,
                            std::string* unknown_zone) {
    icalparameter* tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
    if (!tzid || t.is_date || icaltime_is_utc(t))
        return t;
    const char* name = icalparameter_get_tzid(tzid);
    if (icaltimezone* z = name ? zone_of(calendar, name) : nullptr)
        t.zone = z;
    else if (unknown_zone)
        *unknown_zone = name ? name : "";
    return t;
}

bool usable(icaltimetype t) {
    return !icaltime_is_null_time(t) && t.year >= 1 && t.year <= 9999 && t.month >= 1 &&
           t.month <= 12 && t.day >= 1 && t.day <= icaltime_days_in_month(t.month, t.year) &&
           t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60;
}

bool same_wall_time(const icaltimetype& a, const icaltimetype& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second;
}

// The moment a time of t's zone names. A time the zone skips (in the hour that the change to
// summer time leaves out) is taken with the zone's offset from before the change, as RFC 5545
// reads it: 2:30 on the day the clocks go from 2:00 to 3:00 is 3:30. A time that comes twice
// is the first.
std::time_t moment_of(icaltimetype t) {
    std::time_t taken = icaltime_as_timet_with_zone(t, t.zone);
    icaltimezone* utc = icaltimezone_get_utc_timezone();
    if (t.zone == utc || same_wall_time(icaltime_from_timet_with_zone(taken, 0, t.zone), t))
        return taken;
    icaltimetype wall = t;
    wall.zone = utc;
    std::time_t as_utc = icaltime_as_timet_with_zone(wall, utc);
    // Either side of a skipped hour has its offset: the one before is the smaller.
    int offset = static_cast<int>(as_utc - taken);
    icaltimetype moment = icaltime_from_timet_with_zone(taken, 0, utc);
    int daylight = 0;
    int other = icaltimezone_get_utc_offset_of_utc_time(const_cast<icaltimezone*>(t.zone), &moment,
                                                        &daylight);
    return as_utc - std::min(offset, other);
}

// The local time of t on the host: a time with a zone (UTC too) through the C library.
std::optional<Local> local_of(icaltimetype t) {
    if (!usable(t))
        return std::nullopt;
    if (t.is_date)
        return Local{DayDate{t.year, t.month, t.day}, std::nullopt};
    if (!t.zone)
        return Local{DayDate{t.year, t.month, t.day}, t.hour * 60 + t.minute};
    std::time_t seconds = moment_of(t);
    std::tm tm{};
    if (!localtime_r(&seconds, &tm))
        return std::nullopt;
    return Local{DayDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday},
                 tm.tm_hour * 60 + tm.tm_min};
}

bool marked_gone_off(icalcomponent* alarm) {
    for (icalproperty* p = icalcomponent_get_first_property(alarm, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(alarm, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(p);
        const char* value = icalproperty_get_x(p);
        if (name && value && std::string(name) == "X-ORVA-GIVEN" && std::string(value) == "TRUE")
            return true;
    }
    return false;
}

bool is_display(icalcomponent* alarm) {
    icalproperty* action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
    return action && icalproperty_get_action(action) == ICAL_ACTION_DISPLAY;
}

// Where the components begin in the text, and whether it ends inside one: libical tells no
// line numbers and reads nothing of a calendar that is cut short.
struct Outline {
    std::vector<size_t> events, todos; // the line of each BEGIN:VEVENT and BEGIN:VTODO
    std::string open;                  // the innermost component not ended, "" when none
    size_t open_line = 0;
    size_t whole = 0; // the text up to here ends the last component a calendar holds whole
};

std::string line_word(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return text_upper(line);
}

Outline outline_of(std::string_view text) {
    Outline o;
    std::vector<std::pair<std::string, size_t>> open;
    size_t number = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.find('\n', at), text.size());
        std::string word = line_word(text.substr(at, end - at));
        at = end + 1;
        ++number;
        if (word.starts_with("BEGIN:")) {
            std::string name = word.substr(6);
            if (name == "VEVENT")
                o.events.push_back(number);
            else if (name == "VTODO")
                o.todos.push_back(number);
            open.emplace_back(name, number);
        } else if (word.starts_with("END:")) {
            // An END that begins nothing open is no end of ours; one of an outer component
            // ends those inside it too.
            std::string name = word.substr(4);
            auto begun = std::find_if(open.rbegin(), open.rend(),
                                      [&](const auto& o) { return o.first == name; });
            if (begun == open.rend())
                continue;
            open.erase(std::prev(begun.base()), open.end());
            if (open.size() <= 1)
                o.whole = std::min(at, text.size());
        }
    }
    if (!open.empty()) {
        o.open = open.back().first;
        o.open_line = open.back().second;
    }
    return o;
}

struct Reader {
    icalcomponent* calendar = nullptr;
    const IcalReadOptions& options;
    IcalItems* out;
    Outline outline;
    std::map<std::string, std::vector<icaltimetype>> overridden; // UID: RECURRENCE-IDs
    std::map<std::string, icaltimetype> firsts;                  // UID: the series' DTSTART
    int events = 0, todos = 0;

    void problem(size_t line, const std::string& name, const std::string& what) {
        out->problems.push_back({line, name, what});
    }
    void unkept(size_t line, const std::string& name, const std::string& what) {
        out->not_kept.push_back({line, name, what});
    }
    void left_out(size_t line, const std::string& name, const std::string& what) {
        problem(line, name, what);
        out->left_out++;
    }
    size_t line_of(const std::vector<size_t>& lines, int number) const {
        return number >= 1 && static_cast<size_t>(number) <= lines.size() ? lines[number - 1] : 0;
    }
};

bool day_file_can_name(const Reader& r, const DayDate& d) {
    return d.year >= 1 && day_year_nearest(d.year % 100, r.options.today.year) == d.year;
}

std::string years_named(const Reader& r) {
    int today = r.options.today.year;
    return std::to_string(day_year_nearest((today + 50) % 100, today)) + " to " +
           std::to_string(day_year_nearest((today + 49) % 100, today));
}

// The alarm's time of day for an item starting at start (and ending at end), when it goes off
// on the day of start; *problem says why not otherwise.
std::optional<DayAlarm> alarm_of(const Reader& r, icalcomponent* a, const Local& start,
                                 const std::optional<Local>& end, std::string* problem) {
    icalproperty* p = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
    if (!p) {
        *problem = "an alarm without a trigger is left out";
        return std::nullopt;
    }
    icaltriggertype trigger = icalproperty_get_trigger(p);
    std::optional<Local> at;
    if (!icaltime_is_null_time(trigger.time)) {
        at = local_of(time_with_zone(r.calendar, p, trigger.time, nullptr));
    } else {
        icalparameter* related = icalproperty_get_first_parameter(p, ICAL_RELATED_PARAMETER);
        bool from_end = related && icalparameter_get_related(related) == ICAL_RELATED_END && end;
        const Local& base = from_end ? *end : start;
        int offset = icaldurationtype_as_int(trigger.duration);
        int minutes = base.minutes.value_or(0) + (offset - ((offset % 60) + 60) % 60) / 60;
        int day_shift = minutes >= 0 ? minutes / kMinutesPerDay : -1;
        if (base.date == start.date && day_shift == 0)
            at = Local{start.date, minutes};
    }
    if (!at || at->date != start.date || !at->minutes) {
        *problem = "its alarm goes off on another day than its own; left out";
        return std::nullopt;
    }
    return DayAlarm{*at->minutes, marked_gone_off(a)};
}

std::string action_name(icalcomponent* alarm) {
    icalproperty* action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
    const char* name = action ? icalproperty_get_value_as_string(action) : nullptr;
    return name && *name ? name : "no ACTION";
}

// The planner's alarm shows an alert and sounds: a display or an audio alarm is one.
bool planner_can_give(icalcomponent* alarm) {
    icalproperty* action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
    return action && (icalproperty_get_action(action) == ICAL_ACTION_DISPLAY ||
                      icalproperty_get_action(action) == ICAL_ACTION_AUDIO);
}

std::vector<icalcomponent*> alarms_in(icalcomponent* c) {
    std::vector<icalcomponent*> alarms;
    for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT))
        alarms.push_back(a);
    return alarms;
}

void name_unkept_alarm(Reader* r, size_t line, const std::string& name, size_t k,
                       icalcomponent* alarm, const std::string& why) {
    r->unkept(line, name,
              "its alarm " + std::to_string(k + 1) + " (" + action_name(alarm) +
                  ") is not kept: " + why);
}

// The alarms of a to-do its reminder times take: every one the planner can give, display
// alarms first. The others are named.
std::vector<icalcomponent*> alarms_taken(Reader* r, icalcomponent* c, size_t line,
                                         const std::string& name) {
    std::vector<icalcomponent*> all = alarms_in(c), taken;
    for (bool display : {true, false})
        for (icalcomponent* a : all)
            if (planner_can_give(a) && is_display(a) == display)
                taken.push_back(a);
    for (size_t k = 0; k < all.size(); ++k)
        if (!planner_can_give(all[k]))
            name_unkept_alarm(r, line, name, k, all[k],
                              "the planner's alarms show an alert and sound");
    return taken;
}

// The times of day of alarms for an item starting at start.
std::vector<DayAlarm> alarm_times(Reader* r, const std::vector<icalcomponent*>& alarms,
                                  const Local& start, const std::optional<Local>& end, size_t line,
                                  const std::string& name) {
    std::vector<DayAlarm> times;
    for (icalcomponent* a : alarms) {
        std::string problem;
        if (std::optional<DayAlarm> alarm = alarm_of(*r, a, start, end, &problem))
            times.push_back(*alarm);
        else
            r->problem(line, name, problem);
    }
    return times;
}

// Whether text has size characters, each one of chars.
bool made_of(std::string_view text, size_t size, std::string_view chars) {
    return text.size() == size && text.find_first_not_of(chars) == std::string_view::npos;
}

constexpr int kFirstWorkLineNamed = 100;

// Our own UID, "orva-[ID-]YYYYMMDD-rowN@orva", "orva-[ID-]YYYYMMDD-worklist@orva" or
// "orva-[ID-]YYYYMMDD-workN@orva" with the installation's ID of 32 hex digits: the row (0..10)
// it names, 11 for the work list, kFirstWorkLineNamed + 0..5 for a line of it; -1 for another
// UID, or when it names another day than date.

int row_named(icalcomponent* c, const DayDate& date) {
    constexpr std::string_view kHead = "orva-", kTail = "@orva", kDigits = "0123456789";
    const char* given = icalcomponent_get_uid(c);
    std::string_view uid = given ? given : "";
    if (!uid.starts_with(kHead) || !uid.ends_with(kTail) ||
        uid.size() < kHead.size() + kTail.size())
        return -1;
    uid = uid.substr(kHead.size(), uid.size() - kHead.size() - kTail.size());
    if (uid.size() > 33 && uid[32] == '-' && made_of(uid.substr(0, 32), 32, "0123456789abcdef"))
        uid.remove_prefix(33);
    if (uid.size() < 9 || uid[8] != '-' || !made_of(uid.substr(0, 8), 8, kDigits) ||
        uid.substr(0, 8) != compact_date(date))
        return -1;
    std::string_view what = uid.substr(9);
    if (what == "worklist")
        return kPageRows;
    if (what.size() == 5 && what.starts_with("work") && what[4] >= '1' &&
        what[4] < '1' + kPageWorkLines)
        return kFirstWorkLineNamed + (what[4] - '1');
    std::string_view number = what.substr(std::min<size_t>(3, what.size()));
    if (!what.starts_with("row") || !(made_of(number, 1, kDigits) || made_of(number, 2, kDigits)))
        return -1;
    int row = std::stoi(std::string(number)) - 1;
    return row >= 0 && row < kPageRows ? row : -1;
}

// libical's own words for a line it cannot read, without the colon it ends them with.
std::string libical_words(const char* what) {
    std::string words = what ? what : "";
    while (!words.empty() && (words.back() == ':' || words.back() == ' '))
        words.pop_back();
    return words;
}

// An empty text (a row with an alarm time alone goes out with an empty SUMMARY) holds nothing
// that is lost, though libical takes it for a line it cannot read.
bool empty_text(const char* what) {
    std::string words = what ? what : "";
    for (const char* name : {"SUMMARY", "DESCRIPTION", "LOCATION", "COMMENT"})
        if (words.starts_with("No value for " + std::string(name) + " property"))
            return true;
    return false;
}

// libical marks each line it cannot read with an X-LIC-ERROR in its component and leaves it
// out; each is named.
void name_unread_lines(Reader* r, icalcomponent* c, size_t line, const std::string& name) {
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY)) {
        const char* what = icalproperty_get_xlicerror(p);
        if (empty_text(what))
            continue;
        r->problem(line, name,
                   "a line that cannot be read is left out (" + libical_words(what) + ")");
    }
    for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT))
        name_unread_lines(r, a, line, name);
}

// libical also writes what it cannot read on standard error, in its own words; it is reported
// here instead, so its standard error is closed meanwhile.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0)
            ::dup2(null, 2);
        if (null >= 0)
            ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

// libical takes time in the square of a line's length to read it, while its folded
// continuation lines cost only their own length: a long line is folded before it is read.
// Unfolding takes the fold and one blank out again wherever it was put, inside a value too.
constexpr size_t kFoldedLineMost = 1024;

std::string folded(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / kFoldedLineMost * 2);
    size_t line = 0; // octets of the physical line so far
    for (char c : text) {
        // Never before a line's CR or inside a UTF-8 character.
        bool may_fold = c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (c == '\n') {
            line = 0;
        } else if (line >= kFoldedLineMost && may_fold) {
            out += "\n ";
            line = 1;
        } else {
            ++line;
        }
        out += c;
    }
    return out;
}

std::string summary_of(icalcomponent* c) {
    const char* s = icalcomponent_get_summary(c);
    return s ? s : "";
}

// What a property holds, as the text it stands for.
std::string value_text(icalproperty* p) {
    icalvalue* v = icalproperty_get_value(p);
    const char* text = v && icalvalue_isa(v) == ICAL_TEXT_VALUE
                           ? icalvalue_get_text(v)
                           : icalproperty_get_value_as_string(p);
    return text ? text : "";
}

// The properties of an item that say something a page has no place for; each is named.
void name_unkept_properties(Reader* r, icalcomponent* c, bool description_taken, size_t line,
                            const std::string& name) {
    static const icalproperty_kind kUnkept[] = {ICAL_LOCATION_PROPERTY,  ICAL_DESCRIPTION_PROPERTY,
                                                ICAL_COMMENT_PROPERTY,   ICAL_ORGANIZER_PROPERTY,
                                                ICAL_URL_PROPERTY,       ICAL_CATEGORIES_PROPERTY,
                                                ICAL_RESOURCES_PROPERTY, ICAL_CONTACT_PROPERTY,
                                                ICAL_GEO_PROPERTY,       ICAL_ATTACH_PROPERTY};
    for (icalproperty_kind kind : kUnkept) {
        if (kind == ICAL_DESCRIPTION_PROPERTY && description_taken)
            continue;
        for (icalproperty* p = icalcomponent_get_first_property(c, kind); p;
             p = icalcomponent_get_next_property(c, kind)) {
            std::string what = icalproperty_kind_to_string(kind);
            if (kind != ICAL_ATTACH_PROPERTY)
                what += " " + text_quoted(value_text(p));
            r->unkept(line, name, "its " + what + " is not kept");
        }
    }
    if (int n = icalcomponent_count_properties(c, ICAL_ATTENDEE_PROPERTY))
        r->unkept(line, name,
                  n == 1 ? "its ATTENDEE is not kept"
                         : "its " + std::to_string(n) + " ATTENDEEs are not kept");
}

// A time an RDATE, EXDATE or RECURRENCE-ID names: in the zone of its TZID, in UTC when it says
// so, else in the zone of the series' first start.
icaltimetype listed_time(Reader* r, icalproperty* p, icaltimetype t, const icaltimetype& first) {
    if (t.is_date || icaltime_is_utc(t))
        return t;
    t = time_with_zone(r->calendar, p, t, nullptr);
    if (!t.zone)
        t.zone = first.zone;
    return t;
}

bool same_start(icaltimetype t, icaltimetype listed, const icaltimetype& first) {
    if (!listed.is_date && !listed.zone)
        listed.zone = first.zone;
    if (listed.is_date && !t.is_date) // a day given for a time: the time of that day
        return t.year == listed.year && t.month == listed.month && t.day == listed.day;
    return icaltime_compare(t, listed) == 0;
}

struct Occurrence {
    icaltimetype start, end; // end null: as long as the first
};

// The start a time of a series stands for, in the form of the series' first start.
std::string occurrence_id(icaltimetype t, const icaltimetype& first) {
    if (!t.is_date && t.zone && first.zone && t.zone != first.zone)
        t = icaltime_convert_to_zone(t, const_cast<icaltimezone*>(first.zone));
    char* text = icaltime_as_ical_string_r(t);
    std::string id = text ? text : "";
    std::free(text);
    return id;
}

DayDate day_shifted(const DayDate& d, int days) {
    icaltimetype t = date_of(d);
    icaltime_adjust(&t, days, 0, 0, 0);
    return DayDate{t.year, t.month, t.day};
}

// Whether a repeating event's time t (at the wall time of its zone) may fall on a day of the
// window once it is at the host's time: a zone moves it by a day at most.
bool near_window(const IcalReadOptions& o, const icaltimetype& t) {
    DayDate d{t.year, t.month, t.day};
    return !(o.from && d < day_shifted(*o.from, -2)) && !(o.to && day_shifted(*o.to, 2) < d);
}

bool in_window(const IcalReadOptions& o, const DayDate& d) {
    return !(o.from && d < *o.from) && !(o.to && *o.to < d);
}

// The rule's iterator, started near the window's first day where the rule allows it (a rule
// that counts its times starts at its first).
icalrecur_iterator* rule_iterator(const IcalReadOptions& o, const icalrecurrencetype& rule,
                                  icaltimetype first) {
    icalrecur_iterator* it = icalrecur_iterator_new(rule, first);
    if (it && o.from && rule.count == 0) {
        DayDate near = day_shifted(*o.from, -2);
        icaltimetype start = first;
        start.year = near.year;
        start.month = near.month;
        start.day = near.day;
        if (icaltime_compare(start, first) > 0)
            icalrecur_iterator_set_start(it, start);
    }
    return it;
}

// The times of a repeating event after its first, within the stated span; a repetition beyond
// it is named. An RDATE's period gives its occurrence its own end.
std::vector<Occurrence> repeats_of(Reader* r, icalcomponent* ev, icaltimetype first, size_t line,
                                   const std::string& name) {
    std::vector<Occurrence> starts;
    std::vector<icaltimetype> excluded;
    for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(ev, ICAL_EXDATE_PROPERTY))
        excluded.push_back(listed_time(r, p, icalproperty_get_exdate(p), first));
    const char* uid = icalcomponent_get_uid(ev);
    if (uid && r->overridden.count(uid))
        for (const icaltimetype& t : r->overridden[uid])
            excluded.push_back(t);
    const IcalReadOptions& o = r->options;
    bool windowed = o.from || o.to;
    icaltimetype limit = first;
    limit.is_date = 0;
    limit.hour = limit.minute = limit.second = 0;
    icaltime_adjust(&limit, r->options.repeat_days, 0, 0, 0);
    bool beyond = false;
    auto take = [&](icaltimetype t, icaltimetype end) {
        if (!usable(t) || icaltime_compare(t, first) == 0)
            return;
        for (const icaltimetype& x : excluded)
            if (same_start(t, x, first))
                return;
        if (windowed && !near_window(o, t)) {
            DayDate d{t.year, t.month, t.day};
            beyond = beyond || (o.to && *o.to < d);
            return;
        }
        if ((!windowed && icaltime_compare(t, limit) >= 0) ||
            static_cast<int>(starts.size()) + 1 >= r->options.repeat_most) {
            beyond = true;
            return;
        }
        starts.push_back({t, end});
    };
    if (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype rule = icalproperty_get_rrule(p);
        if (rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE) {
            r->problem(line, name, "repeats more often than hourly; only its first time is taken");
            return {};
        }
        icalrecur_iterator* it = rule_iterator(o, rule, first);
        // In a window, the times before it are passed over one by one when the rule counts.
        int most_seen = r->options.repeat_most * (windowed ? 100 : 4);
        for (int seen = 0; it && !beyond && seen < most_seen; ++seen) {
            icaltimetype t = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(t))
                break;
            take(t, icaltime_null_time());
        }
        if (it)
            icalrecur_iterator_free(it);
        else
            r->problem(line, name,
                       "its rule of repetition cannot be followed; only its first time is taken");
    }
    for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(ev, ICAL_RDATE_PROPERTY)) {
        icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
        if (!icaltime_is_null_time(rdate.time)) {
            take(listed_time(r, p, rdate.time, first), icaltime_null_time());
            continue;
        }
        icaltimetype start = listed_time(r, p, rdate.period.start, first);
        icaltimetype end = icaltime_is_null_time(rdate.period.end)
                               ? icaltime_add(start, rdate.period.duration)
                               : listed_time(r, p, rdate.period.end, first);
        take(start, end);
    }
    if (beyond && !windowed)
        r->problem(line, name,
                   "repeats beyond " + std::to_string(r->options.repeat_days) +
                       " days from its first day or more than " +
                       std::to_string(r->options.repeat_most) +
                       " times; the later times are left out");
    return starts;
}

// What the occurrences of an event share.
struct EventShape {
    std::string number, name; // "event 3", "event 3 ('Dentist')"
    size_t line = 0;
    icalcomponent* alarm = nullptr; // the one its row takes
    bool end_given = false;
    int days_taken = 0;     // whole days taken so far
    bool repeating = false; // it repeats or is a changed time of a repetition
    std::string occurrence; // the time of the series it stands for, see DayEvent
};

// The alarm a row takes: the first display alarm (else audio alarm) that goes off on the day of
// the first start. The others are named as not kept; one on another day (a day before) stays on
// the other side.
icalcomponent* row_alarm(Reader* r, icalcomponent* ev, icaltimetype start, icaltimetype end,
                         size_t line, const std::string& name) {
    std::vector<icalcomponent*> all = alarms_in(ev);
    std::optional<Local> first = local_of(start);
    std::optional<Local> last = usable(end) ? local_of(end) : std::nullopt;
    auto fails = [&](icalcomponent* a, std::string* problem) {
        return first && !alarm_of(*r, a, *first, last, problem);
    };
    icalcomponent* taken = nullptr;
    for (bool display : {true, false})
        for (icalcomponent* a : all) {
            std::string problem;
            if (!taken && planner_can_give(a) && is_display(a) == display && !fails(a, &problem))
                taken = a;
        }
    for (size_t k = 0; k < all.size(); ++k) {
        std::string problem;
        if (all[k] == taken)
            continue;
        if (!planner_can_give(all[k]))
            problem = "the planner's alarms show an alert and sound";
        else if (!fails(all[k], &problem))
            problem = "a row holds one alarm time";
        else if (problem.find("another day") != std::string::npos)
            problem = "it goes off on another day than its own";
        name_unkept_alarm(r, line, name, k, all[k], problem);
    }
    return taken;
}

void read_one_event(Reader* r, icalcomponent* ev, const EventShape& shape, icaltimetype start_time,
                    icaltimetype end_time) {
    std::optional<Local> start = local_of(start_time);
    DayEvent e;
    e.summary = summary_of(ev);
    e.source = shape.number;
    e.line = shape.line;
    if (!start) {
        r->left_out(shape.line, shape.name, "has no start that can be read; left out");
        return;
    }
    e.date = start->date;
    e.start = start->minutes;
    e.occurrence = shape.occurrence;
    if (shape.repeating && !in_window(r->options, e.date))
        return;
    std::string name = day_event_name(e);
    if (!day_file_can_name(*r, e.date)) {
        r->left_out(shape.line, name,
                    "lies outside the years the day files can name (" + years_named(*r) +
                        "); left out");
        return;
    }
    std::optional<Local> end = local_of(end_time);
    if (e.start && shape.end_given && usable(end_time)) {
        int length = icaldurationtype_as_int(icaltime_subtract(end_time, start_time));
        e.end_given = length >= 0;
        e.duration = length / kSecondsPerMinute;
    }
    if (shape.alarm) {
        std::vector<DayAlarm> alarms = alarm_times(r, {shape.alarm}, *start, end, shape.line, name);
        std::vector<icalcomponent*> all = alarms_in(ev);
        if (!alarms.empty()) {
            e.alarm = alarms.front();
            e.alarm_component =
                static_cast<int>(std::find(all.begin(), all.end(), shape.alarm) - all.begin());
        }
    }
    int row = row_named(ev, e.date);
    e.row = row < kPageRows ? row : -1;
    r->out->events.push_back(std::move(e));
}

// An occurrence: a time on its day, a whole day on each day it spans (the day its end names is
// not one of them).
void read_occurrence(Reader* r, icalcomponent* ev, EventShape* s, icaltimetype start,
                     icaltimetype end) {
    const EventShape& shape = *s;
    if (!start.is_date || !usable(start)) {
        read_one_event(r, ev, shape, start, end);
        return;
    }
    long days = 1;
    if (usable(end) && end.is_date)
        days =
            std::max(1L, static_cast<long>(icaldurationtype_as_int(icaltime_subtract(end, start)) /
                                           (kMinutesPerDay * kSecondsPerMinute)));
    if (days > r->options.repeat_days) {
        r->problem(shape.line, shape.name,
                   "lasts " + std::to_string(days) + " days; the days after the first " +
                       std::to_string(r->options.repeat_days) + " are left out");
        days = r->options.repeat_days;
    }
    for (long d = 0; d < days; ++d) {
        // Times that overlap could give more days than a repeating event is taken for.
        if (++s->days_taken > r->options.repeat_most) {
            if (s->days_taken == r->options.repeat_most + 1)
                r->problem(shape.line, shape.name,
                           "falls on more than " + std::to_string(r->options.repeat_most) +
                               " days; the later ones are left out");
            return;
        }
        icaltimetype day = start;
        icaltime_adjust(&day, static_cast<int>(d), 0, 0, 0);
        read_one_event(r, ev, shape, day, icaltime_null_time());
    }
}

bool overridden_first(Reader* r, icalcomponent* ev, icaltimetype first) {
    const char* uid = icalcomponent_get_uid(ev);
    if (!uid || !r->overridden.count(uid))
        return false;
    for (const icaltimetype& t : r->overridden[uid])
        if (same_start(first, t, first))
            return true;
    return false;
}

// Whether the event repeats, is a changed time of a repetition (id its RECURRENCE-ID) or has
// one; then the first time it gives stands for the start id names, or its own start.
void mark_repeating(Reader* r, icalcomponent* ev, icalproperty* id, icaltimetype start,
                    EventShape* shape) {
    const char* uid = icalcomponent_get_uid(ev);
    shape->repeating = id || icalcomponent_get_first_property(ev, ICAL_RRULE_PROPERTY) ||
                       icalcomponent_get_first_property(ev, ICAL_RDATE_PROPERTY) ||
                       (uid && r->overridden.count(uid));
    if (!shape->repeating)
        return;
    r->out->repeats = true;
    auto first = uid ? r->firsts.find(uid) : r->firsts.end();
    icaltimetype series = first != r->firsts.end() ? first->second : start;
    shape->occurrence = occurrence_id(
        id ? listed_time(r, id, icalproperty_get_recurrenceid(id), series) : start, series);
}

void read_event(Reader* r, icalcomponent* ev) {
    EventShape shape;
    shape.number = "event " + std::to_string(++r->events);
    shape.name = shape.number + " (" + text_quoted(summary_of(ev)) + ")";
    shape.line = r->line_of(r->outline.events, r->events);
    name_unread_lines(r, ev, shape.line, shape.name);
    icalproperty* p = icalcomponent_get_first_property(ev, ICAL_DTSTART_PROPERTY);
    std::string unknown;
    icaltimetype start = p ? time_with_zone(r->calendar, p, icalproperty_get_dtstart(p), &unknown)
                           : icaltime_null_time();
    if (!unknown.empty())
        r->problem(shape.line, shape.name,
                   "its time zone '" + unknown + "' is not known; its time is taken as it stands");
    icaltimetype end = icaltime_null_time();
    if (icalproperty* e = icalcomponent_get_first_property(ev, ICAL_DTEND_PROPERTY))
        end = time_with_zone(r->calendar, e, icalproperty_get_dtend(e), nullptr);
    else if (icalproperty* d = icalcomponent_get_first_property(ev, ICAL_DURATION_PROPERTY))
        end = icaltime_add(start, icalproperty_get_duration(d));
    shape.end_given = usable(end);
    name_unkept_properties(r, ev, false, shape.line, shape.name);
    shape.alarm = row_alarm(r, ev, start, end, shape.line, shape.name);
    icalproperty* id = icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY);
    bool master = !id;
    mark_repeating(r, ev, id, start, &shape);
    // An override of the first time stands in its place.
    if (!(master && usable(start) && overridden_first(r, ev, start)))
        read_occurrence(r, ev, &shape, start, end);
    if (!usable(start) || !master)
        return;
    struct icaldurationtype length =
        usable(end) ? icaltime_subtract(end, start) : icaldurationtype_null_duration();
    for (const Occurrence& o : repeats_of(r, ev, start, shape.line, shape.name)) {
        shape.occurrence = occurrence_id(o.start, start);
        read_occurrence(r, ev, &shape, o.start,
                        icaltime_is_null_time(o.end) ? icaltime_add(o.start, length) : o.end);
    }
}

bool completed(icalcomponent* c) {
    icalproperty* status = icalcomponent_get_first_property(c, ICAL_STATUS_PROPERTY);
    icalproperty* percent = icalcomponent_get_first_property(c, ICAL_PERCENTCOMPLETE_PROPERTY);
    return (status && icalproperty_get_status(status) == ICAL_STATUS_COMPLETED) ||
           icalcomponent_get_first_property(c, ICAL_COMPLETED_PROPERTY) ||
           (percent && icalproperty_get_percentcomplete(percent) >= 100);
}

std::optional<Local> todo_day(Reader* r, icalproperty* p, icaltimetype t) {
    return p ? local_of(time_with_zone(r->calendar, p, t, nullptr)) : std::nullopt;
}

void read_todo(Reader* r, icalcomponent* c) {
    std::string number = "to-do " + std::to_string(++r->todos);
    size_t line = r->line_of(r->outline.todos, r->todos);
    std::string summary = summary_of(c);
    const char* description = icalcomponent_get_description(c);
    std::string name = number + " (" + text_quoted(summary) + ")";
    name_unread_lines(r, c, line, name);
    icalproperty* start = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
    icalproperty* due = icalcomponent_get_first_property(c, ICAL_DUE_PROPERTY);
    std::optional<Local> local =
        start ? todo_day(r, start, icalproperty_get_dtstart(start))
              : todo_day(r, due, due ? icalproperty_get_due(due) : icaltime_null_time());
    if (!local) {
        r->left_out(line, name, "has no day (DTSTART or DUE) that can be read; left out");
        return;
    }
    name = number + " (" + day_date_text(local->date) + " " + text_quoted(summary) + ")";
    if (!day_file_can_name(*r, local->date)) {
        r->left_out(line, name,
                    "lies outside the years the day files can name (" + years_named(*r) +
                        "); left out");
        return;
    }
    if (completed(c) && !r->options.completed) {
        r->left_out(line, name, "is completed; left out (--completed takes it into the work list)");
        return;
    }
    if (completed(c))
        r->unkept(line, name, "its completion is not kept: it is an open line of the work list");
    if (start && due)
        if (std::optional<Local> d = todo_day(r, due, icalproperty_get_due(due));
            d && d->date != local->date)
            r->unkept(line, name,
                      "its DUE " + day_date_text(d->date) +
                          " is not kept: it goes onto the page of its DTSTART");
    DayTodo todo;
    todo.date = local->date;
    todo.completed = completed(c);
    todo.source = number;
    todo.line = line;
    int named = row_named(c, local->date);
    todo.whole_list = named == kPageRows;
    if (named >= kFirstWorkLineNamed)
        todo.work_line = named - kFirstWorkLineNamed;
    std::string lines = description ? description : "";
    bool description_taken = todo.whole_list || (summary.empty() && !lines.empty());
    if (todo.whole_list) {
        for (size_t at = 0; at <= lines.size() && !lines.empty();) {
            size_t end = std::min(lines.find('\n', at), lines.size());
            todo.lines.push_back(lines.substr(at, end - at));
            at = end + 1;
        }
    } else if (!summary.empty() || !lines.empty()) {
        // A to-do without a summary is known by its description.
        todo.lines.push_back(summary.empty() ? lines : summary);
    }
    name_unkept_properties(r, c, description_taken, line, name);
    Local midnight{local->date, 0};
    todo.reminders =
        alarm_times(r, alarms_taken(r, c, line, name), midnight, std::nullopt, line, name);
    if (todo.lines.empty() && todo.reminders.empty()) {
        r->left_out(line, name, "has no summary, description or alarm; left out");
        return;
    }
    if (todo.lines.size() > static_cast<size_t>(kPageWorkLines) && todo.whole_list)
        r->problem(line, name,
                   "has " + std::to_string(todo.lines.size()) +
                       " lines; a work list holds 6, the others go into free lines or are "
                       "left out");
    r->out->todos.push_back(std::move(todo));
}

bool cancelled(icalcomponent* c) {
    icalproperty* status = icalcomponent_get_first_property(c, ICAL_STATUS_PROPERTY);
    return status && icalproperty_get_status(status) == ICAL_STATUS_CANCELLED;
}

void leave_out_cancelled(Reader* r, icalcomponent* c, const char* kind, int* count,
                         const std::vector<size_t>& lines) {
    ++*count;
    r->left_out(r->line_of(lines, *count),
                kind + std::to_string(*count) + " (" + text_quoted(summary_of(c)) + ")",
                "is cancelled; left out");
}

void read_calendar(Reader* r, icalcomponent* cal) {
    r->calendar = cal;
    name_unread_lines(r, cal, 0, "the calendar");
    for (icalcomponent* ev = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); ev;
         ev = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT)) {
        icalproperty* id = icalcomponent_get_first_property(ev, ICAL_RECURRENCEID_PROPERTY);
        const char* uid = icalcomponent_get_uid(ev);
        if (id && uid)
            r->overridden[uid].push_back(
                time_with_zone(cal, id, icalproperty_get_recurrenceid(id), nullptr));
        icalproperty* start = icalcomponent_get_first_property(ev, ICAL_DTSTART_PROPERTY);
        if (!id && uid && start)
            r->firsts[uid] = time_with_zone(cal, start, icalproperty_get_dtstart(start), nullptr);
    }
    for (icalcomponent* c = icalcomponent_get_first_component(cal, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(cal, ICAL_ANY_COMPONENT)) {
        icalcomponent_kind kind = icalcomponent_isa(c);
        if (kind == ICAL_VEVENT_COMPONENT &&
            !icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY))
            r->out->event_components++;
        if (kind == ICAL_VTODO_COMPONENT)
            r->out->todo_components++;
        if (kind == ICAL_VEVENT_COMPONENT && cancelled(c))
            leave_out_cancelled(r, c, "event ", &r->events, r->outline.events);
        else if (kind == ICAL_VEVENT_COMPONENT)
            read_event(r, c);
        else if (kind == ICAL_VTODO_COMPONENT && cancelled(c))
            leave_out_cancelled(r, c, "to-do ", &r->todos, r->outline.todos);
        else if (kind == ICAL_VTODO_COMPONENT)
            read_todo(r, c);
    }
}

// A calendar that is cut short: the error, or with options.partial the text up to the last
// component it holds whole, and its end added.
std::string cut_short(const Outline& o, const std::string& text, const IcalReadOptions& options,
                      std::string* whole, IcalItems* out) {
    std::string where = "it is cut short: it ends inside the " + o.open + " begun at line " +
                        std::to_string(o.open_line);
    if (!options.partial)
        return where + "; --partial takes what comes whole before it";
    *whole = text.substr(0, o.whole) + "\r\nEND:VCALENDAR\r\n";
    out->problems.push_back({0, "the calendar",
                             where + "; what follows the last whole item is "
                                     "left out"});
    return "";
}

} // namespace

IcalZone ical_host_zone(std::string* note) {
    note->clear();
    if (const char* tz = std::getenv("TZ")) {
        std::string name = tz[0] == ':' ? tz + 1 : tz;
        if (name.starts_with("/"))
            name = zone_of_path(name);
        return zone_named(name, note);
    }
    std::string name = zone_of_path("/etc/localtime");
    return zone_named(name.empty() ? etc_timezone() : name, note);
}

IcalText ical_format(const std::vector<DayPage>& pages, const IcalOptions& options) {
    IcalText out;
    icaltimetype stamp =
        icaltime_from_timet_with_zone(options.stamp, 0, icaltimezone_get_utc_timezone());
    icalcomponent* cal = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(cal, icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal,
                               icalproperty_new_prodid("-//ORVA//ORVA Desk " ORVA_VERSION "//EN"));
    bool timed = false;
    int first_year = 9999, last_year = 0;
    std::vector<icalcomponent*> items;
    for (const DayPage& page : pages) {
        for (const DayEvent& e : day_events(page, &out.warnings)) {
            timed = timed || e.start.has_value();
            if (e.start) {
                first_year = std::min(first_year, e.date.year);
                last_year = std::max(last_year, e.date.year);
            }
            items.push_back(event_component(e, options, stamp));
        }
        if (std::optional<DayTodo> todo = day_todo(page, &out.warnings))
            add_todos(*todo, options, stamp, &items);
    }
    if (timed && options.zone.kind == IcalZone::Kind::Named)
        if (icalcomponent* zone = vtimezone(options.zone, first_year, last_year))
            icalcomponent_add_component(cal, zone);
    for (icalcomponent* c : items)
        icalcomponent_add_component(cal, c);
    char* text = icalcomponent_as_ical_string_r(cal);
    out.text = text ? text : "";
    std::free(text);
    icalcomponent_free(cal);
    return out;
}

std::string ical_wall_time(const std::string& calendar, const std::string& tzid, bool utc,
                           const DayDate& date, int minutes) {
    icaltimetype wall = time_of(date, minutes);
    std::tm tm{};
    tm.tm_year = date.year - 1900;
    tm.tm_mon = date.month - 1;
    tm.tm_mday = date.day;
    tm.tm_hour = minutes / 60;
    tm.tm_min = minutes % 60;
    tm.tm_isdst = -1;
    std::time_t moment = std::mktime(&tm);
    icalerror_set_errors_are_fatal(0);
    QuietStderr quiet;
    icalcomponent* cal = tzid.empty() ? nullptr : icalparser_parse_string(calendar.c_str());
    if (utc) {
        wall = icaltime_from_timet_with_zone(moment, 0, icaltimezone_get_utc_timezone());
    } else if (icaltimezone* zone = cal ? zone_of(cal, tzid.c_str()) : nullptr) {
        wall = icaltime_from_timet_with_zone(moment, 0, zone);
        wall.zone = nullptr; // the wall time alone: the zone is the calendar's, freed below
    }
    if (cal)
        icalcomponent_free(cal);
    char* text = icaltime_as_ical_string_r(wall);
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

IcalItems ical_read(const std::string& text, const IcalReadOptions& options) {
    IcalItems out;
    if (std::string encoding = text_unreadable_encoding(text); !encoding.empty()) {
        out.error = "it is in " + encoding + ", which is not read here; save it as UTF-8";
        return out;
    }
    Outline outline = outline_of(text);
    std::string whole;
    if (!outline.open.empty() && outline.whole > 0) {
        out.error = cut_short(outline, text, options, &whole, &out);
        if (!out.error.empty())
            return out;
    }
    icalerror_set_errors_are_fatal(0);
    QuietStderr quiet;
    icalcomponent* root = icalparser_parse_string(folded(whole.empty() ? text : whole).c_str());
    if (!root) {
        out.error = outline.open.empty()
                        ? "no iCalendar data in it"
                        : "it is cut short: it ends inside the " + outline.open +
                              " begun at line " + std::to_string(outline.open_line);
        return out;
    }
    Reader reader{nullptr, options, &out, std::move(outline), {}, {}, 0, 0};
    int calendars = 0;
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) {
        read_calendar(&reader, root);
        calendars = 1;
    } else {
        for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT);
             c; c = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT), ++calendars)
            read_calendar(&reader, c);
    }
    icalcomponent_free(root);
    if (calendars == 0)
        out.error = "it holds no VCALENDAR";
    return out;
}

} // namespace exchange
