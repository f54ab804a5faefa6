// In-place editing of the card in front, driven from the card window's own key and button
// events (the window is no dialog). The lines' text buffers are the fields of the card's data
// record, so ending an edit writes what is on the screen.
#include "cardfile/edit.h"

#include "cardfile/display.h"
#include "cardfile/storage.h"
#include "gem/aes.h"
#include "support/trees/trees.h"

int16_t card_editing;
int16_t card_edit_obj;
int16_t card_edit_idx;

constexpr int16_t CARD_FIND_DEPTH = 10;

// How far a click on a title or a card outline moves the stack; 0 for any other object.
static int16_t card_click_move(int16_t object)
{
    switch (object) {
    case 25: case 1: return 5;
    case 26: case 2: return 4;
    case 27: case 3: return 3;
    case 28: case 4: return 2;
    case 29: case 5: return 1;
    case 30: case 17: return -1;
    case 31: case 18: return -2;
    case 32: case 19: return -3;
    case 33: case 20: return -4;
    case 34: return -5;
    default: return 0;
    }
}

static void card_edit(int16_t key, int16_t kind)
{
    objc_edit(CARDTREE, card_edit_obj, key, &card_edit_idx, kind);
}

void card_key(int16_t key)
{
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

void card_edit_start(int16_t object)
{
    if (card_count == 0)
        return;
    if (card_editing && card_edit_obj != object)
        card_edit_end();
    if (card_editing)
        return;
    card_edit_obj = object;
    card_edit(0, ED_INIT);
    card_editing = 1;
}

void card_edit_end()
{
    if (!card_editing)
        return;
    if (card_count != 0)
        card_write_lines(card_record);
    card_edit(0, ED_END);
    card_editing = 0;
}

// Moves are worked in 32 bits and kept within 16: five past card 32767 clamps to the last card.
static void card_move_stack(int16_t distance)
{
    int32_t target = static_cast<int32_t>(card_pos) + distance;
    card_pos = static_cast<int16_t>(target > CARD_MAX_COUNT ? CARD_MAX_COUNT : target);
    card_nf_hide = card_nf_shown;
    card_display();
}

void card_click(int16_t x, int16_t y)
{
    int16_t object = objc_find(CARDTREE, ROOT, CARD_FIND_DEPTH, x, y);
    if (object < 0)
        object = 0;
    else if (!graf_watchbox(CARDTREE, object, NORMAL, NORMAL))
        object = 0;
    if (object >= CARD_LINE1 && object <= CARD_LINE7) {
        card_edit_start(object);
        return;
    }
    int16_t distance = card_click_move(object);
    if (distance != 0)
        card_move_stack(distance);
}
