// Window management: opening, topping, closing and moving both windows, the menu bar that
// follows the front window, and redraws through the rectangle list.

#include "shell_fixture.h"

#include "cardfile/commands.h"
#include "cardfile/display.h"
#include "support/calendar/calendar.h"
#include "support/trees/trees.h"

namespace {

// The tests call the shell's window functions directly and compare the fake GEM log line by line,
// so the order of calls is checked as well as their arguments. Window state, the menu bar flag and
// the object trees are shared globals that these functions update together. The fake hands out
// handles from 1 upwards, so the order of opening decides which window a literal 1 or 2 means.
// Many tests empty the log once their windows are open, to leave only the calls under test.
TEST_F(ShellTest, PlaceWindowCentresTheTreeOnTheDesktopWithAlignedOuterX) {
    GRECT outer;
    acc_place_window(CALTREE, &outer, OFFICE_WINDOW_KIND);
    // 200 x 176: work at (320 - 100, 230 - 88 + 19); the frame's x 219 aligns to 224, less 1.
    EXPECT_EQ(fake::calls("wind_calc"), Log{"wind_calc 0 11 220 161 200 176"});
    EXPECT_EQ(outer.g_x, 223);
    // The frame adds 20 pixels above the work area and 1 on each other side: 161 - 20 is 141, 200
    // + 2 is 202 and 176 + 21 is 197. Only x is aligned.
    EXPECT_EQ(outer.g_y, 141);
    EXPECT_EQ(outer.g_w, 202);
    EXPECT_EQ(outer.g_h, 197);
}

TEST_F(ShellTest, OpeningTheCardWindow) {
    // Opening uses the stored outer rectangle and does not compute a place, so the test supplies
    // the one that start-up would have left.
    acc_card_win.outer = {15, 61, 610, 357};
    acc_open_card_window();
    // The card file set is opened before a window is requested, and the bar is installed only once
    // a handle exists. The work area is read back after wind_open, because the tree is positioned
    // from it. The busy mouse form brackets the whole sequence.
    EXPECT_EQ(fake::state.log, (Log{
                                   "graf_mouse 2",
                                   "card_open_set 1",
                                   "wind_create 4043 -1 19 640 461",
                                   "menu_bar 1",
                                   "card_set_window_title",
                                   "wind_open 1 15 61 610 357",
                                   "wind_set 1 15 1000 0 0 0",
                                   "wind_get 1 4",
                                   "graf_mouse 0",
                               }));
    EXPECT_EQ(acc_card_win.handle, 1);
    EXPECT_EQ(acc_menubar_shown, 1);
    // The root takes the work area's corner: 15 + 1 and 61 + 20.
    EXPECT_EQ(CARDTREE[ROOT].ob_x, 16);
    EXPECT_EQ(CARDTREE[ROOT].ob_y, 81);
    EXPECT_EQ(acc_card_win.work.g_w, 608);
}

// Opening does not clear the box itself; it only sets the flag that requests its removal.
TEST_F(ShellTest, OpeningTheCardWindowMarksANotFoundBoxForRemoval) {
    card_nf_shown = 1;
    acc_open_card_window();
    EXPECT_EQ(card_nf_hide, 1);
}

TEST_F(ShellTest, NoCardWindowWithoutItsCardFileSet) {
    // A zero result ends the opening before wind_create, without an alert from the shell, and the
    // mouse form is still restored.
    fake::modules.card_open_result = 0;
    acc_open_card_window();
    EXPECT_EQ(fake::state.log, (Log{"graf_mouse 2", "card_open_set 1", "graf_mouse 0"}));
    EXPECT_EQ(acc_card_win.handle, 0);
}

TEST_F(ShellTest, WhenGemHasNoWindowLeftAnAlertSaysSo) {
    fake::state.next_handle = -1;
    acc_open_card_window();
    EXPECT_EQ(fake::calls("form_alert"),
              Log{"form_alert 1 [3][All windows are   |allready taken !][ GO ON  ]"});
    EXPECT_EQ(fake::state.log.back(), "graf_mouse 0");
    EXPECT_EQ(acc_card_win.handle, 0);
    EXPECT_TRUE(fake::calls("menu_bar").empty());
    EXPECT_TRUE(fake::calls("card_close_set").empty()); // the set stays open for AC_CLOSE

    fake::state.log.clear();
    acc_open_office_window();
    EXPECT_EQ(fake::calls("form_alert").size(), 1u);
    EXPECT_EQ(acc_office_win.handle, 0);
    EXPECT_TRUE(fake::calls("wind_open").empty());
}

TEST_F(ShellTest, OpeningTheOfficeWindowStartsTheCalendarAfresh) {
    acc_office_win.outer = {223, 141, 202, 197};
    fake::modules.year = 1987;
    fake::modules.month = 3;
    // The step unit and both check marks start out opposite to the expected result, so the
    // assertions below can pass only if opening really resets them.
    ofc_cal.step_unit = 0;
    CALTREE[CAL_MONTH].ob_state = NORMAL;
    CALTREE[CAL_YEAR].ob_state = CHECKED;
    acc_open_office_window();
    // The short filter takes the wind_ calls together, which checks their order relative to each
    // other.
    EXPECT_EQ(fake::calls("w"), (Log{
                                    "wind_create 11 -1 19 640 461",
                                    "wind_set 1 2 [ ORVA Calender ]",
                                    "wind_open 1 223 141 202 197",
                                    "wind_get 1 4",
                                }));
    EXPECT_TRUE(fake::calls("menu_bar").empty()); // none was installed
    EXPECT_EQ(CALTREE[ROOT].ob_x, 224);
    EXPECT_EQ(CALTREE[ROOT].ob_y, 161);
    EXPECT_EQ(CALTREE[CAL_MONTH].ob_state, CHECKED);
    EXPECT_EQ(CALTREE[CAL_YEAR].ob_state, NORMAL);
    // The x values 232 and 336 are 224 + 8 and 224 + 112, so the tree had already been moved to
    // the window when the states changed. The final 0 asks for no drawing.
    EXPECT_EQ(fake::calls("objc_change"),
              (Log{"objc_change 1 232 161 96 16 4 0", "objc_change 2 336 161 56 16 0 0"}));
    EXPECT_EQ(ofc_cal.step_unit, 1);
    EXPECT_EQ(ofc_cal.shown_year, 1987);
    // The calendar counts months from 0, so March, month 3 of the date, is shown as 2.
    EXPECT_EQ(ofc_cal.shown_month, 2);
    EXPECT_EQ(fake::calls("ofc_layout_month"), Log{"ofc_layout_month 1987 2"});
    EXPECT_EQ(fake::state.log.back(), "graf_mouse 0");
}

TEST_F(ShellTest, TheMenuBarFollowsTheFrontWindow) {
    acc_open_card_window(); // handle 1
    EXPECT_EQ(fake::calls("menu_bar"), Log{"menu_bar 1"});
    acc_open_office_window(); // handle 2
    EXPECT_EQ(fake::calls("menu_bar"), (Log{"menu_bar 1", "menu_bar 0"}));
    acc_top_window(1);
    acc_top_window(1); // already installed: no second call
    EXPECT_EQ(fake::calls("menu_bar"), (Log{"menu_bar 1", "menu_bar 0", "menu_bar 1"}));
    EXPECT_EQ(fake::calls("wind_set 1 10"),
              (Log{"wind_set 1 10 0 0 0 0", "wind_set 1 10 0 0 0 0"}));
    acc_top_window(2);
    EXPECT_EQ(fake::calls("menu_bar").back(), "menu_bar 0");
    EXPECT_EQ(acc_menubar_shown, 0);

    fake::state.log.clear();
    acc_top_window(1);
    acc_close_window(1);
    EXPECT_EQ(fake::state.log, (Log{
                                   "menu_bar 1",
                                   "wind_set 1 10 0 0 0 0",
                                   "card_close_set",
                                   "menu_bar 0",
                                   "wind_close 1",
                                   "wind_delete 1",
                               }));
    EXPECT_EQ(acc_card_win.handle, 0);

    // The office window's closing installs the bar even with the card window closed.
    fake::state.log.clear();
    acc_close_window(2);
    EXPECT_EQ(fake::state.log,
              (Log{"menu_bar 1", "wind_close 2", "wind_delete 2", "ofc_leave_alarm_setting"}));
    EXPECT_EQ(acc_menubar_shown, 1);
    EXPECT_EQ(acc_office_win.handle, 0);
}

TEST_F(ShellTest, ClosingTheOfficeWindowInstallsTheBarWhateverTheFlagSays) {
    acc_open_card_window();
    acc_open_office_window();
    // Topping the card window leaves the flag at 1, so the menu_bar call below is made although
    // the bar is already installed. Topping a window, by contrast, does check the flag.
    acc_top_window(1);
    fake::state.log.clear();
    acc_close_window(2);
    EXPECT_EQ(fake::calls("menu_bar"), Log{"menu_bar 1"});
}

TEST_F(ShellTest, CallsForHandlesOfNeitherWindowDoNothing) {
    acc_open_card_window();
    fake::state.log.clear();
    // Handle 0 matters because the office window is closed and its stored handle is also 0; a
    // plain comparison would take it for a match. Handle 5 belongs to neither window.
    for (int16_t handle : {0, 5}) {
        acc_top_window(handle);
        acc_close_window(handle);
        acc_move_window(handle, 100, 100, 50, 50);
        acc_redraw(handle, CARDTREE, ROOT, {0, 0, 640, 480});
    }
    EXPECT_TRUE(fake::state.log.empty());
    EXPECT_EQ(acc_card_win.handle, 1);
}

TEST_F(ShellTest, AMovedWindowLandsOnAnAlignedXAndItsTreeFollows) {
    acc_office_win.outer = {223, 141, 202, 197};
    acc_open_office_window();
    fake::state.log.clear();
    // The requested x of 100 aligns to 112, less 1 for the frame: 111. The work area then starts
    // at 112, a multiple of 16, while y is taken as given.
    acc_move_window(1, 100, 200, 202, 197);
    EXPECT_EQ(fake::state.log, (Log{
                                   "wind_set 1 5 111 200 202 197",
                                   "wind_get 1 4",
                                   "wind_get 1 5",
                               }));
    EXPECT_EQ(acc_office_win.outer.g_x, 111);
    EXPECT_EQ(acc_office_win.outer.g_y, 200);
    EXPECT_EQ(acc_office_win.work.g_x, 112);
    EXPECT_EQ(CALTREE[ROOT].ob_x, 112);
    EXPECT_EQ(CALTREE[ROOT].ob_y, 220);

    // Closed, the window keeps its place and opens there again.
    acc_close_window(1);
    fake::state.log.clear();
    acc_open_office_window();
    // The fake does not reuse handles, so the reopened window is 2 while its rectangle is the one
    // stored by the move.
    EXPECT_EQ(fake::calls("wind_open"), Log{"wind_open 2 111 200 202 197"});
}

TEST_F(ShellTest, RedrawDrawsTheClipInsideEachVisibleRectangle) {
    acc_open_card_window();
    fake::state.rects = {{0, 100, 200, 100}, {300, 100, 100, 100}, {500, 300, 50, 50}};
    fake::state.log.clear();
    // The clip covers x 150 to 350 and y 150 to 250. It meets the first rectangle in 150 to 200
    // and the second in 300 to 350, both over y 150 to 200. The third, starting at x 500, is
    // fetched but not drawn, and one more wind_get finds the end of the list.
    acc_redraw(1, CARDTREE, 8, {150, 150, 200, 100});
    EXPECT_EQ(fake::state.log, (Log{
                                   "graf_mouse 256",
                                   "wind_get 1 11",
                                   "objc_draw 8 10 150 150 50 50",
                                   "wind_get 1 12",
                                   "objc_draw 8 10 300 150 50 50",
                                   "wind_get 1 12",
                                   "wind_get 1 12",
                                   "graf_mouse 257",
                               }));
}

TEST_F(ShellTest, AFullyCoveredWindowDrawsNothing) {
    acc_open_office_window();
    fake::state.log.clear();
    // No visible rectangles are set, so the first query already ends the walk. Today's mark is
    // still updated beforehand, and the mouse is hidden and shown again as a pair.
    acc_redraw(1, CALTREE, ROOT, {0, 0, 640, 480});
    EXPECT_EQ(fake::state.log,
              (Log{"ofc_mark_today", "graf_mouse 256", "wind_get 1 11", "graf_mouse 257"}));
}

} // namespace
