// In-place editing of the card in front, driven from the card window's own key events and the
// clicks on its lines (the window is no dialog). The lines' text buffers are the fields of the
// card's data record, so ending an edit writes what is on the screen.
#include "cardfile/edit.h"

#include "cardfile/storage.h"
#include "gem/aes.h"
#include "support/trees/trees.h"

int16_t card_editing;
int16_t card_edit_obj;
int16_t card_edit_idx;

static void card_edit(int16_t key, int16_t kind) {
    objc_edit(CARDTREE, card_edit_obj, key, &card_edit_idx, kind);
}

void card_key(int16_t key) {
    int16_t c = key & 0xFF;
    int16_t new_line = c == 13 || c == 10;
    if (!card_editing) {
        if (new_line && card_count != 0)
            card_edit_start(CARD_LINE1);
        return;
    }
    if (!new_line) {
        card_edit(key, ED_CHAR);
        return;
    }
    card_edit(0, ED_END);
    card_edit_obj = card_edit_obj == CARD_LINE7 ? CARD_LINE1 : card_edit_obj + 1;
    card_edit(0, ED_INIT);
}

// A card that cannot be written is not edited: nothing typed could be kept.
void card_edit_start(int16_t object) {
    if (card_count == 0 || (!card_editing && card_refuse_change()))
        return;
    if (card_editing && card_edit_obj != object)
        card_edit_end();
    if (card_editing)
        return;
    card_edit_obj = object;
    card_edit(0, ED_INIT);
    card_editing = 1;
}

void card_edit_end() {
    if (!card_editing)
        return;
    if (card_count != 0)
        card_write_lines(card_record);
    card_edit(0, ED_END);
    card_editing = 0;
}

void card_edit_hide() {
    if (card_editing)
        card_edit(0, ED_END);
}

// GEM's field editing shows the cursor only at the end of the text: it is brought back to
// its place with as many steps to the left.
void card_edit_show() {
    if (!card_editing)
        return;
    int16_t idx = card_edit_idx;
    card_edit(0, ED_INIT);
    for (int16_t steps = int16_t(card_edit_idx - idx); steps > 0; steps--)
        card_edit(KEY_LEFT, ED_CHAR);
}

void card_reset_edit() {
    card_editing = 0;
    card_edit_obj = 0;
    card_edit_idx = 0;
}
