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

// How far a click moves the stack, by object: the titles and the card outlines at the same
// height of the stack lead to the same card.
struct CARD_CLICK_MOVE {
    int16_t object, distance;
};
// clang-format off
static const CARD_CLICK_MOVE CARD_CLICK_MOVES[] = {
    {25, 5},  {1, 5},   // five places on: the top title and the top card
    {26, 4},  {2, 4},
    {27, 3},  {3, 3},
    {28, 2},  {4, 2},
    {29, 1},  {5, 1},   // the card right behind the one in front
    {30, -1}, {17, -1}, // the card right before it
    {31, -2}, {18, -2},
    {32, -3}, {19, -3},
    {33, -4}, {20, -4},
    {34, -5},           // the lowest title, which has no card outline
};
// clang-format on

// 0 for any object that does not move the stack.
static int16_t card_click_move(int16_t object) {
    for (const CARD_CLICK_MOVE& move : CARD_CLICK_MOVES)
        if (move.object == object)
            return move.distance;
    return 0;
}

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

// Moves are worked in 32 bits and kept within 16: five past card 32767 clamps to the last card.
static void card_move_stack(int16_t distance) {
    int32_t target = static_cast<int32_t>(card_pos) + distance;
    card_pos = static_cast<int16_t>(target > CARD_MAX_COUNT ? CARD_MAX_COUNT : target);
    card_nf_hide = card_nf_shown;
    card_display();
}

void card_click(int16_t x, int16_t y) {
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

void card_reset_edit() {
    card_editing = 0;
    card_edit_obj = 0;
    card_edit_idx = 0;
}
