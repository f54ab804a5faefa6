// The accessory's two windows: the card window shows CARDTREE, the office window CALTREE.
// While a window is open its tree's root lies on the window's work area. The card file and the
// office draw into them through acc_redraw; opening and closing them is shell/opening's.
// Everything here runs inside the screen-update lock of start-up or of the event loop.

#include "windows/windows.h"

#include "gem/aes.h"
#include "support/calendar/calendar.h"
#include "support/trees/trees.h"

WINDOW_STATE acc_card_win;
WINDOW_STATE acc_office_win;
int16_t acc_menubar_shown;
GRECT acc_desk;
int16_t acc_msg[8];

WINDOW_STATE* acc_window_of(int16_t handle) {
    if (handle == 0)
        return nullptr;
    if (handle == acc_card_win.handle)
        return &acc_card_win;
    if (handle == acc_office_win.handle)
        return &acc_office_win;
    return nullptr;
}

void acc_move_window(int16_t handle, int16_t x, int16_t y, int16_t w, int16_t h) {
    WINDOW_STATE* win = acc_window_of(handle);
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
    WINDOW_STATE* win = acc_window_of(handle);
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

void acc_place_window(OBJECT* tree, GRECT* outer, int16_t kind) {
    int16_t w = tree[ROOT].ob_width;
    int16_t h = tree[ROOT].ob_height;
    int16_t x = int16_t(acc_desk.g_w / 2 - w / 2);
    int16_t y = int16_t(acc_desk.g_h / 2 - h / 2 + acc_desk.g_y);
    wind_calc(WC_BORDER, kind, x, y, w, h, &outer->g_x, &outer->g_y, &outer->g_w, &outer->g_h);
    outer->g_x = int16_t(acc_align_x(outer->g_x) - 1);
}

void acc_reset_windows() {
    acc_card_win = WINDOW_STATE{};
    acc_office_win = WINDOW_STATE{};
    acc_menubar_shown = 0;
    acc_desk = GRECT{};
    for (int16_t i = 0; i < 8; ++i)
        acc_msg[i] = 0;
}
