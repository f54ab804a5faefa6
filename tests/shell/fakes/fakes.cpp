// The stand-ins for DOS, the card file and the office of fakes.h.

#include "fakes.h"

#include "cardfile/commands.h"
#include "cardfile/display.h"
#include "cardfile/edit.h"
#include "cardfile/storage.h"
#include "office/clock.h"
#include "office/dayfile.h"
#include "office/entry.h"
#include "office/planner.h"
#include "shell/prepare.h"
#include "shell/start.h"
#include "support/calendar/calendar.h"
#include "support/dos/dos.h"
#include "support/trees/trees.h"

#include <cstdio>
#include <cstring>

namespace fake {

Modules modules;

void reset_all() {
    reset();
    modules = Modules{};
    acc_reset();
}

void prepare_trees(int16_t planes) {
    acc_reset_trees();
    acc_planes = planes;
    acc_prepare_trees();
}

} // namespace fake

using fake::note;

// ---- DOS

int16_t sys_error;

int16_t sys_get_drive() {
    note("sys_get_drive");
    return fake::modules.drive;
}

// No file is touched and the answer is 2 whatever the name, so the log line is the one trace of a
// deletion.
int16_t sys_delete(const char* name) {
    fake::note_line(std::string("sys_delete ") + name);
    return 2;
}

void sys_get_date(int16_t* year, int16_t* month, int16_t* day) {
    note("sys_get_date");
    *year = fake::modules.year;
    *month = fake::modules.month;
    *day = fake::modules.day;
}

// ---- The card file

char card_default_path[CARD_PATH_SIZE];
char card_path[CARD_PATH_SIZE];
int16_t card_count;
int16_t card_pos;
int16_t card_nf_hide;
int16_t card_nf_shown;

// The card file's records as the program is loaded.
void card_reset() {
    card_pos = 0;
    card_count = 0;
    card_nf_hide = 0;
    card_nf_shown = 0;
    std::strcpy(card_default_path, "A:\\PLANOX\\CARDFILE\\STANDARD.DTA");
    std::strcpy(card_path, "");
}

// The paths on a drive, as the card file puts them.
void card_use_drive(int16_t drive) {
    card_default_path[0] = char('A' + drive);
    std::strcpy(card_path, card_default_path);
}

int16_t card_open_set(int16_t ask) {
    note("card_open_set", {ask});
    return fake::modules.card_open_result;
}
void card_close_set() {
    note("card_close_set");
}
void card_set_window_title() {
    note("card_set_window_title");
}
// With no arguments to log, the line holds the position and the hide flag as the shell left them,
// as in "card_display 10 1".
void card_display() {
    note("card_display", {card_pos, card_nf_hide});
}
void card_key(int16_t key) {
    note("card_key", {key});
}
void card_click(int16_t x, int16_t y) {
    note("card_click", {x, y});
}
void card_menu() {
    note("card_menu", {card_nf_hide});
}
void card_edit_end() {
    note("card_edit_end");
}
void card_edit_hide() {
    note("card_edit_hide");
}
void card_edit_show() {
    note("card_edit_show");
}

// ---- The office

CAL_STATE ofc_cal;
char office_path[27];

// The office's records as the program is loaded.
void ofc_reset() {
    ofc_cal = CAL_STATE{};
    std::strcpy(office_path, "A:\\PLANOX\\TIMFILE\\00150186");
}

void ofc_use_drive(int16_t drive) {
    office_path[0] = char('A' + drive);
}

void ofc_remove_day_file() {
    fake::note_line(std::string("ofc_remove_day_file ") + office_path);
}

int32_t ofc_timer_interval() {
    return fake::modules.timer_ms;
}
void ofc_tick() {
    note("ofc_tick");
}
void ofc_leave_alarm_setting() {
    note("ofc_leave_alarm_setting");
}
void ofc_reload_today() {
    note("ofc_reload_today");
}
void ofc_key(OBJECT* tree, int16_t key) {
    note("ofc_key", {tree == CALTREE, key});
}
void ofc_click(int16_t x, int16_t y) {
    note("ofc_click", {x, y});
}
void ofc_layout_month(int16_t year) {
    note("ofc_layout_month", {year, ofc_cal.shown_month});
}
void ofc_mark_today() {
    note("ofc_mark_today");
}

void ofc_go_today() {
    note("ofc_go_today");
    // The answers count months from 1 and ofc_cal counts them from 0, so September is 9 there and
    // 8 here.
    ofc_cal.today_year = fake::modules.year;
    ofc_cal.today_month = int16_t(fake::modules.month - 1);
    ofc_cal.today_day = fake::modules.day;
}

// The file name as the office makes it: "00", day, month 1..12, the year's last two digits.
void ofc_day_path(int16_t year, int16_t month, int16_t day) {
    note("ofc_day_path", {year, month, day});
    // The folder part "A:\PLANOX\TIMFILE\" is 18 characters long, so only the name after it is
    // rewritten. Eight digits and the closing zero fill the 27 bytes exactly, and % 100 keeps each
    // number to two digits. Year 1986, month 8, day 1 gives "00010986".
    std::snprintf(office_path + 18, 9, "00%02u%02u%02u", unsigned(day) % 100,
                  unsigned(month + 1) % 100, unsigned(year) % 100);
}
