// The calendar: leap years, month layouts with week numbers and cells, stepping at the bounds,
// the date box and today's mark.
#include "support/calendar/calendar.h"

#include "support/objtext/objtext.h"
#include "support/trees/trees.h"
#include "tests/kit/gem_fake.h"
#include "tests/office/office_trees.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string cal_text(int16_t obj) {
    return obj_text_ptr(CALTREE, obj);
}

void show(int16_t year, int16_t month) {
    ofc_cal.shown_year = year;
    ofc_cal.shown_month = month;
    ofc_layout_month(year);
}

class Calendar : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::reset();
        fake::reset_office_trees();
        ofc_reset_calendar();
    }
};

TEST_F(Calendar, NameTablesKeepTheirBlanks) {
    const char* const months[12] = {"Jan   ",    "Febuary", "Mar ",     "April",
                                    "May",       "June",    "July",     "August",
                                    "September", "October", "November", "December"};
    const char* const weekdays[7] = {"Monday, ",  "Tuesday,  ", "Wednesday,", "Thursday,   ",
                                     "Friday,  ", "Saturday,",  "Sunday,  "};
    for (int m = 0; m < 12; m++)
        EXPECT_STREQ(MONTH_NAMES[m], months[m]) << m;
    for (int d = 0; d < 7; d++)
        EXPECT_STREQ(WEEKDAY_NAMES[d], weekdays[d]) << d;
}

TEST_F(Calendar, LeapYears) {
    struct Case {
        int16_t year, leap, february;
    } cases[] = {{1900, 0, 28}, {2100, 0, 28}, {1988, 1, 29}, {2000, 1, 29},
                 {1986, 0, 28}, {1600, 1, 29}, {1583, 0, 28}, {9996, 1, 29}};
    for (auto c : cases) {
        EXPECT_EQ(ofc_is_leap(c.year), c.leap) << c.year;
        ofc_prepare_year(c.year);
        EXPECT_EQ(ofc_cal.days_in_month[1], c.february) << c.year;
    }
}

TEST_F(Calendar, MonthLayouts) {
    struct Case {
        int16_t year, month;
        int16_t lead, first_week, day0_cell, end_cell;
        const char* name;
    } cases[] = {
        {1986, 8, 6, 35, 18, 49, "September"}, // 1 September a Monday: column 0 blank
        {1986, 0, 1, 1, 13, 45, "Jan   "},     // a Wednesday
        {1990, 0, 6, 0, 18, 50, "Jan   "},     // a Monday: blank column 0 is week 0
        {1984, 11, 4, 49, 16, 48, "December"}, // weeks run on to 54
        {1988, 1, 6, 5, 18, 48, "Febuary"},    // a Monday, 29 days
    };
    for (auto c : cases) {
        show(c.year, c.month);
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month + 1));
        EXPECT_EQ(ofc_cal.lead[c.month], c.lead);
        EXPECT_EQ(ofc_cal.day0_cell, c.day0_cell);
        EXPECT_EQ(ofc_cal.end_cell, c.end_cell);
        EXPECT_EQ(cal_text(CAL_MONTH), c.name);
        EXPECT_EQ(cal_text(CAL_YEAR), std::to_string(c.year));
        for (int16_t col = 0; col < 6; col++) {
            int16_t week = c.first_week + col;
            std::string expected = (week < 10 ? " " : "") + std::to_string(week);
            EXPECT_EQ(cal_text(CAL_WEEK_FIRST + col), expected) << "column " << col;
        }
        // Day d in cell 12 + lead + d; every other cell two blanks.
        for (int16_t cell = CAL_CELL_FIRST; cell <= CAL_CELL_LAST; cell++) {
            int16_t day = cell - CAL_CELL_FIRST - c.lead;
            bool inside = cell > c.day0_cell && cell < c.end_cell;
            std::string expected = !inside ? "  " : (day < 10 ? " " : "") + std::to_string(day);
            EXPECT_EQ(cal_text(cell), expected) << "cell " << cell;
        }
    }
}

TEST_F(Calendar, KnownCellsOfKnownDays) {
    show(1986, 8);
    EXPECT_EQ(cal_text(19), " 1");
    EXPECT_EQ(cal_text(48), "30");
    EXPECT_EQ(cal_text(12), "  ");
    show(1990, 0);
    EXPECT_EQ(cal_text(19), " 1");
    EXPECT_EQ(cal_text(49), "31");
    show(1986, 0);
    EXPECT_EQ(cal_text(14), " 1");
    EXPECT_EQ((14 - CAL_CELL_FIRST) % 7, 2); // row Wednesday
}

TEST_F(Calendar, LayoutSetsEveryCellNormal) {
    CALTREE[20].ob_state = SELECTED;
    CALTREE[53].ob_state = SELECTED;
    show(1986, 8);
    for (int16_t cell = CAL_CELL_FIRST; cell <= CAL_CELL_LAST; cell++)
        EXPECT_EQ(CALTREE[cell].ob_state, NORMAL) << cell;
}

TEST_F(Calendar, SteppingKeepsYearsInRangeAndWrapsMonths) {
    struct Case {
        int16_t year, month;
        void (*step)();
        int16_t want_year, want_month;
    } cases[] = {
        {1583, 0, ofc_month_back, 1583, 11},    {9999, 11, ofc_month_forward, 9999, 0},
        {1986, 11, ofc_month_forward, 1987, 0}, {1987, 0, ofc_month_back, 1986, 11},
        {1583, 5, ofc_year_back, 1583, 5},      {9999, 5, ofc_year_forward, 9999, 5},
        {1584, 5, ofc_year_back, 1583, 5},      {9998, 5, ofc_year_forward, 9999, 5},
    };
    for (auto c : cases) {
        ofc_cal.shown_year = c.year;
        ofc_cal.shown_month = c.month;
        c.step();
        EXPECT_EQ(ofc_cal.shown_year, c.want_year) << c.year << "/" << c.month;
        EXPECT_EQ(ofc_cal.shown_month, c.want_month) << c.year << "/" << c.month;
    }
}

TEST_F(Calendar, DateBox) {
    ofc_show_date(5, 3, 2003);
    EXPECT_EQ(cal_text(CAL_DAY), " 5");
    EXPECT_EQ(cal_text(CAL_DATE_MONTH), " 3");
    EXPECT_EQ(cal_text(CAL_DATE_YEAR), "03");
    ofc_show_date(15, 1, 1986);
    EXPECT_EQ(cal_text(CAL_DAY), "15");
    EXPECT_EQ(cal_text(CAL_DATE_MONTH), " 1");
    EXPECT_EQ(cal_text(CAL_DATE_YEAR), "86");
}

TEST_F(Calendar, TodayIsMarkedOnlyInItsOwnMonth) {
    ofc_cal.today_year = 1986;
    ofc_cal.today_month = 8;
    ofc_cal.today_day = 15;
    show(1986, 8);
    ofc_mark_today();
    EXPECT_EQ(CALTREE[18 + 15].ob_state, SELECTED);
    show(1987, 8);
    ofc_mark_today();
    for (int16_t cell = CAL_CELL_FIRST; cell <= CAL_CELL_LAST; cell++)
        EXPECT_EQ(CALTREE[cell].ob_state, NORMAL) << cell;
}

} // namespace
