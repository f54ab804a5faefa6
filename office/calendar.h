// Date arithmetic and the month calendar: leap years, weekdays, week numbers, the layout of a
// month into CALTREE's day cells, stepping months and years, and the date box.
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
extern const char* const MONTH_NAMES[12];
extern const char* const WEEKDAY_NAMES[7];

int16_t ofc_is_leap(int16_t year);
void ofc_prepare_year(int16_t year);
void ofc_layout_month(int16_t year);
void ofc_month_back();
void ofc_month_forward();
void ofc_year_back();
void ofc_year_forward();
void ofc_show_date(int16_t day, int16_t month, int16_t year); // month 1..12
void ofc_mark_today();
