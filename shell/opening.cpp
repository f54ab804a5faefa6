// Opening, topping and closing the two windows, and the menu bar that follows the window in
// front: MENUTREE while the card window is the one in front; acc_menubar_shown says whether it
// is installed. The card window opens with its card file set and closes it; the office window
// opens on the current month. Everything here runs inside the event loop's screen-update lock.

#include "shell/opening.h"

#include "cardfile/commands.h"
#include "cardfile/display.h"
#include "cardfile/storage.h"
#include "gem/aes.h"
#include "office/clock.h"
#include "support/calendar/calendar.h"
#include "support/dos/dos.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"
#include "windows/windows.h"

static const char NO_WINDOW_ALERT[] = "[3][All windows are   |allready taken !][ GO ON  ]";
static const char OFFICE_TITLE[] = " ORVA Calender ";

// A window as large as the desktop, so that it can later be moved anywhere; -1 when GEM has
// no window left, after an alert says so.
static int16_t create_window(int16_t kind) {
    int16_t handle = wind_create(kind, int16_t(acc_align_x(acc_desk.g_x) - 1), acc_desk.g_y,
                                 acc_desk.g_w, acc_desk.g_h);
    if (handle < 0)
        form_alert(1, NO_WINDOW_ALERT);
    return handle;
}

// Opens the window at its outer rectangle and lays tree on its work area.
static void open_window(WINDOW_STATE* win, OBJECT* tree) {
    wind_open(win->handle, win->outer.g_x, win->outer.g_y, win->outer.g_w, win->outer.g_h);
    if (win == &acc_card_win)
        wind_set(win->handle, WF_HSLSIZE, 1000, 0, 0, 0); // the card window never scrolls sideways
    wind_get(win->handle, WF_WORKXYWH, &win->work.g_x, &win->work.g_y, &win->work.g_w,
             &win->work.g_h);
    tree[ROOT].ob_x = win->work.g_x;
    tree[ROOT].ob_y = win->work.g_y;
}

void acc_open_card_window() {
    graf_mouse(HOURGLASS, nullptr);
    if (!card_open_set(1)) {
        graf_mouse(ARROW, nullptr);
        return;
    }
    int16_t handle = create_window(CARD_WINDOW_KIND);
    if (handle < 0) {
        // The card file set stays open: the next opening finds it so, and AC_CLOSE closes it.
        graf_mouse(ARROW, nullptr);
        return;
    }
    acc_card_win.handle = handle;
    acc_show_menu_bar(1);
    card_set_window_title();
    open_window(&acc_card_win, CARDTREE);
    card_nf_hide = card_nf_shown;
    graf_mouse(ARROW, nullptr);
}

// The calendar opens on the current month, with the arrows stepping months.
static void reset_calendar() {
    obj_check(CALTREE, CAL_MONTH, 0);
    obj_normal(CALTREE, CAL_YEAR, 0);
    ofc_cal.step_unit = 1;
    int16_t year, month, day;
    sys_get_date(&year, &month, &day);
    ofc_cal.shown_year = year;
    ofc_cal.shown_month = int16_t(month - 1);
    ofc_layout_month(ofc_cal.shown_year);
}

void acc_open_office_window() {
    graf_mouse(HOURGLASS, nullptr);
    int16_t handle = create_window(OFFICE_WINDOW_KIND);
    if (handle < 0) {
        graf_mouse(ARROW, nullptr);
        return;
    }
    acc_office_win.handle = handle;
    acc_show_menu_bar(0);
    wind_set(handle, WF_NAME, OFFICE_TITLE);
    open_window(&acc_office_win, CALTREE);
    reset_calendar();
    graf_mouse(ARROW, nullptr);
}

void acc_top_window(int16_t handle) {
    WINDOW_STATE* win = acc_window_of(handle);
    if (!win)
        return;
    acc_show_menu_bar(win == &acc_card_win ? 1 : 0);
    wind_set(handle, WF_TOP, 0, 0, 0, 0);
}

void acc_close_window(int16_t handle) {
    WINDOW_STATE* win = acc_window_of(handle);
    if (!win)
        return;
    if (win == &acc_card_win) {
        card_close_window();
        return;
    }
    // The flag is not looked at: the bar is installed even when it is already there.
    menu_bar(MENUTREE, 1);
    acc_menubar_shown = 1;
    acc_remove_window(win);
    // An alarm call's time left on the clock is set: with no window, no one sets it further.
    ofc_leave_alarm_setting();
}
