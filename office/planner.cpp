// The office window's clicks and the day planner. The planner edits one day page in OFFICETREE
// at a time; the page's day file stays as it was until the page is left, and is replaced then
// only when a text of the page changed and the page could be read. Outside the planner
// OFFICETREE holds today's page.
#include "office/planner.h"

#include "gem/aes.h"
#include "office/clock.h"
#include "office/dayfile.h"
#include "office/entry.h"
#include "support/calendar/calendar.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"
#include "windows/windows.h"

static constexpr int16_t FIND_DEPTH = 10;
static constexpr int16_t FIRST_EDIT = OFC_TEXT_FIRST; // editing starts at the first appointment

static void redraw_area(GRECT area) {
    if (acc_office_win.handle != 0)
        acc_redraw(acc_office_win.handle, CALTREE, ROOT, area);
}

void ofc_set_boxchar(OBJECT* tree, int16_t object, int16_t character, int16_t colour) {
    // Character in bits 24..31, text colour in bits 8..11; thickness and other colours stay.
    uint32_t spec = ob_packed(tree[object]) & 0x00FFF0FFu;
    spec |= static_cast<uint32_t>(character & 0xFF) << 24;
    spec |= static_cast<uint32_t>(colour & 0x0F) << 8;
    tree[object].ob_spec = spec;
    int16_t x, y;
    objc_offset(tree, object, &x, &y);
    redraw_area({x, y, tree[object].ob_width, tree[object].ob_height});
}

static int16_t is_field(int16_t object) {
    return object == CAL_HOURS || object == CAL_MINUTES || object == CAL_DAY ||
           object == CAL_DATE_MONTH || object == CAL_DATE_YEAR;
}

// Blank cells, labels, week numbers and the separators take no clicks.
static int16_t is_live(int16_t object) {
    if (object > ofc_cal.day0_cell && object < ofc_cal.end_cell)
        return 1;
    return object == CAL_MONTH || object == CAL_YEAR || object == CAL_BACK ||
           object == CAL_FORWARD || object == CAL_CLOCK_SWITCH || object == CAL_ALARM_SWITCH ||
           is_field(object);
}

// The live object pressed and released inside, or 0.
static int16_t clicked_object(int16_t mx, int16_t my) {
    int16_t object = objc_find(CALTREE, ROOT, FIND_DEPTH, mx, my);
    if (object < 0 || !is_live(object))
        return 0;
    if (!graf_watchbox(CALTREE, object, SELECTED, NORMAL))
        return 0;
    obj_normal(CALTREE, object, 1);
    return object;
}

static void choose_step_unit(int16_t chosen, int16_t other, int16_t unit) {
    obj_check(CALTREE, chosen, 1);
    obj_normal(CALTREE, other, 1);
    ofc_cal.step_unit = unit;
}

static void step_calendar(int16_t forward) {
    if (ofc_cal.step_unit == 1)
        forward ? ofc_month_forward() : ofc_month_back();
    else
        forward ? ofc_year_forward() : ofc_year_back();
    ofc_layout_month(ofc_cal.shown_year);
    redraw_area(acc_office_win.work);
}

// The field shows SELECTED while it waits for its two digits.
static void select_field(int16_t field) {
    if (ofc_entry.entry_field != 0)
        obj_normal(CALTREE, ofc_entry.entry_field, 1);
    obj_select(CALTREE, field, 1);
    ofc_entry.entry_field = field;
    ofc_entry.entry_value = 0;
    ofc_entry.entry_count = 0;
}

static void switch_clock() {
    if (ofc_clock.alarm_setting == 1) {
        ofc_leave_alarm_setting();
        return;
    }
    ofc_clock.alarm_setting = 1;
    ofc_set_boxchar(CALTREE, CAL_CLOCK_SWITCH, 10, 2);
}

// Switched on, the call counts from now: a time already past today comes tomorrow.
static void switch_alarm() {
    int16_t on = ofc_alarm.alarm_on = static_cast<uint16_t>(1 - ofc_alarm.alarm_on);
    ofc_set_boxchar(CALTREE, CAL_ALARM_SWITCH, 11 + 3 * on, 1 + on);
    if (on)
        ofc_arm_alarm_call();
    ofc_save_alarm();
}

void ofc_click(int16_t mx, int16_t my) {
    int16_t object = clicked_object(mx, my);
    if (object == 0)
        return;
    if (object == CAL_MONTH)
        choose_step_unit(CAL_MONTH, CAL_YEAR, 1);
    else if (object == CAL_YEAR)
        choose_step_unit(CAL_YEAR, CAL_MONTH, 2);
    else if (object == CAL_BACK || object == CAL_FORWARD)
        step_calendar(object == CAL_FORWARD);
    else if (is_field(object))
        select_field(object);
    else if (object == CAL_CLOCK_SWITCH)
        switch_clock();
    else if (object == CAL_ALARM_SWITCH)
        switch_alarm();
    else
        ofc_planner(object);
}

// The heading of the page: weekday, day, month name and year, at most 29 characters.
static void set_heading(int16_t cell, int16_t day) {
    char heading[31];
    char number[5];
    str_copy(heading, WEEKDAY_NAMES[(cell - CAL_CELL_FIRST) % 7]);
    int_to_text(number, day, 2, 1);
    str_append(heading, number);
    str_append(heading, ".");
    str_append(heading, MONTH_NAMES[ofc_cal.shown_month]);
    str_append(heading, " ");
    int_to_text(number, ofc_cal.shown_year, 4, 0);
    str_append(heading, number);
    obj_set_text(OFFICETREE, OFC_HEADING, heading);
}

// The day the exit object leads to, stepping the shown month across its ends; 0 to leave.
static int16_t next_day(int16_t exit, int16_t day) {
    if (exit == OFC_NEXT_DAY) {
        if (++day > ofc_cal.days_in_month[ofc_cal.shown_month]) {
            ofc_month_forward();
            day = 1;
        }
    } else if (exit == OFC_PREV_DAY) {
        if (--day == 0) {
            ofc_month_back();
            day = ofc_cal.days_in_month[ofc_cal.shown_month];
        }
    } else {
        return 0;
    }
    ofc_layout_month(ofc_cal.shown_year);
    return day;
}

// Shows one page until an exit object is chosen, then stores the page if it changed.
static int16_t edit_page(int16_t cell, GRECT area) {
    int16_t day = cell - CAL_CELL_FIRST - ofc_cal.lead[ofc_cal.shown_month];
    ofc_page_transfer(ofc_cal.shown_year, ofc_cal.shown_month, day, 1);
    ofc_page_snapshot();
    set_heading(cell, day);
    objc_draw(OFFICETREE, ROOT, FIND_DEPTH, area.g_x, area.g_y, area.g_w, area.g_h);
    int16_t exit = form_do(OFFICETREE, FIRST_EDIT) & FORM_EXIT_OBJECT;
    obj_normal(OFFICETREE, exit, 1);
    if (ofc_page_changed()) {
        ofc_page_rearm_changed();
        ofc_page_store(ofc_cal.shown_year, ofc_cal.shown_month, day);
    }
    return next_day(exit, day);
}

void ofc_planner(int16_t cell) {
    int16_t year = ofc_cal.shown_year, month = ofc_cal.shown_month;
    GRECT area = acc_place_dialog(OFFICETREE);
    form_dial(FMD_START, 0, 0, 0, 0, area.g_x, area.g_y, area.g_w, area.g_h);
    for (int16_t day = edit_page(cell, area); day != 0; day = edit_page(cell, area))
        cell = CAL_CELL_FIRST + ofc_cal.lead[ofc_cal.shown_month] + day;
    ofc_page_transfer(ofc_cal.today_year, ofc_cal.today_month, ofc_cal.today_day, 1);
    ofc_rebuild_slots();
    form_dial(FMD_FINISH, 0, 0, 0, 0, area.g_x, area.g_y, area.g_w, area.g_h);
    // The window shows the month of the last day visited, also outside the dialog's area.
    if (year != ofc_cal.shown_year || month != ofc_cal.shown_month)
        redraw_area(acc_office_win.work);
}

void ofc_reset() {
    ofc_reset_calendar();
    ofc_reset_clock();
    ofc_reset_dayfile();
    ofc_reset_entry();
}
