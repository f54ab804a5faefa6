// The card window's partial redraw and the hiding and showing of CARDTREE's objects in it. The
// area drawn is the object's grown by one pixel, through the window's rectangle list.

#include "cardfile/window.h"

#include "gem/aes.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"
#include "windows/windows.h"

void obj_card_redraw(OBJECT* tree, int16_t object, int16_t start) {
    int16_t x, y;
    objc_offset(tree, object, &x, &y);
    // One pixel more on every side covers an outer border of one pixel as well.
    GRECT clip = {int16_t(x - 1), int16_t(y - 1), int16_t(tree[object].ob_width + 2),
                  int16_t(tree[object].ob_height + 2)};
    acc_redraw(acc_card_win.handle, tree, start, clip);
}

void obj_card_hide(int16_t object) {
    obj_set_flag(CARDTREE, object, HIDETREE, 1);
    obj_card_redraw(CARDTREE, object, ROOT);
}

void obj_card_show(int16_t object) {
    obj_set_flag(CARDTREE, object, HIDETREE, 0);
    obj_card_redraw(CARDTREE, object, ROOT);
}
