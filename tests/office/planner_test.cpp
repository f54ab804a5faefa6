// The office window's clicks and the day planner: live and dead objects, the switches, the
// arrows, walking from day to day, and what the planner leaves on disk.
#include "office/planner.h"

#include "office/clock.h"
#include "office/dayfile.h"
#include "office/entry.h"
#include "office_env.h"
#include "support/calendar/calendar.h"
#include "support/trees/trees.h"

namespace {

using env::cal_text;
using env::office_text;
using env::set_office_text;

class Planner : public OfficeTest {
  protected:
    // The base class has to build the folder, DOS and trees before the clock can be set. set_clock
    // counts months from 1, while the planner calls below count from 0, so September is 9 here and
    // 8 there.
    void SetUp() override {
        OfficeTest::SetUp();
        env::set_clock(1986, 9, 1, 8, 0);
        ofc_go_today();
    }
    // Turns the calendar to a month without a click. The layout has to follow the two assignments,
    // as cell_of then relies on the lead of the month shown.
    void show(int16_t year, int16_t month) {
        ofc_cal.shown_year = year;
        ofc_cal.shown_month = month;
        ofc_layout_month(year);
    }
    // Valid only for the month on show. In September 1986 day 1 is cell 19, so day 10 is cell 28.
    int16_t cell_of(int16_t day) {
        return CAL_CELL_FIRST + ofc_cal.lead[ofc_cal.shown_month] + day;
    }
    void click(int16_t object) {
        fake::state.find_result = object;
        ofc_click(100, 100);
    }
    // Stores a page holding text as its first appointment for the date (month 0..11).
    void store(int16_t year, int16_t month, int16_t day, const char* text) {
        // Cleared first so that nothing from an earlier page is stored along with the text. The
        // page in OFFICETREE is overwritten, not just the file.
        ofc_clear_page();
        set_office_text(OFC_TEXT_FIRST, text);
        ofc_page_transfer(year, month, day, 0);
    }
};

TEST_F(Planner, DeadObjectsTakeNoClick) {
    // September 1986: cell 12..18 blank, 49.. blank; labels, week numbers and separators.
    int16_t dead[] = {-1, 0, 3, 4, 9, 10, 11, 12, 18, 49, 53, 55, 63, 65, 68, 70, 72};
    for (int16_t object : dead) {
        click(object);
        // -1 means that no object was hit, and it must not be used as an index.
        if (object >= 0) {
            EXPECT_EQ(CALTREE[object].ob_state, NORMAL) << object;
        }
    }
    EXPECT_EQ(fake::state.form_do_calls, 0);
    // The three checks cover what a live object could have started: a page, a step unit or an
    // entry.
    EXPECT_EQ(ofc_cal.step_unit, 0);
    EXPECT_EQ(ofc_entry.entry_field, 0);
}

TEST_F(Planner, ReleasedOutsideDoesNothing) {
    // The button goes down on a live object but is released away from it, which cancels the click.
    fake::state.watch_inside = 0;
    click(cell_of(10));
    click(CAL_CLOCK_SWITCH);
    EXPECT_EQ(fake::state.form_do_calls, 0);
    EXPECT_EQ(ofc_clock.alarm_setting, 0);
}

TEST_F(Planner, ClickOnTodayOpensItsPageAndClearsTheMark) {
    ofc_mark_today();
    ASSERT_EQ(CALTREE[19].ob_state, SELECTED);
    std::string heading;
    // The heading is taken while the page is open, because today's page is brought back into the
    // same tree when it closes.
    fake::state.form_do = [&](int, OBJECT*) {
        heading = office_text(OFC_HEADING);
        return OFC_EXIT;
    };
    click(19);
    EXPECT_EQ(fake::state.form_do_calls, 1);
    EXPECT_EQ(heading, "Monday,  1.September 1986");
    EXPECT_EQ(CALTREE[19].ob_state, NORMAL);
    EXPECT_EQ(fake::state.form_do_starts[0], OFC_TEXT_FIRST);
    EXPECT_EQ(fake::calls("objc_draw").size(), 1u);
}

TEST_F(Planner, DayArrowsWalkAcrossMonthsAndYears) {
    // Months count from 0, and shown_year and shown_month are what the calendar must show
    // afterwards. The step back from 1 March 1988 meets a leap day. At the ends of the range the
    // month wraps but the year stays: the day before 1 January 1583 is 31 December 1583, and the
    // day after 31 December 9999 is 1 January 9999.
    struct Case {
        int16_t year, month, day, arrow;
        const char *first, *second;
        int16_t shown_year, shown_month;
    } cases[] = {
        {1986, 8, 30, OFC_NEXT_DAY, "Tuesday,  30.September 1986", "Wednesday, 1.October 1986",
         1986, 9},
        {1988, 2, 1, OFC_PREV_DAY, "Tuesday,   1.Mar  1988", "Monday, 29.Febuary 1988", 1988, 1},
        {1583, 0, 1, OFC_PREV_DAY, "Saturday, 1.Jan    1583", "Saturday,31.December 1583", 1583,
         11},
        {9999, 11, 31, OFC_NEXT_DAY, "Friday,  31.December 9999", "Friday,   1.Jan    9999", 9999,
         0},
        {1986, 0, 15, OFC_EXIT, "Wednesday,15.Jan    1986", "", 1986, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.first);
        // The callback tells the first page from the second by this number, so it has to start at
        // 0 for each case.
        fake::state.form_do_calls = 0;
        std::vector<std::string> headings;
        fake::state.form_do = [&](int call, OBJECT*) {
            headings.push_back(office_text(OFC_HEADING));
            // The first page is left by the arrow and the second by EXIT; without the EXIT the
            // walk would never end.
            return call == 0 ? c.arrow : OFC_EXIT;
        };
        show(c.year, c.month);
        click(cell_of(c.day));
        ASSERT_GE(headings.size(), 1u);
        EXPECT_EQ(headings[0], c.first);
        // A case that leaves by EXIT opens one page only, so it has no second heading.
        if (c.arrow != OFC_EXIT) {
            ASSERT_EQ(headings.size(), 2u);
            EXPECT_EQ(headings[1], c.second);
        }
        EXPECT_EQ(ofc_cal.shown_year, c.shown_year);
        EXPECT_EQ(ofc_cal.shown_month, c.shown_month);
        EXPECT_EQ(cal_text(CAL_YEAR), std::to_string(c.shown_year));
        EXPECT_LE(office_text(OFC_HEADING).size(), 29u);
    }
}

TEST_F(Planner, DayFileStaysWhileItsPageIsOpen) {
    store(1986, 8, 10, "old");
    // The file name is made of 00, day, month from 1 and two digits of the year: 10 September 1986
    // gives 00100986.
    auto before = env::read("00100986");
    bool there = false;
    fake::state.form_do = [&](int, OBJECT*) {
        // Compared inside the callback, since the old file must still be whole while the page is
        // being edited.
        there = env::read("00100986") == before;
        EXPECT_EQ(office_text(OFC_TEXT_FIRST), "old");
        set_office_text(OFC_TEXT_FIRST, "new");
        return OFC_EXIT;
    };
    click(cell_of(10));
    EXPECT_TRUE(there);
    // Reads the page back from disk, so the check does not just find the text left in the tree.
    ofc_page_transfer(1986, 8, 10, 1);
    EXPECT_EQ(office_text(OFC_TEXT_FIRST), "new");
    EXPECT_FALSE(env::exists("00100986.TMP"));
}

TEST_F(Planner, UnchangedPageLeavesItsFileAsItWas) {
    store(1986, 8, 11, "as it was");
    auto bytes = env::read("00110986");
    bytes[0] ^= 0x01; // the mark of an alarm gone off, another non-zero value than a rewrite writes
    env::write("00110986", bytes);
    fake::state.form_do = [](int, OBJECT*) { return OFC_EXIT; };
    click(cell_of(11));
    EXPECT_EQ(env::read("00110986"), bytes);
}

TEST_F(Planner, EmptiedPageLosesItsFile) {
    store(1986, 8, 12, "gone soon");
    // Every page is emptied before it is left: the 12th by the arrow, which must remove its file,
    // and the 13th by EXIT, which must not create one.
    fake::state.form_do = [](int call, OBJECT*) {
        set_office_text(OFC_TEXT_FIRST, "");
        return call == 0 ? OFC_NEXT_DAY : OFC_EXIT;
    };
    click(cell_of(12));
    EXPECT_FALSE(env::exists("00120986"));
    EXPECT_FALSE(env::exists("00130986")); // visited, left empty
}

TEST_F(Planner, CancelWhileWritingKeepsTheStoredPage) {
    store(1986, 8, 14, "stored");
    auto before = env::read("00140986");
    fake::state.form_do = [&](int, OBJECT*) {
        set_office_text(OFC_TEXT_FIRST, "typed");
        // Moving the folder away while the page is open lets the reading succeed and makes the
        // writing fail. It has to be moved back before the file can be compared.
        std::filesystem::rename(env::timfile(), root + "/away");
        return OFC_EXIT;
    };
    fake::state.alert_answers = {2, 2}; // Cancel when writing, and when reading today's page
    click(cell_of(14));
    std::filesystem::rename(root + "/away", env::timfile());
    EXPECT_EQ(fake::state.alerts.size(), 2u);
    EXPECT_EQ(env::read("00140986"), before);
}

// The disk asked for at reading and cancelled: the page shows empty, and what is typed there
// does not replace the day file once the disk is back.
TEST_F(Planner, PageWhoseReadingWasCancelledReplacesNothing) {
    store(1986, 8, 15, "stored");
    auto before = env::read("00150986");
    std::filesystem::rename(env::timfile(), root + "/away");
    fake::state.alert_answers = {2}; // Cancel at "Please insert"
    fake::state.form_do = [&](int, OBJECT*) {
        EXPECT_EQ(office_text(OFC_TEXT_FIRST), "");
        // The folder is back before the page closes, so writing would work again. The file staying
        // the same therefore shows that the page was held back, not that the disk failed.
        std::filesystem::rename(root + "/away", env::timfile());
        set_office_text(OFC_TEXT_FIRST, "typed");
        return OFC_EXIT;
    };
    click(cell_of(15));
    EXPECT_EQ(fake::state.alerts.size(), 1u);
    EXPECT_EQ(env::read("00150986"), before);
}

TEST_F(Planner, TodaysPageAndSlotsComeBack) {
    ofc_clear_page();
    // 1000 is ten o'clock and becomes 0x0A00 in the slot: hour 10 in the high byte, minute 0 in
    // the low byte. Had the 1100 typed on the other day stayed, the slot would hold 0x0B00.
    set_office_text(OFC_ALARM_FIRST, "1000");
    set_office_text(OFC_TEXT_FIRST, "today");
    ofc_page_transfer(1986, 8, 1, 0);
    ofc_go_today();
    fake::state.form_do = [](int, OBJECT*) {
        set_office_text(OFC_ALARM_FIRST, "1100");
        set_office_text(OFC_TEXT_FIRST, "another day");
        return OFC_EXIT;
    };
    click(cell_of(20));
    EXPECT_EQ(office_text(OFC_TEXT_FIRST), "today");
    EXPECT_EQ(ofc_clock.slot_time[0], 0x0A00);
    // One start and one finish, so the screen area reserved for the dialog is given back.
    ASSERT_EQ(fake::state.dials.size(), 2u);
    EXPECT_EQ(fake::state.dials[0], FMD_START);
    EXPECT_EQ(fake::state.dials[1], FMD_FINISH);
}

TEST_F(Planner, DialogLiesOnSixteenPixelBoundaries) {
    // The area begins 3 pixels left of the root and is then aligned. Root 68 gives 65, 1 above 64,
    // so it goes down to 64; root 55 gives 52, 4 above 48, so it goes up to 64; root 50 gives 47,
    // which goes up to 48.
    struct Case {
        int16_t root_x, area_x;
    } cases[] = {{64, 64}, {68, 64}, {50, 48}, {51, 48}, {55, 64}, {70, 64}};
    for (auto c : cases) {
        fake::state.center_x = c.root_x;
        fake::state.form_do = [](int, OBJECT*) { return OFC_EXIT; };
        click(cell_of(2));
        EXPECT_EQ(fake::state.dial_areas.back().g_x, c.area_x) << c.root_x;
        // The root moves along with the aligned area and keeps the 3 pixels for its outline.
        EXPECT_EQ(OFFICETREE[ROOT].ob_x, c.area_x + 3) << c.root_x; // the outline stays inside
        EXPECT_EQ(OFFICETREE[ROOT].ob_y, 73);
    }
}

TEST_F(Planner, SwitchesChangeSymbolAndColour) {
    // Without an open window the redraws checked below would not be recorded.
    acc_office_win.handle = 1;
    click(CAL_CLOCK_SWITCH);
    EXPECT_EQ(ofc_clock.alarm_setting, 1);
    // The top byte is the symbol, 0x09 turning into 0x0A, and the low word the colours, 0x1100
    // turning into 0x1200. A second click has to restore both.
    EXPECT_EQ(ob_packed(CALTREE[CAL_CLOCK_SWITCH]), 0x0AFF1200u);
    click(CAL_CLOCK_SWITCH);
    EXPECT_EQ(ob_packed(CALTREE[CAL_CLOCK_SWITCH]), 0x09FF1100u);
    const OBJECT& sw = CALTREE[CAL_CLOCK_SWITCH];
    ASSERT_FALSE(fake::state.redraws.empty());
    GRECT r = fake::state.redraws.back();
    EXPECT_EQ(r.g_x, sw.ob_x);
    EXPECT_EQ(r.g_w, sw.ob_width);

    click(CAL_ALARM_SWITCH);
    EXPECT_EQ(ofc_alarm.alarm_on, 1);
    EXPECT_EQ(ob_packed(CALTREE[CAL_ALARM_SWITCH]), 0x0EFF1200u);
    // Byte 6 of the alarm record holds the switch. It is read after each click, since the change
    // must reach the disk at once.
    EXPECT_EQ(env::read("00000100")[6], 1);
    click(CAL_ALARM_SWITCH);
    EXPECT_EQ(ob_packed(CALTREE[CAL_ALARM_SWITCH]), 0x0BFF1100u);
    EXPECT_EQ(env::read("00000100")[6], 0);
}

TEST_F(Planner, SelectorAndArrowsStepMonthsOrYears) {
    acc_office_win.handle = 1;
    acc_office_win.work = {0, 0, 200, 176};
    click(CAL_YEAR);
    EXPECT_EQ(CALTREE[CAL_YEAR].ob_state, CHECKED);
    EXPECT_EQ(CALTREE[CAL_MONTH].ob_state, NORMAL);
    // 2 means that the arrows step by years. Before a selection the unit is 0, as
    // DeadObjectsTakeNoClick shows.
    EXPECT_EQ(ofc_cal.step_unit, 2);
    click(CAL_FORWARD);
    EXPECT_EQ(cal_text(CAL_YEAR), "1987");
    // A step by a year keeps the month, here September.
    EXPECT_EQ(ofc_cal.shown_month, 8);
    EXPECT_EQ(fake::state.redraws.back().g_w, 200);

    click(CAL_MONTH);
    EXPECT_EQ(CALTREE[CAL_MONTH].ob_state, CHECKED);
    EXPECT_EQ(CALTREE[CAL_YEAR].ob_state, NORMAL);
    // From September 1987 one month back is August of the same year, so the year stepped to before
    // is kept.
    click(CAL_BACK);
    EXPECT_EQ(cal_text(CAL_MONTH), "August");
    EXPECT_EQ(ofc_cal.shown_year, 1987);
}

TEST_F(Planner, ClockAndDateFieldsAreSelectedForTyping) {
    click(CAL_HOURS);
    EXPECT_EQ(CALTREE[CAL_HOURS].ob_state, SELECTED);
    EXPECT_EQ(ofc_entry.entry_field, CAL_HOURS);
    EXPECT_EQ(ofc_entry.entry_count, 0);
    // Stands for a half-typed entry: the 0 expected below shows that clicking another field throws
    // it away.
    ofc_entry.entry_value = 7;
    click(CAL_DATE_YEAR);
    // Only one field is selected at a time, so the old one has to lose its mark.
    EXPECT_EQ(CALTREE[CAL_HOURS].ob_state, NORMAL);
    EXPECT_EQ(CALTREE[CAL_DATE_YEAR].ob_state, SELECTED);
    EXPECT_EQ(ofc_entry.entry_field, CAL_DATE_YEAR);
    EXPECT_EQ(ofc_entry.entry_value, 0);
}

} // namespace
