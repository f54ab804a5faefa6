// The event loop's pass and the dispatch of the nine messages: what evnt_multi is asked for,
// where keys and clicks go, the card window's arrows and slider, and the rest of the messages.

#include "shell_fixture.h"

#include "cardfile/commands.h"
#include "cardfile/display.h"
#include "cardfile/storage.h"
#include "shell/loop.h"
#include "support/trees/trees.h"

namespace {

// Drives the shell's event code in two ways and compares the log of the fakes with the calls
// expected. An event queued in fake::state.inputs goes through a whole acc_event_pass, with its
// lock, tick and top window; a message given to dispatch goes straight to acc_dispatch. Globals
// such as card_pos and card_nf_shown are set beforehand to put the card file in a given state. The
// log keeps growing until it is cleared, so a test clears it before each step whose full log it
// compares.
fake::Event message(int16_t type, int16_t w3 = 0, int16_t w4 = 0, int16_t w5 = 0, int16_t w6 = 0,
                    int16_t w7 = 0) {
    fake::Event e;
    e.events = MU_MESAG;
    int16_t msg[8] = {type, 1, 0, w3, w4, w5, w6, w7};
    std::copy(msg, msg + 8, e.msg);
    return e;
}

// Only the eight message words are used; the event bits, mouse position and key of e play no part,
// and no evnt_multi, lock or top window read appears in the log.
void dispatch(fake::Event e) {
    std::copy(e.msg, e.msg + 8, acc_msg);
    acc_dispatch();
}

class LoopTest : public ShellTest {
  protected:
    // The card window as handle 1 and the office window as handle 2, both open.
    void open_both() {
        // The order fixes the handles, since the fake numbers the windows 1 and 2 as they are
        // opened. Clearing the log afterwards leaves the tests only the calls they cause
        // themselves.
        acc_open_card_window();
        acc_open_office_window();
        fake::state.log.clear();
    }
};

TEST_F(LoopTest, APassWaitsForEverythingWithTheOfficesTimerThenTicksInsideTheLock) {
    fake::modules.timer_ms = 61000;
    fake::state.inputs.push_back(fake::Event{MU_TIMER, {}, 0, 0, 0});
    acc_event_pass();
    // 51 is the sum of keyboard 1, button 2, message 16 and timer 32. 61000 still fits one
    // unsigned word, so the high word is 0.
    EXPECT_EQ(fake::state.log, (Log{
                                   "evnt_multi 51 1 1 1 61000 0",
                                   "wind_update 1",
                                   "wind_get 0 10",
                                   "ofc_tick",
                                   "wind_update 0",
                               }));

    // A timer beyond one word is split into its low and high word.
    fake::state.log.clear();
    fake::modules.timer_ms = 70000;
    fake::state.inputs.push_back(fake::Event{0, {}, 0, 0, 0});
    acc_event_pass();
    // 70000 is 1 * 65536 + 4464, hence the low word 4464 followed by the high word 1.
    EXPECT_EQ(fake::state.log, (Log{
                                   "evnt_multi 51 1 1 1 4464 1",
                                   "wind_update 1",
                                   "ofc_tick", // no events: no top window is read
                                   "wind_update 0",
                               }));
}

TEST_F(LoopTest, KeysAndClicksGoToTheFrontWindowOnly) {
    open_both();
    struct Case {
        int16_t top;
        const char* key;
        const char* click;
    } cases[] = {
        {1, "card_key 7181", "card_click 30 40"},
        {2, "ofc_key 1 7181", "ofc_click 30 40"},
        {0, nullptr, nullptr}, // the desktop
        {5, nullptr, nullptr}, // an application's window
    };
    for (const Case& c : cases) {
        fake::state.log.clear();
        fake::state.top = c.top;
        fake::state.inputs.push_back(fake::Event{MU_KEYBD | MU_BUTTON, {}, 30, 40, KEY_RETURN});
        acc_event_pass();
        Log expected;
        if (c.key)
            expected = {c.key, c.click};
        EXPECT_EQ(fake::calls("card_"), c.top == 1 ? expected : Log{}) << c.top;
        EXPECT_EQ(fake::calls("ofc_k"), c.top == 2 ? Log{c.key} : Log{}) << c.top;
        EXPECT_EQ(fake::calls("ofc_c"), c.top == 2 ? Log{c.click} : Log{}) << c.top;
    }
}

TEST_F(LoopTest, KeysOfAPassWithNoWindowOpenAreDropped) {
    // Both handles are 0; the desktop on top must not count as a closed window.
    fake::state.top = 0;
    fake::state.inputs.push_back(fake::Event{MU_KEYBD | MU_BUTTON, {}, 30, 40, KEY_RETURN});
    acc_event_pass();
    EXPECT_TRUE(fake::calls("card_").empty());
    EXPECT_TRUE(fake::calls("ofc_k").empty());
    EXPECT_TRUE(fake::calls("ofc_c").empty());
}

TEST_F(LoopTest, TheTopWindowIsReadBeforeTheMessageOfTheSamePass) {
    open_both();
    fake::state.top = 2;
    // The message asks for the card window to be topped while the office window is still in front.
    // The key, 0x1E61 or 7777, must go to the window that was in front when the event came in, and
    // the menu bar flag shows that the message was handled as well.
    fake::Event e = message(WM_TOPPED, 1);
    e.events |= MU_KEYBD;
    e.key = 0x1E61;
    fake::state.inputs.push_back(e);
    acc_event_pass();
    EXPECT_EQ(fake::calls("ofc_key"), Log{"ofc_key 1 7777"});
    EXPECT_TRUE(fake::calls("card_key").empty());
    EXPECT_EQ(acc_menubar_shown, 1);
}

TEST_F(LoopTest, AcOpenOpensAWindowOnceAndThenOnlyTopsIt) {
    // The second word passed here picks the window: 0 is the card file and 1 the office. The tick
    // comes first whatever the entry, even for one that is not ours.
    dispatch(message(AC_OPEN, 3, 0));
    EXPECT_EQ(fake::state.log.front(), "ofc_tick");
    EXPECT_EQ(acc_card_win.handle, 1);
    dispatch(message(AC_OPEN, 3, 1));
    EXPECT_EQ(acc_office_win.handle, 2);

    fake::state.log.clear();
    dispatch(message(AC_OPEN, 3, 0));
    // A window that has a handle is not created again. It is topped with wind_set field 10, after
    // the menu bar is shown for the card file or taken away for the office.
    EXPECT_EQ(fake::state.log, (Log{"ofc_tick", "menu_bar 1", "wind_set 1 10 0 0 0 0"}));
    fake::state.log.clear();
    dispatch(message(AC_OPEN, 3, 1));
    EXPECT_EQ(fake::state.log, (Log{"ofc_tick", "menu_bar 0", "wind_set 2 10 0 0 0 0"}));
    fake::state.log.clear();
    dispatch(message(AC_OPEN, 3, 7)); // another accessory's entry
    EXPECT_EQ(fake::state.log, Log{"ofc_tick"});
}

TEST_F(LoopTest, ChangedFilesReloadTodayAndNothingElse) {
    fake::state.log.clear();
    dispatch(message(SH_WDRAW, -1));
    EXPECT_EQ(fake::state.log, Log{"ofc_reload_today"});
}

TEST_F(LoopTest, AcCloseForgetsBothWindowsAndKeepsTheMenuBarFlag) {
    open_both();
    acc_top_window(1);
    card_nf_shown = 1;
    fake::state.log.clear();
    dispatch(message(AC_CLOSE, 0));
    EXPECT_EQ(fake::state.log,
              (Log{"graf_mouse 2", "card_close_set", "ofc_leave_alarm_setting", "graf_mouse 0"}));
    EXPECT_EQ(acc_card_win.handle, 0);
    EXPECT_EQ(acc_office_win.handle, 0);
    EXPECT_EQ(card_nf_hide, 1);
    EXPECT_EQ(acc_menubar_shown, 1);

    // Reopening the card window finds the bar installed and calls no menu_bar.
    fake::state.log.clear();
    dispatch(message(AC_OPEN, 3, 0));
    EXPECT_TRUE(fake::calls("menu_bar").empty());
    EXPECT_NE(acc_card_win.handle, 0);
}

// The XOR edit cursor of the card in front is taken away before the card window is drawn
// over it and put back after, so no stray cursor line is left behind.
TEST_F(LoopTest, ARedrawOfTheCardWindowKeepsTheEditCursorOutOfTheWay) {
    open_both();
    // One visible rectangle covering the whole screen leaves the redraw area uncut, so objc_draw
    // gets 10 20 30 40 as sent.
    fake::state.rects = {{0, 0, 640, 480}};
    fake::state.log.clear();
    dispatch(message(WM_REDRAW, 1, 10, 20, 30, 40));
    // The mouse is hidden (256) and shown again (257) around the walk through the rectangles,
    // fields 11 and 12. The card's contents are drawn last, after the cursor is back.
    EXPECT_EQ(fake::state.log, (Log{"card_edit_hide", "graf_mouse 256", "wind_get 1 11",
                                    "objc_draw 0 10 10 20 30 40", "wind_get 1 12", "graf_mouse 257",
                                    "card_edit_show", "card_display 0 0"}));
}

TEST_F(LoopTest, RedrawTopMoveAndCloseReachTheirWindow) {
    open_both();
    fake::state.rects = {{0, 0, 640, 480}};
    dispatch(message(WM_REDRAW, 1, 10, 20, 30, 40));
    EXPECT_EQ(fake::calls("objc_draw"), Log{"objc_draw 0 10 10 20 30 40"});
    EXPECT_EQ(fake::state.log.back(), "card_display 0 0");
    fake::state.log.clear();
    dispatch(message(WM_REDRAW, 2, 10, 20, 30, 40));
    EXPECT_TRUE(fake::calls("card_display").empty());
    EXPECT_EQ(fake::calls("objc_draw").size(), 1u);
    fake::state.log.clear();
    dispatch(message(WM_REDRAW, 6, 10, 20, 30, 40)); // not ours
    EXPECT_TRUE(fake::state.log.empty());

    dispatch(message(WM_TOPPED, 1));
    EXPECT_EQ(fake::state.log, (Log{"card_edit_end", "menu_bar 1", "wind_set 1 10 0 0 0 0"}));
    fake::state.log.clear();
    dispatch(message(WM_MOVED, 1, 100, 200, 610, 357));
    // Only x is adjusted on a move, from 100 to 111; y, width and height are passed on as they
    // came.
    EXPECT_EQ(fake::state.log.front(), "wind_set 1 5 111 200 610 357");
    fake::state.log.clear();
    dispatch(message(WM_CLOSED, 1));
    EXPECT_EQ(fake::state.log.front(), "card_edit_end");
    EXPECT_EQ(fake::calls("wind_delete"), Log{"wind_delete 1"});
    EXPECT_EQ(acc_card_win.handle, 0);
}

TEST_F(LoopTest, MenuChoicesGoToTheCardFileAfterMarkingTheNotFoundBox) {
    card_nf_shown = 1;
    dispatch(message(MN_SELECTED, MENU_FILE_TITLE, MENU_OPEN_FILE));
    // The 1 is card_nf_hide, copied from card_nf_shown before card_menu is called.
    EXPECT_EQ(fake::state.log, Log{"card_menu 1"});
}

TEST_F(LoopTest, ArrowsMoveTheCardInFront) {
    open_both();
    // A page is 7 cards and a line is 1, and up raises the position. Going below 0 is left to the
    // display, hence 3 - 7 = -4, but 32765 + 7 would not fit 16 bits and stops at 32767. The
    // sideways codes keep the position yet still redraw.
    const int16_t cases[][3] = {
        // code, position before, position handed to the display
        {WA_UPPAGE, 3, 10},        {WA_DNPAGE, 3, -4}, {WA_UPLINE, 3, 4}, {WA_DNLINE, 3, 2},
        {WA_LFPAGE, 3, 3},         {WA_RTPAGE, 3, 3},  {WA_LFLINE, 3, 3}, {WA_RTLINE, 3, 3},
        {WA_UPPAGE, 32765, 32767}, // no wrap into negative positions
    };
    for (const auto& c : cases) {
        fake::state.log.clear();
        card_pos = c[1];
        card_nf_shown = 1;
        card_nf_hide = 0;
        dispatch(message(WM_ARROWED, 1, c[0]));
        EXPECT_EQ(fake::state.log, Log{"card_display " + std::to_string(c[2]) + " 1"}) << c[0];
    }
    fake::state.log.clear();
    dispatch(message(WM_ARROWED, 2, WA_UPPAGE)); // the office window has none
    EXPECT_TRUE(fake::state.log.empty());
}

TEST_F(LoopTest, TheSliderRunsOppositeToThePosition) {
    open_both();
    // The values fit cards * (1000 - slider) / 999 rounded down: 50 cards at 500 give 25000 / 999
    // = 25, and 1000 cards at 0 give 1001. The product needs more than 16 bits, and 32767 cards at
    // 0 would give 32799, so the result is held at 32767.
    const int16_t cases[][3] = {
        // cards, slider, position
        {50, 1, 50}, {50, 500, 25}, {50, 1000, 0},   {10, 500, 5},
        {0, 0, 0},   {0, 500, 0},   {1000, 0, 1001}, {32767, 0, 32767},
    };
    for (const auto& c : cases) {
        fake::state.log.clear();
        card_count = c[0];
        dispatch(message(WM_VSLID, 1, c[1]));
        EXPECT_EQ(fake::state.log, Log{"card_display " + std::to_string(c[2]) + " 0"})
            << c[0] << " cards at " << c[1];
    }
    fake::state.log.clear();
    dispatch(message(WM_VSLID, 2, 500));
    EXPECT_TRUE(fake::state.log.empty());
}

TEST_F(LoopTest, OtherMessagesAreIgnored) {
    open_both();
    // The handle is that of the open card window, so the silence comes from the type and not from
    // an unknown window. The cast gives the list the single element type that a braced loop range
    // needs.
    for (int16_t type : {WM_FULLED, WM_SIZED, WM_HSLID, int16_t(99)})
        dispatch(message(type, 1, 5, 5, 5, 5));
    EXPECT_TRUE(fake::state.log.empty());
}

} // namespace
