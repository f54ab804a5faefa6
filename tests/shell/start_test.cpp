// Start-up: the order of its steps, the workstation and Desk entries, the removal of the day
// files of three months back, the drive letter of both paths, and the state it leaves.
// acc_start never returns; the fake evnt_multi ends it by throwing once its events run out.

#include "shell_fixture.h"

#include "cardfile/storage.h"
#include "gem/aes.h"
#include "office/dayfile.h"
#include "support/trees/trees.h"

namespace {

class StartTest : public ShellTest {
  protected:
    void start() {
        fake::state.log.clear();
        EXPECT_THROW(acc_start(), fake::LoopEnd);
    }
    // The log without the preparation's and the removal's many lines.
    static Log steps() {
        Log out;
        for (const std::string& line : fake::state.log)
            if (line.rfind("ofc_day_path", 0) != 0 && line.rfind("ofc_remove_day_file", 0) != 0)
                out.push_back(line);
        return out;
    }
};

TEST_F(StartTest, RunsItsStepsInOrderInsideTheLockThenPausesAndWaits) {
    aes_global[10] = 2;
    start();
    EXPECT_EQ(steps(), (Log{
                           "appl_init",
                           "wind_update 1",
                           "graf_handle",
                           "v_opnvwk 7",
                           "menu_register 0 [  Cardfile    ]",
                           "menu_register 0 [  Calender]",
                           "graf_mouse 2",
                           "wind_get 0 4",
                           "vr_trnfm 42",
                           "wind_calc 0 4043 16 81 608 336",
                           "wind_calc 0 11 220 161 200 176",
                           "sys_get_drive",
                           "ofc_go_today",
                           "sys_get_drive",
                           "graf_mouse 0",
                           "wind_update 0",
                           "evnt_timer 200 0",
                           "evnt_timer 200 0",
                           "evnt_timer 200 0",
                           "evnt_timer 200 0",
                           "evnt_multi 51 1 1 1 61000 0",
                       }));
    const int16_t work_in[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2};
    EXPECT_TRUE(std::equal(work_in, work_in + 11, fake::state.work_in));
    EXPECT_EQ(acc_vdi_handle, 42);
    EXPECT_EQ(acc_planes, 2);
    EXPECT_EQ(acc_card_menu_id, 0);
    EXPECT_EQ(acc_office_menu_id, 1);
    EXPECT_EQ(acc_desk.g_y, 19);
    EXPECT_EQ(acc_desk.g_h, 461);
    // The office's colours show the preparation saw the planes of global word 10.
    EXPECT_EQ(uint16_t(ob_tedinfo(OFFICETREE[OFC_ALARM_FIRST])->te_color), 0x1071);
}

TEST_F(StartTest, LeavesBothWindowsClosedAtTheirCentredPlacesAndTheFrontCardHidden) {
    start();
    EXPECT_EQ(acc_card_win.handle, 0);
    EXPECT_EQ(acc_office_win.handle, 0);
    EXPECT_EQ(acc_menubar_shown, 0);
    EXPECT_EQ(acc_card_win.outer.g_x, 15);
    EXPECT_EQ(acc_card_win.outer.g_y, 61);
    EXPECT_EQ(acc_office_win.outer.g_x, 223);
    EXPECT_TRUE(CARDTREE[CARD_FRONT].ob_flags & HIDETREE);
    EXPECT_TRUE(CARDTREE[CARD_FRONT_TITLE].ob_flags & HIDETREE);
    EXPECT_FALSE(CARDTREE[CARD_MIDDLE_BOX].ob_flags & HIDETREE);
    EXPECT_TRUE(fake::calls("menu_bar").empty());
}

TEST_F(StartTest, RemovesEveryDayOfTheMonthThreeBack) {
    struct Case {
        int16_t year, month; // today, month 1..12
        const char* first;   // the first and last file removed
        const char* last;
    } cases[] = {
        {1987, 1, "A:\\PLANOX\\TIMFILE\\00011086", "A:\\PLANOX\\TIMFILE\\00311086"},
        {1987, 3, "A:\\PLANOX\\TIMFILE\\00011286", "A:\\PLANOX\\TIMFILE\\00311286"},
        {1987, 4, "A:\\PLANOX\\TIMFILE\\00010187", "A:\\PLANOX\\TIMFILE\\00310187"},
        {1987, 5, "A:\\PLANOX\\TIMFILE\\00010287", "A:\\PLANOX\\TIMFILE\\00310287"}, // 28 days
    };
    for (const Case& c : cases) {
        fake::reset_all();
        fake::modules.year = c.year;
        fake::modules.month = c.month;
        start();
        Log deleted = fake::calls("ofc_remove_day_file");
        ASSERT_EQ(deleted.size(), 31u) << c.month;
        EXPECT_EQ(deleted.front(), std::string("ofc_remove_day_file ") + c.first);
        EXPECT_EQ(deleted.back(), std::string("ofc_remove_day_file ") + c.last);
        // Each name is made just before its deletion, after today is known.
        Log days = fake::calls("ofc_day_path");
        EXPECT_EQ(days.size(), 31u);
        EXPECT_LT(std::find(fake::state.log.begin(), fake::state.log.end(), "ofc_go_today"),
                  std::find(fake::state.log.begin(), fake::state.log.end(), days.front()));
    }
}

TEST_F(StartTest, BothPathsNameTheDriveCurrentAtStartUp) {
    const struct {
        int16_t drive;
        char letter;
    } cases[] = {{0, 'A'}, {2, 'C'}};
    for (const auto& c : cases) {
        fake::reset_all();
        fake::modules.drive = c.drive;
        start();
        EXPECT_EQ(office_path[0], c.letter);
        EXPECT_STREQ(card_default_path + 1, ":\\PLANOX\\CARDFILE\\STANDARD.DTA");
        EXPECT_EQ(card_default_path[0], c.letter);
        EXPECT_STREQ(card_path, card_default_path);
    }
}

// acc_init returns at the pause before the first event, and a second one in the same process
// does the same as the first: nothing of the first, such as a drive letter already added to
// the paths, is left over.
TEST_F(StartTest, InitReturnsBeforeTheLoopAndStartsAgainTheSameWay) {
    fake::modules.drive = 2;
    acc_init();
    const Log first = fake::state.log;
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back(), "evnt_timer 200 0");
    fake::reset();
    acc_init();
    EXPECT_EQ(fake::state.log, first);
    EXPECT_EQ(office_path[0], 'C');
    EXPECT_STREQ(card_path, "C:\\PLANOX\\CARDFILE\\STANDARD.DTA");
    EXPECT_TRUE(CARDTREE[CARD_FRONT].ob_flags & HIDETREE);
    EXPECT_EQ(acc_card_win.outer.g_x, 15);
}

} // namespace
