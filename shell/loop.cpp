// The event loop and the dispatch of AES messages. Each pass reads the top window once, before
// the message of the same pass is handled, and routes keys and clicks by it; the office's clock
// tick runs after every event. A pass holds the screen-update lock from the event on, so the
// dialogs, alerts and tones of a pass keep every other GEM process from drawing.

#include "shell/loop.h"
#include "shell/opening.h"

#include "cardfile/commands.h"
#include "cardfile/display.h"
#include "cardfile/edit.h"
#include "cardfile/storage.h"
#include "gem/aes.h"
#include "office/clock.h"
#include "office/entry.h"
#include "office/planner.h"
#include "shell/start.h"
#include "support/trees/trees.h"
#include "windows/windows.h"

static constexpr int16_t LOOP_EVENTS = MU_KEYBD | MU_BUTTON | MU_MESAG | MU_TIMER;
static constexpr int16_t CARD_PAGE = 7; // cards a page arrow moves

// The top window's handle, with the desktop's 0 made -1 so that it never equals the 0 of a
// closed window.
static int16_t top_window() {
    int16_t top, unused;
    wind_get(0, WF_TOP, &top, &unused, &unused, &unused);
    return top == 0 ? -1 : top;
}

static void route_key(int16_t top, int16_t key) {
    if (top == acc_card_win.handle)
        card_key(key);
    else if (top == acc_office_win.handle)
        ofc_key(CALTREE, key);
}

static void route_click(int16_t top, int16_t mx, int16_t my) {
    if (top == acc_card_win.handle)
        card_click(mx, my);
    else if (top == acc_office_win.handle)
        ofc_click(mx, my);
}

void acc_event_pass() {
    int32_t timer_ms = ofc_timer_interval();
    int16_t mx, my, button, kstate, key, clicks;
    int16_t events = evnt_multi(LOOP_EVENTS, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, acc_msg,
                                uint16_t(timer_ms & 0xFFFF), uint16_t(timer_ms >> 16), &mx, &my,
                                &button, &kstate, &key, &clicks);
    wind_update(BEG_UPDATE);
    int16_t top = -1;
    if (events != 0)
        top = top_window();
    if (events & MU_MESAG)
        acc_dispatch();
    if (events & MU_KEYBD)
        route_key(top, key);
    if (events & MU_BUTTON)
        route_click(top, mx, my);
    ofc_tick();
    wind_update(END_UPDATE);
}

void acc_event_loop() {
    for (;;)
        acc_event_pass();
}

// A user action moves the card in front: a not-found box still shown goes with the display.
static void show_card_at(int32_t pos) {
    card_pos = int16_t(pos > 32767 ? 32767 : pos < -32768 ? -32768 : pos);
    card_nf_hide = card_nf_shown;
    card_display();
}

static void on_ac_open(int16_t menu_id) {
    ofc_tick();
    if (menu_id == acc_office_menu_id) {
        if (acc_office_win.handle != 0)
            acc_top_window(acc_office_win.handle);
        else
            acc_open_office_window();
    } else if (menu_id == acc_card_menu_id) {
        if (acc_card_win.handle != 0)
            acc_top_window(acc_card_win.handle);
        else
            acc_open_card_window();
    }
}

// GEM has removed both windows itself; only the handles are forgotten.
static void on_ac_close() {
    graf_mouse(HOURGLASS, nullptr);
    card_close_set();
    acc_card_win.handle = 0;
    acc_office_win.handle = 0;
    ofc_leave_alarm_setting();
    card_nf_hide = card_nf_shown;
    graf_mouse(ARROW, nullptr);
}

static void on_redraw(int16_t handle, OBJECT* tree) {
    GRECT clip = {acc_msg[4], acc_msg[5], acc_msg[6], acc_msg[7]};
    int16_t card_window = tree != nullptr && tree == CARDTREE;
    if (card_window)
        card_edit_hide();
    acc_redraw(handle, tree, ROOT, clip);
    if (card_window) {
        card_edit_show();
        card_display();
    }
}

static void on_topped(int16_t handle) {
    card_edit_end();
    acc_top_window(handle);
}

static void on_closed(int16_t handle) {
    card_edit_end();
    acc_close_window(handle);
}

static void on_menu() {
    card_nf_hide = card_nf_shown;
    card_menu();
}

// The page and line arrows move by 7 and 1 cards; the horizontal ones leave the position.
static void on_arrowed(OBJECT* tree, int16_t code) {
    if (tree != CARDTREE)
        return;
    int32_t pos = card_pos;
    switch (code) {
    case WA_UPPAGE:
        pos += CARD_PAGE;
        break;
    case WA_DNPAGE:
        pos -= CARD_PAGE;
        break;
    case WA_UPLINE:
        pos += 1;
        break;
    case WA_DNLINE:
        pos -= 1;
        break;
    default:
        break;
    }
    show_card_at(pos);
}

// The slider runs opposite to the position: its top (0) is the last card, its bottom (1000)
// the first. Worked in double in this order, the product truncated toward zero; it stays far
// inside 32 bits, and show_card_at makes 32768 or more 32767.
static void on_vslid(OBJECT* tree, int16_t slider) {
    if (tree != CARDTREE)
        return;
    double per_step = double(card_count) / 1000.0;
    double pos = per_step * double(1001 - slider);
    show_card_at(int32_t(pos));
}

void acc_dispatch() {
    int16_t handle = acc_msg[3];
    OBJECT* tree = nullptr;
    if (handle != 0 && handle == acc_card_win.handle)
        tree = CARDTREE;
    else if (handle != 0 && handle == acc_office_win.handle)
        tree = CALTREE;
    switch (acc_msg[0]) {
    case AC_OPEN:
        on_ac_open(acc_msg[4]);
        break;
    case AC_CLOSE:
        on_ac_close();
        break;
    case SH_WDRAW:
        ofc_reload_today();
        break;
    case WM_REDRAW:
        on_redraw(handle, tree);
        break;
    case WM_TOPPED:
        on_topped(handle);
        break;
    case WM_CLOSED:
        on_closed(handle);
        break;
    case WM_MOVED:
        acc_move_window(handle, acc_msg[4], acc_msg[5], acc_msg[6], acc_msg[7]);
        break;
    case MN_SELECTED:
        on_menu();
        break;
    case WM_ARROWED:
        on_arrowed(tree, acc_msg[4]);
        break;
    case WM_VSLID:
        on_vslid(tree, acc_msg[4]);
        break;
    default:
        break;
    }
}
