// The accessory's two windows: the card window shows CARDTREE, the office window CALTREE.
// While a window is open its tree's root lies on the window's work area. MENUTREE is the menu
// bar while the card window is the one in front; acc_menubar_shown says whether it is installed.
// Everything here runs inside the screen-update lock of start-up or of the event loop.

#include "shell/windows.h"

#include "cardfile/display.h"
#include "cardfile/storage.h"
#include "gem/aes.h"
#include "office/calendar.h"
#include "shell/start.h"
#include "support/dos/dos.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"

WINDOW_STATE acc_card_win;
WINDOW_STATE acc_office_win;
int16_t acc_menubar_shown;

static const char NO_WINDOW_ALERT[] = "[3][All windows are   |allready taken !][ GO ON  ]";
static const char OFFICE_TITLE[] = " ORVA Calender ";

// The record of an open window of the accessory; nullptr for any other handle (0 included,
// which is no open window).
static WINDOW_STATE* window_of(int16_t handle) {
    if (handle == 0)
        return nullptr;
    if (handle == acc_card_win.handle)
        return &acc_card_win;
    if (handle == acc_office_win.handle)
        return &acc_office_win;
    return nullptr;
}

static void show_menu_bar(int16_t show) {
    if (acc_menubar_shown == show)
        return;
    menu_bar(MENUTREE, show);
    acc_menubar_shown = show;
}

// A window as large as the desktop, so that it can later be moved anywhere; -1 when GEM has
// no window left, after telling the user.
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
    show_menu_bar(1);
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
    show_menu_bar(0);
    wind_set(handle, WF_NAME, OFFICE_TITLE);
    open_window(&acc_office_win, CALTREE);
    reset_calendar();
    graf_mouse(ARROW, nullptr);
}

void acc_top_window(int16_t handle) {
    WINDOW_STATE* win = window_of(handle);
    if (!win)
        return;
    show_menu_bar(win == &acc_card_win ? 1 : 0);
    wind_set(handle, WF_TOP, 0, 0, 0, 0);
}

void acc_close_window(int16_t handle) {
    WINDOW_STATE* win = window_of(handle);
    if (!win)
        return;
    if (win == &acc_card_win) {
        card_close_set();
        show_menu_bar(0);
    } else {
        // The flag is not looked at: the bar is installed even when it is already there.
        menu_bar(MENUTREE, 1);
        acc_menubar_shown = 1;
    }
    win->handle = 0;
    wind_close(handle);
    wind_delete(handle);
}

void acc_move_window(int16_t handle, int16_t x, int16_t y, int16_t w, int16_t h) {
    WINDOW_STATE* win = window_of(handle);
    if (!win)
        return;
    wind_set(handle, WF_CURRXYWH, int16_t(acc_align_x(x) - 1), y, w, h);
    wind_get(handle, WF_WORKXYWH, &win->work.g_x, &win->work.g_y, &win->work.g_w, &win->work.g_h);
    wind_get(handle, WF_CURRXYWH, &win->outer.g_x, &win->outer.g_y, &win->outer.g_w,
             &win->outer.g_h);
    OBJECT* tree = win == &acc_card_win ? CARDTREE : CALTREE;
    tree[ROOT].ob_x = win->work.g_x;
    tree[ROOT].ob_y = win->work.g_y;
}

void acc_redraw(int16_t handle, OBJECT* tree, int16_t start, GRECT clip) {
    WINDOW_STATE* win = window_of(handle);
    if (!win)
        return;
    if (win == &acc_office_win)
        ofc_mark_today();
    graf_mouse(M_OFF, nullptr);
    GRECT r;
    wind_get(handle, WF_FIRSTXYWH, &r.g_x, &r.g_y, &r.g_w, &r.g_h);
    while (r.g_w != 0 && r.g_h != 0) {
        if (acc_intersect(&clip, &r))
            objc_draw(tree, start, 10, r.g_x, r.g_y, r.g_w, r.g_h);
        wind_get(handle, WF_NEXTXYWH, &r.g_x, &r.g_y, &r.g_w, &r.g_h);
    }
    graf_mouse(M_ON, nullptr);
}

int16_t acc_align_x(int16_t x) {
    int16_t aligned = int16_t(x & ~15);
    return (x & 12) ? int16_t(aligned + 16) : aligned;
}

void acc_place_window(OBJECT* tree, GRECT* outer, int16_t kind) {
    int16_t w = tree[ROOT].ob_width;
    int16_t h = tree[ROOT].ob_height;
    int16_t x = int16_t(acc_desk.g_w / 2 - w / 2);
    int16_t y = int16_t(acc_desk.g_h / 2 - h / 2 + acc_desk.g_y);
    wind_calc(WC_BORDER, kind, x, y, w, h, &outer->g_x, &outer->g_y, &outer->g_w, &outer->g_h);
    outer->g_x = int16_t(acc_align_x(outer->g_x) - 1);
}

int16_t acc_intersect(const GRECT* a, GRECT* b) {
    int16_t right = acc_min(int16_t(b->g_x + b->g_w), int16_t(a->g_x + a->g_w));
    int16_t bottom = acc_min(int16_t(b->g_y + b->g_h), int16_t(a->g_y + a->g_h));
    int16_t x = acc_max(b->g_x, a->g_x);
    int16_t y = acc_max(b->g_y, a->g_y);
    *b = {x, y, int16_t(right - x), int16_t(bottom - y)};
    return (right > x && bottom > y) ? 1 : 0;
}

int16_t acc_min(int16_t a, int16_t b) {
    return a < b ? a : b;
}

int16_t acc_max(int16_t a, int16_t b) {
    return a > b ? a : b;
}
