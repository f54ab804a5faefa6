// Each appointment's alarm is a trigger relative to the appointment's start (a reminder's
// relative to the start of its day), so no time zone is needed. Given alarms carry
// X-ORVA-GIVEN:TRUE; UIDs are made from the date and the row, so a second export of the same
// pages names the same components.
#include "exchange/ical.h"

#include "exchange/card_text.h"

#include <cstdlib>
#include <libical/ical.h>

namespace exchange {
namespace {

icaltimetype date_of(const DayDate& d) {
    // The null date is marked as a date, so the property made from it is written without a time of
    // day.
    icaltimetype t = icaltime_null_date();
    t.year = d.year;
    t.month = d.month;
    t.day = d.day;
    return t;
}

// Takes minutes since midnight: 545 gives 9:05. Nothing is carried into the next day, so minutes
// must lie within 0 to 1439.
icaltimetype time_of(const DayDate& d, int minutes) {
    icaltimetype t = icaltime_null_time();
    t.year = d.year;
    t.month = d.month;
    t.day = d.day;
    t.hour = minutes / 60;
    t.minute = minutes % 60;
    return t;
}

void add_uid_and_stamp(icalcomponent* c, const std::string& uid, icaltimetype stamp) {
    icalcomponent_add_property(c, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(c, icalproperty_new_dtstamp(stamp));
}

icalcomponent* alarm(int offset_minutes, const std::string& description, bool given) {
    icalcomponent* a = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(a, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(a, icalproperty_new_description(description.c_str()));
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_from_int(offset_minutes * 60);
    icalcomponent_add_property(a, icalproperty_new_trigger(trigger));
    if (given) {
        icalproperty* p = icalproperty_new_x("TRUE");
        icalproperty_set_x_name(p, "X-ORVA-GIVEN");
        icalcomponent_add_property(a, p);
    }
    return a;
}

std::string where(const DayDate& d, const std::string& what) {
    return day_date_text(d) + " " + what;
}

void add_row(icalcomponent* cal, const DayPage& page, int r, icaltimetype stamp, IcalText* out) {
    const PageRow& row = page.rows[r];
    if (row.text.empty() && row.alarm.text.empty())
        return;
    std::string row_name = "row " + std::to_string(r + 1);
    icalcomponent* ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", page.date.year, page.date.month,
                  page.date.day);
    add_uid_and_stamp(ev, std::string("orva-") + date + "-row" + std::to_string(r + 1) + "@orva",
                      stamp);
    int start = 0;
    if (row.time.valid) {
        start = row.time.minutes();
        icalcomponent_add_property(ev, icalproperty_new_dtstart(time_of(page.date, start)));
    } else {
        icalcomponent_add_property(ev, icalproperty_new_dtstart(date_of(page.date)));
        out->warnings.push_back(where(page.date, row_name) + ": the time '" +
                                card_text_to_utf8(row.time.text) +
                                "' is no time of day; the appointment is for the whole day");
    }
    std::string summary = card_text_to_utf8(row.text);
    icalcomponent_add_property(ev, icalproperty_new_summary(summary.c_str()));
    if (row.alarm.valid)
        icalcomponent_add_component(ev,
                                    alarm(row.alarm.minutes() - start, summary, row.alarm_given));
    else if (!row.alarm.text.empty())
        out->warnings.push_back(where(page.date, row_name) + ": the alarm time '" +
                                card_text_to_utf8(row.alarm.text) +
                                "' is no time of day; left out");
    icalcomponent_add_component(cal, ev);
}

void add_work_list(icalcomponent* cal, const DayPage& page, icaltimetype stamp, IcalText* out) {
    size_t used = page.work.size();
    while (used > 0 && page.work[used - 1].empty())
        --used;
    bool reminders = false;
    for (const PageReminder& m : page.reminders)
        reminders = reminders || !m.time.text.empty();
    if (used == 0 && !reminders)
        return;
    icalcomponent* todo = icalcomponent_new(ICAL_VTODO_COMPONENT);
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", page.date.year, page.date.month,
                  page.date.day);
    add_uid_and_stamp(todo, std::string("orva-") + date + "-worklist@orva", stamp);
    icalcomponent_add_property(todo, icalproperty_new_dtstart(date_of(page.date)));
    icalcomponent_add_property(todo, icalproperty_new_summary("Work list"));
    std::string lines;
    for (size_t w = 0; w < used; ++w)
        lines += (w ? "\n" : "") + card_text_to_utf8(page.work[w]);
    icalcomponent_add_property(todo, icalproperty_new_description(lines.c_str()));
    for (size_t m = 0; m < page.reminders.size(); ++m) {
        const PageReminder& rem = page.reminders[m];
        if (rem.time.valid)
            icalcomponent_add_component(todo, alarm(rem.time.minutes(), "Work list", rem.given));
        else if (!rem.time.text.empty())
            out->warnings.push_back(where(page.date, "reminder " + std::to_string(m + 1)) +
                                    ": the time '" + card_text_to_utf8(rem.time.text) +
                                    "' is no time of day; left out");
    }
    icalcomponent_add_component(cal, todo);
}

} // namespace

IcalText ical_format(const std::vector<DayPage>& pages, std::time_t stamp) {
    IcalText out;
    icaltimetype utc_stamp =
        icaltime_from_timet_with_zone(stamp, 0, icaltimezone_get_utc_timezone());
    icalcomponent* cal = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(cal, icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal,
                               icalproperty_new_prodid("-//ORVA//ORVA Desk " ORVA_VERSION "//EN"));
    for (const DayPage& page : pages) {
        for (int r = 0; r < static_cast<int>(page.rows.size()); ++r)
            add_row(cal, page, r, utc_stamp, &out);
        add_work_list(cal, page, utc_stamp, &out);
    }
    char* text = icalcomponent_as_ical_string_r(cal);
    out.text = text ? text : "";
    std::free(text);
    icalcomponent_free(cal);
    return out;
}

} // namespace exchange
