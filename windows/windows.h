// The accessory's two windows: their records, moving, redrawing through GEM's rectangle lists,
// and the places of windows and dialogs; the desktop's work area and the AES message buffer.
#pragma once

#include "gem/aes.h"
#include "gem/gem.h"
#include "support/geometry/geometry.h"
#include "support/trees/trees.h"

struct WINDOW_STATE {
    int16_t handle; // 0 while the window is not open
    GRECT work;
    GRECT outer; // kept while closed: the window reopens where it was
};

constexpr int16_t CARD_WINDOW_KIND = 0x0FCB;
constexpr int16_t OFFICE_WINDOW_KIND = 0x000B;

extern WINDOW_STATE acc_card_win;
extern WINDOW_STATE acc_office_win;
extern int16_t acc_menubar_shown;
extern GRECT acc_desk;     // the desktop's work area, read at start-up
extern int16_t acc_msg[8]; // the AES message buffer of the event loop
// Both windows closed with no place yet, no menu bar, no desktop area, an empty message.
void acc_reset_windows();

// The record of an open window of the accessory; nullptr for any other handle (0 included,
// which is no open window).
WINDOW_STATE* acc_window_of(int16_t handle);
void acc_move_window(int16_t handle, int16_t x, int16_t y, int16_t w, int16_t h);
// Draws tree from start inside clip (screen coordinates) and the window's visible rectangles;
// a handle of neither window does nothing.
void acc_redraw(int16_t handle, OBJECT* tree, int16_t start, GRECT clip);

void acc_place_window(OBJECT* tree, GRECT* outer, int16_t kind);

// Installs MENUTREE as the menu bar (1) or removes it (0), unless acc_menubar_shown says it
// already is so.
inline void acc_show_menu_bar(int16_t show) {
    if (acc_menubar_shown == show)
        return;
    menu_bar(MENUTREE, show);
    acc_menubar_shown = show;
}

// Closes and deletes an open window and forgets its handle; its place is kept for reopening.
inline void acc_remove_window(WINDOW_STATE* win) {
    int16_t handle = win->handle;
    win->handle = 0;
    wind_close(handle);
    wind_delete(handle);
}

// Places a dialog for form_do: its rectangle from form_center with x on 16 pixels, as the
// windows are; the root keeps its place inside the rectangle, so that its outline lies within
// what FMD_FINISH restores. The card file's and the office's dialogs share it.
inline GRECT acc_place_dialog(OBJECT* tree) {
    GRECT box;
    form_center(tree, &box.g_x, &box.g_y, &box.g_w, &box.g_h);
    int16_t inset_x = int16_t(tree[ROOT].ob_x - box.g_x);
    int16_t inset_y = int16_t(tree[ROOT].ob_y - box.g_y);
    box.g_x = acc_align_x(box.g_x);
    tree[ROOT].ob_x = int16_t(box.g_x + inset_x);
    tree[ROOT].ob_y = int16_t(box.g_y + inset_y);
    return box;
}
