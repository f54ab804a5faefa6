// The stack of eleven titles around the card in front. Entry i of the slot table shows the
// card at card_pos - 5 + i; the card in front is either in the stack (objects 6 and 16 shown)
// or pulled out to the right (objects 35 and 8 shown), with a moving box between the two.
// A rebuild reads the eleven slots around card_pos and the one data record of the card.
#include "cardfile/display.h"

#include "cardfile/edit.h"
#include "cardfile/storage.h"
#include "cardfile/window.h"
#include "gem/aes.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"
#include "windows/windows.h"

int16_t card_pos;
int16_t card_shown_pos;
int16_t card_pulled;
int16_t card_nf_show;
int16_t card_nf_shown;
int16_t card_nf_hide;

// The title slots in stack order (CARD_STACK_TITLES), from five places before the card in
// front to five after.
constexpr int16_t CARD_SLOTS = 11;
constexpr int16_t CARD_SLOT_FRONT = 5;

// The box that carries a card between its place in the stack and its pulled-out place.
struct CARD_MOVE {
    int16_t stack_x, stack_y, front_x, front_y, w, h;
};

// A double converted as the slider formulas want it: truncated toward zero to 16 bits.
static int16_t card_truncate(double value) {
    if (value >= 32767.0)
        return 32767;
    if (value <= -32768.0)
        return -32768;
    return static_cast<int16_t>(value);
}

static double card_divide(double a, double b) {
    return b == 0.0 ? 0.0 : a / b;
}

int16_t card_slider_position(int16_t pos, int16_t count) {
    double quotient = card_divide(static_cast<double>(pos - 1), static_cast<double>(count - 1));
    double scaled = quotient * 1000.0;
    double position = 1000.0 - scaled;
    return card_truncate(position);
}

int16_t card_slider_size(int16_t count) {
    double quotient = card_divide(6.0, static_cast<double>(count > 6 ? count : 6));
    double size = quotient * 1000.0;
    return card_truncate(size);
}

static void card_set_slider(int16_t field, int16_t value) {
    if (acc_card_win.handle != 0)
        wind_set(acc_card_win.handle, field, value, 0, 0, 0);
}

static void card_take_move(CARD_MOVE* move) {
    objc_offset(CARDTREE, CARD_MIDDLE_BOX, &move->stack_x, &move->stack_y);
    objc_offset(CARDTREE, CARD_FRONT_TITLE, &move->front_x, &move->front_y);
    move->w = CARDTREE[CARD_FRONT].ob_width;
    move->h = CARDTREE[CARD_FRONT].ob_height;
}

static void card_update_not_found() {
    if (card_nf_show) {
        obj_card_show(CARD_NOTFOUND);
        card_nf_shown = 1;
        card_nf_hide = 0;
        card_nf_show = 0;
    }
    if (card_nf_hide) {
        obj_card_hide(CARD_NOTFOUND);
        card_nf_shown = 0;
        card_nf_hide = 0;
    }
}

static void card_push_back(const CARD_MOVE* move) {
    obj_card_hide(CARD_FRONT_TITLE);
    obj_card_hide(CARD_FRONT);
    graf_movebox(move->w, move->h, move->front_x, move->front_y, move->stack_x, move->stack_y);
    obj_card_show(CARD_MIDDLE_BOX);
    obj_card_show(CARD_STRIP);
    card_pulled = 0;
}

static void card_pull_out(const CARD_MOVE* move) {
    obj_card_hide(CARD_MIDDLE_BOX);
    obj_card_hide(CARD_STRIP);
    graf_movebox(move->w, move->h, move->stack_x, move->stack_y, move->front_x, move->front_y);
    obj_card_show(CARD_FRONT_TITLE);
    obj_card_show(CARD_FRONT);
    card_pulled = 1;
}

// Sets the texts of the eleven slots and, for the card in front, its title, record and lines.
// Positions are worked in 32 bits: five past the last of 32767 cards is no 16-bit number.
static void card_fill_slots() {
    INDEX_ENTRY entry;
    for (int16_t i = 0; i < CARD_SLOTS; i++) {
        int32_t k = static_cast<int32_t>(card_pos) - CARD_SLOT_FRONT + i;
        int16_t object = CARD_STACK_TITLES[i];
        if (k < 1 || k > card_count) {
            obj_clear_text(CARDTREE, object);
            continue;
        }
        card_read_slot(static_cast<int16_t>(k), &entry);
        obj_set_text(CARDTREE, object, entry.title);
        if (k == card_pos) {
            card_record = entry.record;
            card_read_lines(card_record);
            obj_set_text(CARDTREE, CARD_FRONT_TITLE, entry.title);
        }
    }
}

// The picture rolls through the stack: toward later cards from the top slot down.
static void card_redraw_slots() {
    for (int16_t n = 0; n < CARD_SLOTS; n++) {
        int16_t i = card_shown_pos < card_pos ? static_cast<int16_t>(CARD_SLOTS - 1 - n) : n;
        obj_card_redraw(CARDTREE, CARD_STACK_TITLES[i], CARD_STACK_TITLES[i]);
    }
}

void card_display() {
    card_pos = acc_min(acc_max(1, card_pos), card_count);
    CARD_MOVE move;
    card_take_move(&move);
    card_update_not_found();
    card_set_slider(WF_VSLIDE, card_slider_position(card_pos, card_count));
    if (card_pos == card_shown_pos)
        return;
    obj_clear_text(CARDTREE, CARD_FRONT_TITLE);
    card_edit_end();
    for (int16_t line = CARD_LINE1; line <= CARD_LINE7; line++)
        obj_clear_text(CARDTREE, line);
    if (card_pulled)
        card_push_back(&move);
    card_fill_slots();
    card_redraw_slots();
    card_shown_pos = card_pos;
    if (card_count != 0 && !card_pulled)
        card_pull_out(&move);
    card_set_slider(WF_VSLSIZE, card_slider_size(card_count));
}

void card_reset_display() {
    card_pos = 1;
    card_shown_pos = -1;
    card_pulled = 0;
    card_nf_show = 0;
    card_nf_shown = 0;
    card_nf_hide = 0;
}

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
