// The clock tick: the timer, the clock field, the change of day, alarm slots going off once
// and armed again, reminders, the alarm call, the announcements and the tones they play.
#include "office/clock.h"

#include "office/dayfile.h"
#include "office/planner.h"
#include "office_env.h"
#include "support/calendar/calendar.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"

#include <cstdio>
#include <cstring>

namespace {

using env::cal_text;
using env::office_text;
using env::set_office_text;

// Start of the alert text up to the time. The tests append the clock as "%2d:%02d", then "Hours| "
// and the message; in a GEM alert "|" starts a new line and the square brackets enclose icon, text
// and buttons.
const std::string HEAD = "[1][ ORVA Office:          | It is now    ";
const std::string REMINDER = "[2][ ORVA Diary          : | You wanted to be reminded about  "
                             "| your worklist   !!! ][ Cancel  | Examine ]";

// A sequence ends at frequency 0, which is not copied. The pauses inside the sequences carry
// frequency 20000 instead, so they do not end the loop.
std::vector<fake::Tone> tones_of(const TONE* sequence) {
    std::vector<fake::Tone> tones;
    for (; sequence->frequency != 0; sequence++)
        tones.push_back({static_cast<int16_t>(sequence->frequency), sequence->duration});
    return tones;
}

// The sizes are compared first, so the loop cannot index past the end of the shorter list.
bool same(const std::vector<fake::Tone>& a, const std::vector<fake::Tone>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i].frequency != b[i].frequency || a[i].duration != b[i].duration)
            return false;
    return true;
}

// Today's page (1 September 1986) with the given alarm times, stored in its day file.
void store_today(std::initializer_list<std::pair<int16_t, const char*>> texts) {
    // Clearing first keeps texts of an earlier page out of the file. The last argument of
    // ofc_page_transfer gives the direction: 0 writes the page buffers to the day file, 1 reads
    // them back.
    ofc_clear_page();
    for (auto& [obj, text] : texts)
        set_office_text(obj, text);
    ofc_page_transfer(1986, 8, 1, 0);
}

// env::set_clock counts months from 1, while ofc_page_transfer counts them from 0: 9 here and 8 in
// store_today both mean September.
void tick_at(int hour, int minute, int second = 5) {
    env::set_clock(1986, 9, 1, hour, minute, second);
    ofc_tick();
}

class Clock : public OfficeTest {
  protected:
    void SetUp() override {
        OfficeTest::SetUp();
        env::set_clock(1986, 9, 1, 8, 0);
    }
    // Stands for a new start of the program: the office state is reset, then ofc_go_today takes
    // today's page and the alarm record from disk. Whatever a test wants to carry over has to be
    // stored before this call. The recorded alerts are not cleared, so their counts run on across
    // restarts.
    void restart() {
        env::reset_office();
        ofc_go_today();
    }
};

// The interval is (61 - second) * 1000 ms, which puts the next tick at second 1 of the following
// minute: from second 30 it is 31000. The largest value, 61000 at second 0, does not fit a signed
// 16-bit number.
TEST_F(Clock, TimerWakesOneSecondAfterTheMinute) {
    struct Case {
        int second;
        int32_t ms;
    } cases[] = {{30, 31000}, {0, 61000}, {59, 2000}, {1, 60000}};
    for (auto c : cases) {
        env::set_clock(1986, 9, 1, 10, 7, c.second);
        EXPECT_EQ(ofc_timer_interval(), c.ms) << c.second;
    }
}

TEST_F(Clock, AppointmentAlarmGoesOffOnceAndTheFileRemembersIt) {
    store_today({{OFC_ALARM_FIRST + 1, "0930"}, {OFC_TEXT_FIRST + 1, "Dentist"}});
    restart();
    tick_at(9, 29);
    EXPECT_TRUE(fake::state.alerts.empty());

    tick_at(9, 30);
    ASSERT_EQ(fake::state.alerts.size(), 1u);
    EXPECT_EQ(fake::state.alerts[0], HEAD + " 9:30Hours| You have an appointment at 9:00Hours| | "
                                            "Dentist ][ OK ]");
    EXPECT_TRUE(same(fake::state.tones, tones_of(APPOINTMENT_TONES)));
    // The wait before the tones first, the alert after them.
    std::vector<std::string> calls;
    for (const std::string& line : fake::state.log)
        if (line.rfind("evnt_timer", 0) == 0 || line.rfind("v_sound", 0) == 0 ||
            line.rfind("form_alert", 0) == 0)
            calls.push_back(line);
    EXPECT_EQ(calls.front(), "evnt_timer 200 0");
    EXPECT_EQ(calls.back().rfind("form_alert", 0), 0u);

    tick_at(9, 31);
    EXPECT_EQ(fake::state.alerts.size(), 1u);

    // That the alarm went off travels with the day file into the next start.
    restart();
    EXPECT_EQ(page_went_off[1], 65);
    tick_at(9, 40);
    EXPECT_EQ(fake::state.alerts.size(), 1u);
    EXPECT_EQ(office_text(OFC_TEXT_FIRST + 1), "Dentist");

    // A new time arms the slot again.
    set_office_text(OFC_ALARM_FIRST + 1, "0945");
    ofc_rebuild_slots();
    tick_at(9, 44);
    EXPECT_EQ(fake::state.alerts.size(), 1u);
    tick_at(9, 45);
    EXPECT_EQ(fake::state.alerts.size(), 2u);
}

// Another program writes today's page while the alarm's alert waits: the office keeps what it
// wrote, marks the alarm that went off, and gives the new one in its turn.
TEST_F(Clock, APageWrittenWhileTheAlertWaitsIsKept) {
    store_today({{OFC_ALARM_FIRST + 1, "0930"}, {OFC_TEXT_FIRST + 1, "Dentist"}});
    restart();
    fake::state.while_alert_waits = [] {
        fake::state.while_alert_waits = nullptr;
        store_today({{OFC_ALARM_FIRST + 1, "0930"},
                     {OFC_TEXT_FIRST + 1, "Dentist"},
                     {OFC_ALARM_FIRST + 4, "0945"},
                     {OFC_TEXT_FIRST + 4, "Lunch"}});
        ofc_clear_page(); // what the office holds stays as it was read
        set_office_text(OFC_ALARM_FIRST + 1, "0930");
        set_office_text(OFC_TEXT_FIRST + 1, "Dentist");
    };
    tick_at(9, 30);
    ASSERT_EQ(fake::state.alerts.size(), 1u);
    ofc_page_transfer(1986, 8, 1, 1);
    EXPECT_EQ(office_text(OFC_TEXT_FIRST + 4), "Lunch");
    EXPECT_EQ(page_went_off[1], 65);
    EXPECT_EQ(page_went_off[4], 0);
    tick_at(9, 45);
    ASSERT_EQ(fake::state.alerts.size(), 2u);
    EXPECT_NE(fake::state.alerts[1].find("Lunch"), std::string::npos);
}

// An alarm that went off, moved to a later time in the planner, is armed again on the disk as well:
// a refresh to today (a restart, or a typed time or date) takes the flags from the day file.
TEST_F(Clock, AlarmTimeChangedInThePlannerStaysArmedAfterARefresh) {
    store_today({{OFC_ALARM_FIRST + 1, "0930"},
                 {OFC_TEXT_FIRST + 1, "Dentist"},
                 {OFC_ALARM_FIRST + 2, "0900"},
                 {OFC_TEXT_FIRST + 2, "Bank"}});
    restart();
    tick_at(9, 30);
    ASSERT_EQ(fake::state.alerts.size(), 2u);
    fake::state.form_do = [](int, OBJECT*) {
        set_office_text(OFC_ALARM_FIRST + 1, "0945");
        return OFC_EXIT;
    };
    ofc_planner(CAL_CELL_FIRST + ofc_cal.lead[ofc_cal.shown_month] + 1);
    restart();
    EXPECT_EQ(page_went_off[2], 65); // the unchanged one stays marked as gone off
    tick_at(9, 44);
    EXPECT_EQ(fake::state.alerts.size(), 2u);
    tick_at(9, 45);
    ASSERT_EQ(fake::state.alerts.size(), 3u);
    EXPECT_NE(fake::state.alerts[2].find("Dentist"), std::string::npos);
}

// Hours have to be 0 to 23 and minutes 0 to 59; 25, 24, 70 and 60 each break one of these bounds.
// The tick comes at 23:59:59, when a valid time on this day would already be due. A row with text
// but no alarm time also ends as OFC_NO_TIME.
TEST_F(Clock, EmptyAndImpossibleTimesNeverFire) {
    store_today({{OFC_ALARM_FIRST, "2570"},
                 {OFC_ALARM_FIRST + 1, "0970"},
                 {OFC_ALARM_FIRST + 2, "2400"},
                 {OFC_REMIND_FIRST, "0060"},
                 {OFC_TEXT_FIRST + 3, "no alarm time"}});
    restart();
    tick_at(23, 59, 59);
    EXPECT_TRUE(fake::state.alerts.empty());
    EXPECT_TRUE(fake::state.tones.empty());
    for (int s = 0; s < 14; s++)
        EXPECT_EQ(ofc_clock.slot_time[s], OFC_NO_TIME) << s;
}

// A time shorter than its four places reads as the template shows it: "9" is 9:00, whatever
// an earlier text left in the buffer behind it.
TEST_F(Clock, ShortTimeReadsAsTyped) {
    store_today({{OFC_TEXT_FIRST, "x"}});
    restart();
    char* alarm = obj_text_ptr(OFFICETREE, OFC_ALARM_FIRST);
    // The literal is split because "9\030" would be read as one octal escape after the 9. The five
    // bytes are 9, a terminator, 3, 0 and the final terminator, so reading four places blindly
    // would pick up the old "30".
    std::memcpy(alarm,
                "9\0"
                "30",
                5);
    ofc_rebuild_slots();
    // Times are packed with the hour in the high byte and the minute in the low byte, both as
    // plain binary numbers: 9:00 is 0x0900, and ten past seven is 0x070A.
    EXPECT_EQ(ofc_clock.slot_time[0], 0x0900);
    tick_at(9, 0);
    EXPECT_EQ(fake::state.alerts.size(), 1u);
}

TEST_F(Clock, DueSlotsFireInOrderAndTheAlarmCallLast) {
    store_today({{OFC_ALARM_FIRST + 2, "0800"},
                 {OFC_TEXT_FIRST + 2, "third"},
                 {OFC_ALARM_FIRST, "0745"},
                 {OFC_TEXT_FIRST, "first"},
                 {OFC_REMIND_FIRST + 1, "0700"}});
    ofc_alarm = {0x0730, 0x0901, 0, 1};
    ofc_save_alarm();
    restart();
    tick_at(8, 0);
    ASSERT_EQ(fake::state.alerts.size(), 4u);
    EXPECT_NE(fake::state.alerts[0].find("| | first "), std::string::npos);
    EXPECT_NE(fake::state.alerts[1].find("| | third "), std::string::npos);
    EXPECT_EQ(fake::state.alerts[2], REMINDER);
    EXPECT_EQ(fake::state.alerts[3], HEAD + " 8:00Hours| You have an alarm call!      ][ OK ]");
    auto tones = tones_of(APPOINTMENT_TONES);
    auto alarm = tones_of(ALARM_TONES);
    EXPECT_EQ(fake::state.tones.size(), 3 * tones.size() + alarm.size());
    std::vector<fake::Tone> last(fake::state.tones.end() - alarm.size(), fake::state.tones.end());
    EXPECT_TRUE(same(last, alarm));
    // All three alarms that went off are marked in today's file.
    ofc_page_transfer(1986, 8, 1, 1);
    EXPECT_EQ(page_went_off[0], 65);
    EXPECT_EQ(page_went_off[2], 65);
    EXPECT_EQ(page_went_off[12], 65);
    EXPECT_EQ(page_went_off[1], 0);
}

TEST_F(Clock, AlarmCallComesOnceADayWhenSwitchedOn) {
    // Set to 7:00 and gone off yesterday; started at 8:00 today.
    ofc_alarm = {0x0700, 0, 1, 1};
    ofc_save_alarm();
    env::write("00000100", {0x00, 0x07, 31, 8, 1, 0, 1, 0});
    restart();
    EXPECT_EQ(ofc_alarm.went_off, 0);
    tick_at(8, 0);
    ASSERT_EQ(fake::state.alerts.size(), 1u);
    EXPECT_EQ(fake::state.alerts[0], HEAD + " 8:00Hours| You have an alarm call!      ][ OK ]");
    EXPECT_TRUE(same(fake::state.tones, tones_of(ALARM_TONES)));
    EXPECT_EQ(env::read("00000100"), (std::vector<uint8_t>{0x00, 0x07, 1, 9, 1, 0, 1, 0}));
    tick_at(8, 1);
    restart();
    tick_at(8, 5);
    EXPECT_EQ(fake::state.alerts.size(), 1u);

    // Set again, it counts from the setting: a time already past comes tomorrow, one still
    // ahead at its time; switched off it stays silent.
    ofc_set_alarm_minute(10);
    EXPECT_EQ(ofc_alarm.alarm_time, 0x070A);
    tick_at(8, 6);
    EXPECT_EQ(fake::state.alerts.size(), 1u);
    ofc_set_alarm_hour(8);
    ofc_alarm.alarm_on = 0;
    tick_at(8, 10);
    EXPECT_EQ(fake::state.alerts.size(), 1u);
    ofc_alarm.alarm_on = 1;
    tick_at(8, 11);
    EXPECT_EQ(fake::state.alerts.size(), 2u);
}

TEST_F(Clock, AlarmCallStillAheadIsArmedAtTheRefresh) {
    ofc_alarm = {0x0900, 0, 1, 1};
    ofc_save_alarm(); // written today, gone off
    ofc_alarm.went_off = 1;
    restart();
    EXPECT_EQ(ofc_alarm.went_off, 0); // 9:00 is still ahead at 8:00
    ofc_set_alarm_hour(7);
    EXPECT_EQ(ofc_alarm.alarm_time, 0x0700);
    EXPECT_EQ(env::read("00000100")[1], 7);
}

TEST_F(Clock, ReminderAnsweredWithCancelOrExamine) {
    store_today({{OFC_REMIND_FIRST, "0900"}, {OFC_WORK_FIRST, "call the bank"}});
    restart();
    fake::state.alert_answers = {1};
    tick_at(9, 0);
    EXPECT_EQ(fake::state.alerts.size(), 1u);
    EXPECT_EQ(fake::state.form_do_calls, 0);

    store_today({{OFC_REMIND_FIRST + 2, "0915"}, {OFC_WORK_FIRST, "call the bank"}});
    restart();
    // The calendar is turned to March 1990 so that Examine has to bring back today's month itself
    // before the planner opens.
    ofc_cal.shown_month = 2;
    ofc_cal.shown_year = 1990;
    ofc_layout_month(1990);
    fake::state.alert_answers = {2};
    acc_office_win.handle = 1;
    acc_office_win.work = {16, 40, 200, 176};
    std::string heading, work;
    // The texts are captured while the planner is open, since they show what the user would see at
    // that moment.
    fake::state.form_do = [&](int, OBJECT*) {
        heading = office_text(OFC_HEADING);
        work = office_text(OFC_WORK_FIRST);
        return OFC_EXIT;
    };
    tick_at(9, 15);
    EXPECT_EQ(fake::state.form_do_calls, 1);
    EXPECT_EQ(heading, "Monday,  1.September 1986");
    EXPECT_EQ(work, "call the bank");
    EXPECT_EQ(ofc_cal.shown_month, 8);
    EXPECT_EQ(ofc_cal.shown_year, 1986);
    ASSERT_FALSE(fake::state.redraws.empty());
    EXPECT_EQ(fake::state.redraws.back().g_w, 200); // the window shows September again
}

TEST_F(Clock, PassingMidnightRefreshesToTheNewDay) {
    ofc_clear_page();
    set_office_text(OFC_WORK_FIRST, "October's first");
    ofc_page_transfer(1986, 9, 1, 0);
    // The clock is set before the restart so that 30 September counts as today; the later tick
    // then finds a different date and refreshes.
    env::set_clock(1986, 9, 30, 23, 59, 30);
    restart();
    ofc_cal.shown_month = 0; // the user looks at another month
    ofc_layout_month(1986);
    acc_office_win.handle = 1;
    acc_office_win.work = {16, 40, 200, 176};
    env::set_clock(1986, 10, 1, 0, 0, 1);
    ofc_tick();
    EXPECT_EQ(ofc_cal.today_day, 1);
    EXPECT_EQ(ofc_cal.today_month, 9);
    EXPECT_EQ(ofc_cal.shown_month, 9);
    EXPECT_EQ(cal_text(CAL_MONTH), "October");
    EXPECT_EQ(cal_text(CAL_DAY), " 1");
    EXPECT_EQ(cal_text(CAL_DATE_MONTH), "10");
    EXPECT_EQ(office_text(OFC_WORK_FIRST), "October's first");
    EXPECT_EQ(cal_text(CAL_HOURS), " 0");
    EXPECT_EQ(cal_text(CAL_MINUTES), "00");
    bool whole = false;
    // The tick may also redraw smaller areas such as the clock field, so it is enough that one
    // redraw covers the whole work area.
    for (auto r : fake::state.redraws)
        whole |= r.g_x == 16 && r.g_y == 40 && r.g_w == 200 && r.g_h == 176;
    EXPECT_TRUE(whole);
}

TEST_F(Clock, ClockFieldShowsTheTimeOrTheAlarmTime) {
    restart();
    acc_office_win.handle = 1;
    tick_at(10, 7);
    EXPECT_EQ(cal_text(CAL_HOURS), "10");
    EXPECT_EQ(cal_text(CAL_MINUTES), "07");
    ASSERT_EQ(fake::state.redraws.size(), 1u);
    const OBJECT& box = CALTREE[CAL_CLOCK];
    GRECT r = fake::state.redraws[0];
    // The redrawn area reaches one pixel beyond the clock box on each side, hence minus 1 for the
    // position and plus 2 for the size.
    EXPECT_EQ(r.g_x, box.ob_x - 1);
    EXPECT_EQ(r.g_y, box.ob_y - 1);
    EXPECT_EQ(r.g_w, box.ob_width + 2);
    EXPECT_EQ(r.g_h, box.ob_height + 2);
    tick_at(10, 7, 40);
    // Same minute, so nothing is redrawn.
    EXPECT_EQ(fake::state.redraws.size(), 1u);

    ofc_alarm.alarm_time = 0x0605;
    ofc_clock.alarm_setting = 1;
    tick_at(10, 8);
    EXPECT_EQ(cal_text(CAL_HOURS), " 6");
    EXPECT_EQ(cal_text(CAL_MINUTES), "05");
    EXPECT_EQ(fake::state.redraws.size(), 2u);

    // With handle 0 the text still follows the clock, but no redraw is asked for: the count stays
    // at 2.
    acc_office_win.handle = 0;
    ofc_clock.alarm_setting = 0;
    tick_at(10, 9);
    EXPECT_EQ(cal_text(CAL_MINUTES), "09");
    EXPECT_EQ(fake::state.redraws.size(), 2u);
}

// The time is put together from the field's characters with a colon after the second place, so "
// 800" gives " 8:00", "9" gives "9:" and an empty field just ":". Rows count from 1, and 99 stands
// for the alarm call, which has no row.
TEST_F(Clock, AnnouncementsReadExactly) {
    struct Case {
        int16_t row;
        const char *time, *text;
        uint16_t now;
        std::string body;
    } cases[] = {
        {99, "", "", 0x0705, "You have an alarm call!     "},
        {11, "1800", "Train home", 0x1200, "You have an appointment at18:00Hours| | Train home"},
        {1, " 800", "123456789012345678901234567890", 0x0000,
         "You have an appointment at 8:00Hours| | 123456789012345678901234567890"},
        {2, "9", "short", 0x0000, "You have an appointment at9:Hours| | short"},
        {3, "", "none", 0x0000, "You have an appointment at:Hours| | none"},
        // The alert's marks in a text would end its line or the text itself.
        {4, "1400", "Meet [Bob] | room 5", 0x1400,
         "You have an appointment at14:00Hours| | Meet (Bob) \xB3 room 5"},
    };
    for (auto& c : cases) {
        fake::state.alerts.clear();
        if (c.row != 99) {
            set_office_text(OFC_TIME_FIRST + c.row - 1, c.time);
            set_office_text(OFC_TEXT_FIRST + c.row - 1, c.text);
        }
        ofc_announce(c.row, c.now);
        ASSERT_EQ(fake::state.alerts.size(), 1u);
        char clock[16];
        std::snprintf(clock, sizeof clock, "%2d:%02d", c.now >> 8, c.now & 0xFF);
        EXPECT_EQ(fake::state.alerts[0], HEAD + clock + "Hours| " + c.body + " ][ OK ]");
    }
}

} // namespace
