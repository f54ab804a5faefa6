// The dialog routine of the card file: SEARCHTREE for the Card menu, INFOTREE for the
// information box, each centred with x on 16 pixels and drawn over the card window.
#include "cardfile/dialog.h"

#include "cardfile/edit.h"
#include "gem/aes.h"
#include "support/objtext/objtext.h"
#include "support/tones/tones.h"
#include "support/trees/trees.h"
#include "windows/windows.h"

constexpr int16_t CARD_DRAW_DEPTH = 10;

// A line being edited stays in edit through the box. Its XOR cursor is taken away first, so
// that the box's background is saved without it, and put back where it was afterwards.
int16_t card_dialog(OBJECT* tree, int16_t start) {
    card_edit_hide();
    GRECT box = acc_place_dialog(tree);
    form_dial(FMD_START, 0, 0, 0, 0, box.g_x, box.g_y, box.g_w, box.g_h);
    objc_draw(tree, ROOT, CARD_DRAW_DEPTH, box.g_x, box.g_y, box.g_w, box.g_h);
    int16_t exit = form_do(tree, start) & FORM_EXIT_OBJECT;
    while (tree == INFOTREE && exit == INFO_PICTURE) {
        ofc_play_tones(INFO_TONES);
        exit = form_do(tree, start) & FORM_EXIT_OBJECT;
    }
    obj_normal(tree, exit, 1);
    form_dial(FMD_FINISH, 0, 0, 0, 0, box.g_x, box.g_y, box.g_w, box.g_h);
    card_edit_show();
    return exit;
}
