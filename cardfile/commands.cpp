// The commands of the card window's menu bar, and the dialog routine of the card file. The
// menu's titles and items are MENUTREE's object numbers; the title chosen is shown normal
// again before the command runs.
#include "cardfile/commands.h"

#include "cardfile/display.h"
#include "cardfile/edit.h"
#include "cardfile/index.h"
#include "cardfile/storage.h"
#include "gem/aes.h"
#include "shell/windows.h"
#include "support/objtext/objtext.h"
#include "support/tones/tones.h"
#include "support/trees/trees.h"

constexpr int16_t CARD_DRAW_DEPTH = 10;
constexpr int16_t CARD_EXIT_MASK = 0x7FFF; // form_do sets bit 15 for a double click

static void card_file_command(int16_t item) {
    switch (item) {
    case MENU_OPEN_FILE:
        card_cmd_open_file();
        break;
    case MENU_DELETE_FILE:
        card_cmd_delete_file();
        break;
    case MENU_STANDARD:
        card_cmd_standard();
        break;
    case MENU_EXIT:
        card_cmd_exit();
        break;
    default:
        break;
    }
}

static void card_card_command(int16_t item) {
    switch (item) {
    case MENU_NEW_CARD:
        card_insert();
        break;
    case MENU_SEARCH:
        card_search(1);
        break;
    case MENU_DELETE_CARD:
        card_delete();
        break;
    default:
        break;
    }
}

void card_menu() {
    int16_t title = acc_msg[3];
    int16_t item = acc_msg[4];
    menu_tnormal(MENUTREE, title, 1);
    switch (title) {
    case MENU_FILE_TITLE:
        card_file_command(item);
        break;
    case MENU_CARD_TITLE:
        card_card_command(item);
        break;
    case MENU_AN_TITLE:
    case MENU_OZ_TITLE:
        card_letter_tab(item);
        break;
    default:
        if (item == MENU_INFO)
            card_dialog(INFOTREE, -1);
        break;
    }
}

// A line being edited stays in edit through the box. Its XOR cursor is taken away first, so
// that the box's background is saved without it, and put back where it stood afterwards.
int16_t card_dialog(OBJECT* tree, int16_t start) {
    card_edit_hide();
    GRECT box = acc_place_dialog(tree);
    form_dial(FMD_START, 0, 0, 0, 0, box.g_x, box.g_y, box.g_w, box.g_h);
    objc_draw(tree, ROOT, CARD_DRAW_DEPTH, box.g_x, box.g_y, box.g_w, box.g_h);
    int16_t exit = form_do(tree, start) & CARD_EXIT_MASK;
    while (tree == INFOTREE && exit == INFO_PICTURE) {
        ofc_play_tones(INFO_TONES);
        exit = form_do(tree, start) & CARD_EXIT_MASK;
    }
    obj_normal(tree, exit, 1);
    form_dial(FMD_FINISH, 0, 0, 0, 0, box.g_x, box.g_y, box.g_w, box.g_h);
    card_edit_show();
    return exit;
}

void card_cmd_exit() {
    card_close_set();
    if (acc_menubar_shown) {
        menu_bar(MENUTREE, 0);
        acc_menubar_shown = 0;
    }
    wind_close(acc_card_win.handle);
    wind_delete(acc_card_win.handle);
    acc_card_win.handle = 0;
    str_copy(card_path, card_default_path);
}

void card_reset() {
    card_reset_storage();
    card_reset_index();
    card_reset_display();
    card_reset_edit();
}
