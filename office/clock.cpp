// The clock in CALTREE, the change of day, and the calls: appointment alarms and work-list
// reminders from today's page (14 slots, each going off once after it was armed) and the daily
// alarm call. A time is hour << 8 | minute, compared unsigned, so OFC_NO_TIME never comes due.
#include "office/clock.h"

#include "gem/aes.h"
#include "office/dayfile.h"
#include "office/planner.h"
#include "support/calendar/calendar.h"
#include "support/dos/dos.h"
#include "support/objtext/objtext.h"
#include "support/tones/tones.h"
#include "support/trees/trees.h"
#include "windows/windows.h"

CLOCK_STATE ofc_clock;

static constexpr int16_t SLOT_COUNT = 14;
static constexpr int16_t APPOINTMENT_SLOTS = 11; // slots 0..10: rows 1..11; 11..13: reminders
static constexpr int16_t ALARM_CALL = 99;
static constexpr uint8_t ALARM_WENT_OFF = 65;

static const char REMINDER_ALERT[] =
    "[2][ ORVA Diary          : | You wanted to be reminded about  "
    "| your worklist   !!! ][ Cancel  | Examine ]";
static constexpr int16_t EXAMINE = 2;

int32_t ofc_timer_interval() {
    int16_t hour, minute, second, hundredths;
    sys_get_time(&hour, &minute, &second, &hundredths);
    return (61 - second) * 1000L;
}

static uint16_t time_now() {
    int16_t hour, minute, second, hundredths;
    sys_get_time(&hour, &minute, &second, &hundredths);
    return static_cast<uint16_t>(hour << 8 | minute);
}

static int16_t slot_object(int16_t slot) {
    return slot < APPOINTMENT_SLOTS ? OFC_ALARM_FIRST + slot
                                    : OFC_REMIND_FIRST + slot - APPOINTMENT_SLOTS;
}

// Reads a time field as its template shows it: hour from the first two characters, minute from
// the next two, positions past the text counting as nothing. Hours past 23 and minutes past 59
// are no time at all.
static uint16_t field_time(int16_t object) {
    const char* text = obj_text_ptr(OFFICETREE, object);
    if (text[0] == '\0')
        return OFC_NO_TIME;
    char digits[4] = {0, 0, 0, 0};
    for (int16_t i = 0; i < 4 && text[i] != '\0'; i++)
        digits[i] = text[i];
    int16_t hour = text_to_int(digits, 2);
    int16_t minute = text_to_int(digits + 2, 2);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return OFC_NO_TIME;
    return static_cast<uint16_t>(hour << 8 | minute);
}

void ofc_rebuild_slots() {
    for (int16_t s = 0; s < SLOT_COUNT; s++) {
        uint16_t value = field_time(slot_object(s));
        if (value != ofc_clock.slot_time[s])
            ofc_clock.slot_went_off[s] = 0;
        ofc_clock.slot_time[s] = value;
    }
}

uint16_t ofc_slot_time(int16_t slot) {
    return ofc_clock.slot_time[slot];
}

static void redraw_office(GRECT area) {
    if (acc_office_win.handle != 0)
        acc_redraw(acc_office_win.handle, CALTREE, ROOT, area);
}

// The clock box grown by a pixel on each side, to cover its outer border.
static void redraw_clock() {
    int16_t x, y;
    objc_offset(CALTREE, CAL_CLOCK, &x, &y);
    const OBJECT& clock = CALTREE[CAL_CLOCK];
    redraw_office({static_cast<int16_t>(x - 1), static_cast<int16_t>(y - 1),
                   static_cast<int16_t>(clock.ob_width + 2),
                   static_cast<int16_t>(clock.ob_height + 2)});
}

static void show_clock() {
    uint16_t t = ofc_clock.alarm_setting == 1 ? ofc_alarm.alarm_time : time_now();
    obj_set_number(CALTREE, CAL_HOURS, t >> 8, 2, 1);
    obj_set_number(CALTREE, CAL_MINUTES, t & 0xFF, 2, 0);
    if (t != static_cast<uint16_t>(ofc_clock.last_clock))
        redraw_clock();
    ofc_clock.last_clock = static_cast<int16_t>(t);
}

void ofc_reload_today() {
    ofc_go_today();
    redraw_office(acc_office_win.work);
}

static void follow_day_change() {
    int16_t year, month, day;
    sys_get_date(&year, &month, &day);
    if (day == ofc_cal.today_day)
        return;
    ofc_reload_today();
}

// "Examine" opens the planner on today, bringing the calendar back to today's month first
// (the window shows it beside the dialog too).
static void examine_today() {
    if (ofc_cal.shown_year != ofc_cal.today_year || ofc_cal.shown_month != ofc_cal.today_month) {
        ofc_cal.shown_year = ofc_cal.today_year;
        ofc_cal.shown_month = ofc_cal.today_month;
        ofc_layout_month(ofc_cal.shown_year);
        redraw_office(acc_office_win.work);
    }
    ofc_planner(CAL_CELL_FIRST + ofc_cal.lead[ofc_cal.today_month] + ofc_cal.today_day);
}

// Another program may have changed today's day file while the alert waited (no window of
// ours was open then): the page is read again before it is stored, and the alarms that went
// off here or there stay marked; a slot whose time changed is armed again.
static void reread_today() {
    ofc_page_transfer(ofc_cal.today_year, ofc_cal.today_month, ofc_cal.today_day, 1);
    ofc_rebuild_slots();
    for (int16_t k = 0; k < SLOT_COUNT; k++) {
        if (ofc_clock.slot_went_off[k] == 0)
            ofc_clock.slot_went_off[k] = page_went_off[k];
        page_went_off[k] = ofc_clock.slot_went_off[k];
    }
}

// That the alarm went off goes into today's day file at once, so a restart does not call again.
static void go_off(int16_t s, uint16_t now) {
    ofc_play_tones(APPOINTMENT_TONES);
    if (s < APPOINTMENT_SLOTS)
        ofc_announce(s + 1, now);
    else if (form_alert(1, REMINDER_ALERT) == EXAMINE)
        examine_today();
    ofc_clock.slot_went_off[s] = ALARM_WENT_OFF;
    reread_today();
    ofc_page_store(ofc_cal.today_year, ofc_cal.today_month, ofc_cal.today_day);
}

// While the clock shows the alarm call's time, that time is being set and the call waits.
static void give_due_calls() {
    uint16_t now = time_now();
    for (int16_t s = 0; s < SLOT_COUNT; s++)
        if (ofc_clock.slot_went_off[s] == 0 && ofc_clock.slot_time[s] <= now)
            go_off(s, now);
    if (ofc_alarm.alarm_time <= now && ofc_alarm.went_off == 0 && ofc_alarm.alarm_on == 1 &&
        ofc_clock.alarm_setting == 0) {
        ofc_play_tones(ALARM_TONES);
        ofc_announce(ALARM_CALL, now);
        ofc_alarm.went_off = 1;
        ofc_save_alarm();
    }
}

void ofc_tick() {
    show_clock();
    follow_day_change();
    give_due_calls();
}

// The alarm call is armed again while its time is still ahead today, or when the record was
// last written on another day.
static void load_alarm_call(int16_t month, int16_t day) {
    if (!ofc_load_alarm())
        return;
    if (ofc_alarm.alarm_time > time_now() || ofc_alarm.saved_date != (month << 8 | day))
        ofc_alarm.went_off = 0;
}

void ofc_go_today() {
    int16_t year, month, day;
    sys_get_date(&year, &month, &day);
    ofc_cal.today_year = ofc_cal.shown_year = year;
    ofc_cal.today_month = ofc_cal.shown_month = month - 1;
    ofc_cal.today_day = day;
    ofc_show_date(day, month, year);
    ofc_layout_month(ofc_cal.shown_year);
    ofc_page_transfer(year, month - 1, day, 1);
    ofc_rebuild_slots();
    for (int16_t s = 0; s < SLOT_COUNT; s++)
        ofc_clock.slot_went_off[s] = page_went_off[s];
    load_alarm_call(month, day);
    int16_t on = ofc_alarm.alarm_on;
    ofc_set_boxchar(CALTREE, CAL_ALARM_SWITCH, 11 + 3 * on, 1 + on);
}

void ofc_arm_alarm_call() {
    ofc_alarm.went_off = ofc_alarm.alarm_time <= time_now() ? 1 : 0;
}

void ofc_set_alarm_hour(int16_t hour) {
    ofc_alarm.alarm_time = static_cast<uint16_t>(hour << 8 | (ofc_alarm.alarm_time & 0xFF));
    ofc_arm_alarm_call();
    ofc_save_alarm();
}

void ofc_set_alarm_minute(int16_t minute) {
    ofc_alarm.alarm_time = static_cast<uint16_t>((ofc_alarm.alarm_time & 0xFF00) | minute);
    ofc_arm_alarm_call();
    ofc_save_alarm();
}

void ofc_leave_alarm_setting() {
    if (ofc_clock.alarm_setting == 0)
        return;
    ofc_clock.alarm_setting = 0;
    ofc_set_boxchar(CALTREE, CAL_CLOCK_SWITCH, 9, 1);
    ofc_arm_alarm_call();
    ofc_save_alarm();
}

// The appointment time with a colon before its minutes: " 800" reads " 8:00". A time of fewer
// than two characters gets the colon behind it.
static void append_time(char* text, int16_t object) {
    char* end = text + str_len(text);
    obj_append_text(end, OFFICETREE, object);
    int16_t length = str_len(end);
    int16_t colon = length >= 2 ? length - 2 : length;
    for (int16_t i = length; i >= colon; i--)
        end[i + 1] = end[i];
    end[colon] = ':';
}

// The row's appointment text as one line of the alert: the alert string's own marks in it
// would end the line or the text, so "[", "]" and "|" show as "(", ")" and a box-drawing bar.
static void append_line(char* text, int16_t object) {
    char* end = text + str_len(text);
    obj_append_text(end, OFFICETREE, object);
    for (; *end != '\0'; end++) {
        if (*end == '[')
            *end = '(';
        else if (*end == ']')
            *end = ')';
        else if (*end == '|')
            *end = static_cast<char>(0xB3);
    }
}

void ofc_announce(int16_t row, uint16_t now) {
    char text[200];
    char number[3];
    str_copy(text, "[1][ ORVA Office:          | It is now    ");
    int_to_text(number, now >> 8, 2, 1);
    str_append(text, number);
    str_append(text, ":");
    int_to_text(number, now & 0xFF, 2, 0);
    str_append(text, number);
    str_append(text, "Hours| ");
    if (row == ALARM_CALL) {
        str_append(text, "You have an alarm call!     ");
    } else {
        str_append(text, "You have an appointment at");
        append_time(text, OFC_TIME_FIRST + row - 1);
        str_append(text, "Hours| | ");
        append_line(text, OFC_TEXT_FIRST + row - 1);
    }
    str_append(text, " ][ OK ]");
    form_alert(1, text);
}

void ofc_reset_clock() {
    ofc_clock = CLOCK_STATE{};
}
