// Two-digit entries into the calendar's clock and date fields. An entry starts with a click on a
// field (entry_count 0), waits for its first digit, and acts on the second; then it is over until
// the next click.
#include "office/entry.h"

#include "office/clock.h"
#include "support/calendar/calendar.h"
#include "support/dos/dos.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"
#include "windows/windows.h"

ENTRY_STATE ofc_entry;

// Two-digit years: 85..99 are 1985..1999, 00..84 are 2000..2084.
static constexpr int16_t CENTURY_PIVOT = 85;

static int16_t set_hour(int16_t v) {
    if (v >= 24)
        return 0;
    if (ofc_clock.alarm_setting == 1)
        ofc_set_alarm_hour(v);
    else
        sys_set_time(SYS_HOUR, v);
    return 1;
}

static int16_t set_minute(int16_t v) {
    if (v >= 60)
        return 0;
    if (ofc_clock.alarm_setting == 1)
        ofc_set_alarm_minute(v);
    else
        sys_set_time(SYS_MINUTE, v);
    return 1;
}

// 0 when the value is out of range for the field. A change DOS refuses (31 February, day 00,
// a year it cannot hold) still counts as accepted: no beep, and the date stays.
static int16_t set_field(int16_t field, int16_t v) {
    switch (field) {
    case CAL_HOURS:
        return set_hour(v);
    case CAL_MINUTES:
        return set_minute(v);
    case CAL_DAY:
        // The bound is today's month in the table of the year last laid out.
        if (v > ofc_cal.days_in_month[ofc_cal.today_month])
            return 0;
        sys_set_date(SYS_DAY, v);
        return 1;
    case CAL_DATE_MONTH:
        if (v < 1 || v > 12)
            return 0;
        sys_set_date(SYS_MONTH, v);
        return 1;
    case CAL_DATE_YEAR:
        sys_set_date(SYS_YEAR, v < CENTURY_PIVOT ? 2000 + v : 1900 + v);
        return 1;
    }
    return 1;
}

void ofc_key(OBJECT* tree, int16_t key) {
    char c = static_cast<char>(key & 0xFF);
    if (ofc_entry.entry_count >= 2 || c < '0' || c > '9')
        return;
    ofc_entry.entry_value = ofc_entry.entry_value * 10 + (c - '0');
    if (ofc_entry.entry_count == 0) {
        ofc_entry.entry_count = 1;
        return;
    }
    if (!set_field(ofc_entry.entry_field, ofc_entry.entry_value))
        sys_beep();
    obj_normal(tree, ofc_entry.entry_field, 0);
    ofc_go_today();
    if (acc_office_win.handle != 0)
        acc_redraw(acc_office_win.handle, tree, ROOT, acc_office_win.work);
    ofc_entry.entry_count = 2;
}

void ofc_reset_entry() {
    ofc_entry = ENTRY_STATE{0, 2, 0};
}
