// Date arithmetic and the month calendar in CALTREE. lead[] and days_in_month[1] always
// describe the year of the last layout; day d of the shown month sits in cell
// 12 + lead[shown_month] + d, whose row ((cell - 12) mod 7) is its weekday.
#include "support/calendar/calendar.h"

#include "support/objtext/objtext.h"
#include "support/trees/trees.h"

// clang-format off
CAL_STATE ofc_cal;
// clang-format on

// The blanks belong to the names: they are shown and written into page headings as they stand.
const char* const MONTH_NAMES[12] = {"Jan   ",    "Febuary", "Mar ",     "April",
                                     "May",       "June",    "July",     "August",
                                     "September", "October", "November", "December"};

// Monday first, as the calendar's rows.
const char* const WEEKDAY_NAMES[7] = {"Monday, ",  "Tuesday,  ", "Wednesday,", "Thursday,   ",
                                      "Friday,  ", "Saturday,",  "Sunday,  "};

static constexpr int16_t FIRST_YEAR = 1583; // the first full year of the Gregorian calendar
static constexpr int16_t LAST_YEAR = 9999;

// Weekday of 31 December of the year before the year last prepared, Monday 0 .. Sunday 6.
static int16_t year_base;

int16_t ofc_is_leap(int16_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

void ofc_prepare_year(int16_t year) {
    // Days before 1 January of year, counted from 1 January of year 1, a Monday.
    int32_t y = year - 1;
    int32_t n = 365 * y + y / 4 - y / 100 + y / 400;
    ofc_cal.days_in_month[1] = ofc_is_leap(year) ? 29 : 28;
    year_base = static_cast<int16_t>((n + 6) % 7);
}

// Fills lead[0..month] and returns the days of the year before the month.
static int16_t fill_leads(int16_t month) {
    int16_t days_before = 0;
    ofc_cal.lead[0] = year_base;
    for (int32_t j = 1; j <= month; j++) {
        ofc_cal.lead[j] = (ofc_cal.lead[j - 1] + ofc_cal.days_in_month[j - 1]) % 7;
        days_before += ofc_cal.days_in_month[j - 1];
    }
    return days_before;
}

// Week 1 holds 1 January; the count runs on through the year's end (53, 54 in December).
static void set_week_numbers(int16_t days_before, int16_t lead) {
    int16_t first_week = (days_before + 12 - lead) / 7;
    for (int16_t c = 0; c < 6; c++)
        obj_set_number(CALTREE, CAL_WEEK_FIRST + c, first_week + c, 2, 1);
}

static void set_day_cells(int16_t lead, int16_t days) {
    for (int16_t cell = CAL_CELL_FIRST; cell <= CAL_CELL_LAST; cell++) {
        int16_t k = cell - CAL_CELL_FIRST - lead;
        if (k >= 1 && k <= days)
            obj_set_number(CALTREE, cell, k, 2, 1);
        else
            obj_set_text(CALTREE, cell, "  ");
        obj_normal(CALTREE, cell, 0);
    }
}

void ofc_layout_month(int16_t year) {
    int16_t m = ofc_cal.shown_month;
    ofc_prepare_year(year);
    obj_set_number(CALTREE, CAL_YEAR, year, 4, 0);
    int16_t days_before = fill_leads(m);
    int16_t lead = ofc_cal.lead[m];
    ofc_cal.day0_cell = CAL_CELL_FIRST + lead;
    ofc_cal.end_cell = CAL_CELL_FIRST + lead + ofc_cal.days_in_month[m] + 1;
    obj_set_text(CALTREE, CAL_MONTH, MONTH_NAMES[m]);
    set_week_numbers(days_before, lead);
    set_day_cells(lead, ofc_cal.days_in_month[m]);
}

void ofc_month_back() {
    if (--ofc_cal.shown_month < 0) {
        ofc_cal.shown_month = 11;
        ofc_year_back();
    }
}

void ofc_month_forward() {
    if (++ofc_cal.shown_month > 11) {
        ofc_cal.shown_month = 0;
        ofc_year_forward();
    }
}

void ofc_year_back() {
    if (ofc_cal.shown_year > FIRST_YEAR)
        ofc_cal.shown_year--;
}

void ofc_year_forward() {
    if (ofc_cal.shown_year < LAST_YEAR)
        ofc_cal.shown_year++;
}

void ofc_show_date(int16_t day, int16_t month, int16_t year) {
    obj_set_number(CALTREE, CAL_DAY, day, 2, 1);
    obj_set_number(CALTREE, CAL_DATE_MONTH, month, 2, 1);
    obj_set_number(CALTREE, CAL_DATE_YEAR, year, 2, 0);
}

void ofc_mark_today() {
    if (ofc_cal.shown_year != ofc_cal.today_year || ofc_cal.shown_month != ofc_cal.today_month)
        return;
    obj_select(CALTREE, CAL_CELL_FIRST + ofc_cal.lead[ofc_cal.today_month] + ofc_cal.today_day, 0);
}

void ofc_reset_calendar() {
    static constexpr int16_t MONTH_DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    ofc_cal = CAL_STATE{};
    for (int16_t m = 0; m < 12; ++m)
        ofc_cal.days_in_month[m] = MONTH_DAYS[m];
    year_base = 0;
}
