// Two-digit entries into the clock and date fields: the acceptance table, the beep, the
// system's refusals, and the alarm time while the clock switch shows it.
#include "office/entry.h"

#include "office/clock.h"
#include "office/dayfile.h"
#include "office/planner.h"
#include "office_env.h"
#include "support/calendar/calendar.h"
#include "support/dos/dos.h"
#include "support/trees/trees.h"

namespace {

using env::cal_text;

// Builds a key code as the keyboard delivers it: scan code in the high byte, character in the low
// byte. '5' gives 0x0635 and '0' gives 0x0B30. Every character that is not a digit gets the same
// scan code, 0x1E, so only its low byte tells it apart.
int16_t key_of(char c) {
    static const int16_t scan[10] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
    return c >= '0' && c <= '9' ? static_cast<int16_t>(scan[c - '0'] << 8 | c)
                                : static_cast<int16_t>(0x1E00 | c);
}

struct Moment {
    int16_t year, month, day, hour, minute, second;
};

// Asks the system rather than the calendar's fields, so a test sees what was really set. The
// hundredths are read only because the call wants a place for them.
Moment now() {
    Moment m{};
    int16_t hundredths;
    sys_get_date(&m.year, &m.month, &m.day);
    sys_get_time(&m.hour, &m.minute, &m.second, &hundredths);
    return m;
}

class Entry : public OfficeTest {
  protected:
    // The clock is set first so that ofc_go_today works from the new date. The window handle must
    // not be 0, since the redraw double records nothing for handle 0.
    void start(int year, int month, int day, int hour, int minute, int second) {
        env::set_clock(year, month, day, hour, minute, second);
        ofc_go_today();
        acc_office_win.handle = 1;
        acc_office_win.work = {16, 40, 200, 176};
    }
    // The click selects the field through find_result, so its coordinates do not matter. The keys
    // carry no field of their own and go to whichever one was clicked last.
    void type(int16_t field, const char* keys) {
        fake::state.find_result = field;
        ofc_click(100, 100);
        for (const char* k = keys; *k; k++)
            ofc_key(CALTREE, key_of(*k));
    }
};

TEST_F(Entry, HoursSetTheSystemTimeKeepingTheRest) {
    start(1986, 9, 1, 10, 30, 20);
    // Drops what start() may have redrawn, so the check below sees only the redraw made by typing.
    fake::state.redraws.clear();
    type(CAL_HOURS, "09");
    Moment m = now();
    EXPECT_EQ(m.hour, 9);
    EXPECT_EQ(m.minute, 30);
    // Not an exact match, as the clock may have moved on since it was set.
    EXPECT_GE(m.second, 20);
    EXPECT_EQ(CALTREE[CAL_HOURS].ob_state, NORMAL);
    EXPECT_EQ(ofc_entry.entry_count, 2);
    ASSERT_FALSE(fake::state.redraws.empty());
    EXPECT_EQ(fake::state.redraws.back().g_w, 200); // the whole window
    EXPECT_EQ(env::beeps(), 0);
    ofc_key(CALTREE, key_of('5')); // a third digit is ignored
    EXPECT_EQ(now().hour, 9);
}

TEST_F(Entry, ValuesOutOfRangeBeepAndChangeNothing) {
    // Each value lies just outside its field: 24 follows the last hour, and September has no 31st.
    // Month 00 beeps, while day 00 in RefusedDatesStayWithoutABeep does not.
    struct Case {
        int16_t field;
        const char* digits;
    } cases[] = {{CAL_HOURS, "25"}, {CAL_HOURS, "24"},      {CAL_MINUTES, "60"},
                 {CAL_DAY, "31"},   {CAL_DATE_MONTH, "13"}, {CAL_DATE_MONTH, "00"}};
    start(1986, 9, 1, 10, 30, 0);
    // The beep count runs on through the whole test, so each case has to add exactly one.
    int beeps = 0;
    for (auto c : cases) {
        fake::state.redraws.clear();
        type(c.field, c.digits);
        EXPECT_EQ(env::beeps(), ++beeps) << c.field << " " << c.digits;
        Moment m = now();
        EXPECT_EQ(m.day, 1);
        EXPECT_EQ(m.month, 9);
        EXPECT_EQ(m.hour, 10);
        EXPECT_EQ(m.minute, 30);
        EXPECT_EQ(ofc_entry.entry_count, 2);
        EXPECT_FALSE(fake::state.redraws.empty()); // the entry still ends with a redraw
    }
}

TEST_F(Entry, TwoDigitYears) {
    // The cases pin the turn of the century between 84 and 85: 85 to 99 fall in the 1900s, 00 to
    // 84 in the 2000s.
    struct Case {
        const char* digits;
        int16_t year;
        const char* shown;
    } cases[] = {{"84", 2084, "84"},
                 {"85", 1985, "85"},
                 {"00", 2000, "00"},
                 {"99", 1999, "99"},
                 {"79", 2079, "79"}};
    for (auto c : cases) {
        start(1986, 9, 1, 10, 0, 0);
        type(CAL_DATE_YEAR, c.digits);
        EXPECT_EQ(now().year, c.year) << c.digits;
        EXPECT_EQ(ofc_cal.today_year, c.year) << c.digits;
        EXPECT_EQ(cal_text(CAL_DATE_YEAR), c.shown);
    }
    EXPECT_EQ(env::beeps(), 0);
}

TEST_F(Entry, YearTheSystemCannotHoldStaysWithoutABeep) {
    start(2000, 2, 29, 10, 0, 0);
    // 01 is a valid entry and becomes 2001, but that year has no 29 February, so the system
    // refuses the date and the field shows 00 again.
    type(CAL_DATE_YEAR, "01"); // 29 February 2001
    EXPECT_EQ(now().year, 2000);
    EXPECT_EQ(cal_text(CAL_DATE_YEAR), "00");
    EXPECT_EQ(env::beeps(), 0);
}

TEST_F(Entry, RefusedDatesStayWithoutABeep) {
    start(1986, 1, 31, 10, 0, 0);
    type(CAL_DATE_MONTH, "02"); // 31 February
    Moment m = now();
    EXPECT_EQ(m.month, 1);
    EXPECT_EQ(m.day, 31);
    type(CAL_DAY, "00");
    EXPECT_EQ(now().day, 31);
    EXPECT_EQ(env::beeps(), 0);
    // A good day after two refusals shows that the field still takes entries.
    type(CAL_DAY, "15");
    EXPECT_EQ(now().day, 15);
    EXPECT_EQ(cal_text(CAL_DAY), "15");
}

TEST_F(Entry, NewDateRefreshesCalendarAndPage) {
    start(1986, 9, 1, 10, 0, 0);
    ofc_clear_page();
    env::set_office_text(OFC_WORK_FIRST, "on the fifth");
    // Months count from 0 here, so 9 is October. The last argument 0 stores the page; 1 would read
    // it.
    ofc_page_transfer(1986, 9, 5, 0);
    ofc_go_today();
    // The date passes through 1 October before it reaches the 5th, and both dates exist.
    type(CAL_DATE_MONTH, "10");
    type(CAL_DAY, "05");
    EXPECT_EQ(cal_text(CAL_MONTH), "October");
    EXPECT_EQ(cal_text(CAL_DATE_MONTH), "10");
    EXPECT_EQ(env::office_text(OFC_WORK_FIRST), "on the fifth");
}

TEST_F(Entry, ClockSwitchedToAlarmTimeSetsTheAlarmCall) {
    start(1986, 9, 1, 10, 30, 0);
    fake::state.find_result = CAL_CLOCK_SWITCH;
    ofc_click(0, 0);
    ASSERT_EQ(ofc_clock.alarm_setting, 1);
    ofc_alarm.went_off = 1;
    type(CAL_HOURS, "09");
    type(CAL_MINUTES, "45");
    EXPECT_EQ(ofc_alarm.alarm_time, 0x092D);
    EXPECT_EQ(now().hour, 10);
    EXPECT_EQ(now().minute, 30);
    auto record = env::read("00000100");
    ASSERT_EQ(record.size(), 8u);
    EXPECT_EQ(record[0], 45);
    EXPECT_EQ(record[1], 9);
    // Set to a time already past, it counts from the setting: not today. Set ahead, it
    // waits while the clock still shows it, and comes once the clock shows the time again.
    ofc_alarm.alarm_on = 1;
    ofc_tick();
    EXPECT_TRUE(fake::state.alerts.empty());
    type(CAL_HOURS, "10");
    type(CAL_MINUTES, "31");
    env::set_clock(1986, 9, 1, 10, 32, 0);
    ofc_tick();
    EXPECT_TRUE(fake::state.alerts.empty());
    auto clock_switch = [] {
        fake::state.find_result = CAL_CLOCK_SWITCH;
        ofc_click(0, 0);
    };
    // Left at 10:32, 10:31 has passed: tomorrow.
    clock_switch();
    ASSERT_EQ(ofc_clock.alarm_setting, 0);
    ofc_tick();
    EXPECT_TRUE(fake::state.alerts.empty());
    clock_switch();
    type(CAL_MINUTES, "35");
    clock_switch();
    env::set_clock(1986, 9, 1, 10, 35, 0);
    ofc_tick();
    ASSERT_EQ(fake::state.alerts.size(), 1u);
    EXPECT_NE(fake::state.alerts[0].find("You have an alarm call!"), std::string::npos);
}

TEST_F(Entry, ClockSetBackBeforeTheAlarmCallArmsItAgain) {
    start(1986, 9, 1, 10, 0, 0);
    ofc_alarm = {0x0900, 0, 1, 1};
    ofc_save_alarm(); // gone off today
    ofc_go_today();
    ASSERT_EQ(ofc_alarm.went_off, 1);
    type(CAL_HOURS, "08");
    EXPECT_EQ(ofc_alarm.went_off, 0);
}

TEST_F(Entry, StrayKeysDoNothing) {
    start(1986, 9, 1, 10, 30, 0);
    ofc_key(CALTREE, key_of('0')); // before any field was clicked
    ofc_key(CALTREE, key_of('9'));
    EXPECT_EQ(now().hour, 10);
    type(CAL_HOURS, "0x9");
    EXPECT_EQ(now().hour, 9); // the letter between the digits is passed over
    type(CAL_MINUTES, "a");
    EXPECT_EQ(ofc_entry.entry_count, 0);
    EXPECT_EQ(env::beeps(), 0);
    // A click before the second digit starts afresh.
    ofc_key(CALTREE, key_of('5'));
    // If the 5 were still pending, 5 and 0 would make minute 50 and the 7 would be ignored as a
    // third digit.
    type(CAL_MINUTES, "07");
    EXPECT_EQ(now().minute, 7);
}

} // namespace
