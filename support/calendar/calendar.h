// Date arithmetic and the month calendar: leap years, weekdays, week numbers, the layout of a
// month into CALTREE's day cells, stepping months and years, and the date box. They are the
// office's (ofc_), below the window helpers, which mark today before the office window is drawn.
#pragma once

#include <cstdint>

struct CAL_STATE {
    int16_t today_year, today_month, today_day; // month 0..11
    int16_t shown_year, shown_month;
    int16_t step_unit; // 1 the arrows step months, else years
    int16_t day0_cell, end_cell;
    int16_t days_in_month[12];
    int16_t lead[12];
};

extern CAL_STATE ofc_cal;
// ofc_cal as the program is loaded: no date, the month lengths of a common year.
void ofc_reset_calendar();
extern const char* const MONTH_NAMES[12];
extern const char* const WEEKDAY_NAMES[7];

// 1 for a Gregorian leap year, else 0.
int16_t ofc_is_leap(int16_t year);
// Sets days_in_month[1] to 28 or 29 and the weekday on which year begins, for the next layout.
void ofc_prepare_year(int16_t year);
// Lays shown_month of year (always shown_year) into CALTREE: month name, year, week numbers and
// the 42 cells, all set normal; sets lead[0..shown_month], day0_cell and end_cell. Draws nothing.
void ofc_layout_month(int16_t year);
// Step shown_month and shown_year; years stay within 1583..9999 while the month still wraps.
// The callers lay the month out afterwards.
void ofc_month_back();
void ofc_month_forward();
void ofc_year_back();
void ofc_year_forward();
// Writes the date box: day and month with a leading blank, the year's last two digits.
void ofc_show_date(int16_t day, int16_t month, int16_t year); // month 1..12
// Sets today's cell SELECTED (without drawing) while the shown month is today's.
void ofc_mark_today();
