// Title keys and the operations on the index. Insert and delete write the whole new index to
// the temporary file and put it in the index's place; search only reads. Each operation ends
// any edit of the card in front first and leaves its result in card_pos for the display.
#include "cardfile/index.h"

#include "cardfile/dialog.h"
#include "cardfile/display.h"
#include "cardfile/edit.h"
#include "cardfile/storage.h"
#include "gem/aes.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"
#include "windows/windows.h"

static const char CARD_NO_CARDS_ALERT[] = "[3][ No cards in index     ][ GO ON  ]";
static const char CARD_FULL_ALERT[] =
    "[3][ The index is full:       | it holds 32767 cards  ][ GO ON  ]";
static const char CARD_INSERT_HEADING[] = "Insert new card    ";
static const char CARD_SEARCH_HEADING[] = "Card name for search ? ";
static const char CARD_DELETE_HEADING[] = "Delete the card from list   ";

// The letter items: 33..46 in the A - N box, 48..61 in the O - Z box.
constexpr int16_t LETTER_FIRST = MENU_AN_BOX + 1, LETTER_LAST = 61;

static INDEX_ENTRY new_entry; // the card being inserted, or the title searched
static INDEX_ENTRY old_entry; // the slot last read
static char new_key[CARD_KEY_SIZE];

// The code page 437 letters that fold into two key characters.
struct CARD_FOLD {
    uint8_t letter;
    char first, second;
};
static const CARD_FOLD CARD_FOLDS[] = {
    {0x84, 'A', 'E'}, {0x8E, 'A', 'E'}, // ä Ä
    {0x94, 'O', 'E'}, {0x99, 'O', 'E'}, // ö Ö
    {0x81, 'U', 'E'}, {0x9A, 'U', 'E'}, // ü Ü
    {0xE1, 'S', 'S'},                   // ß
};

// The one or two key characters of a title character; their number.
static int16_t card_fold(uint8_t c, char* pair) {
    if (c >= 0x81) {
        for (const CARD_FOLD& fold : CARD_FOLDS) {
            if (fold.letter == c) {
                pair[0] = fold.first;
                pair[1] = fold.second;
                return 2;
            }
        }
    }
    pair[0] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
    return 1;
}

void card_make_key(const char* title, char* key) {
    int16_t k = 0;
    for (int16_t i = 0; i < CARD_LINE_SIZE - 1 && title[i] != '\0'; i++)
        k += card_fold(static_cast<uint8_t>(title[i]), key + k);
    key[k] = '\0';
}

// Negative, 0 or positive as a is smaller than, equal to or greater than b.
static int16_t card_key_compare(const char* a, const char* b) {
    int16_t i = 0;
    while (a[i] != '\0' && a[i] == b[i])
        i++;
    return static_cast<int16_t>(static_cast<uint8_t>(a[i]) - static_cast<uint8_t>(b[i]));
}

// As card_key_compare(key, the key of title), folding the title only as far as they agree:
// a scan of the index compares one or two characters of most titles.
static int16_t card_compare_with_title(const char* key, const uint8_t* title) {
    int16_t k = 0;
    char pair[2];
    for (int16_t i = 0; i < CARD_LINE_SIZE - 1 && title[i] != 0; i++) {
        int16_t n = card_fold(title[i], pair);
        for (int16_t j = 0; j < n; j++, k++)
            if (key[k] != pair[j])
                return static_cast<int16_t>(static_cast<uint8_t>(key[k]) -
                                            static_cast<uint8_t>(pair[j]));
    }
    return key[k] != '\0';
}

int16_t card_key_greater(const char* a, const char* b) {
    return card_key_compare(a, b) > 0;
}

void card_copy_object_text(OBJECT* tree, int16_t object, char* buffer, int16_t count) {
    const char* text = tree == MENUTREE ? ob_string(tree[object]) : obj_text_ptr(tree, object);
    int16_t i = 0;
    for (; i < count - 1 && text[i] != '\0'; i++)
        buffer[i] = text[i];
    for (; i < count; i++)
        buffer[i] = '\0';
}

// SEARCHTREE with its heading and an emptied title field.
static void card_prepare_dialog(const char* heading) {
    obj_set_text(SEARCHTREE, SEARCH_HEADING, heading);
    obj_clear_text(SEARCHTREE, SEARCH_TITLE);
}

static void card_take_dialog_title() {
    card_copy_object_text(SEARCHTREE, SEARCH_TITLE, new_entry.title, CARD_LINE_SIZE);
    card_make_key(new_entry.title, new_key);
}

// Takes a data record for the new entry and writes it to the TMP; 0 when no record was had.
static int16_t card_place_new_entry() {
    new_entry.record = card_pop_free();
    if (new_entry.record < 0)
        return 0;
    card_write_temp(&new_entry);
    return 1;
}

// The old index with the new entry before the first entry whose key is not smaller; the new
// card's position, or 0 when the TMP could not be completed.
static int16_t card_copy_with_new_entry(int16_t old_count) {
    int16_t position = 0;
    card_begin_scan(1);
    // k counts in 32 bits: it passes 32767 when the index is full.
    for (int32_t k = 1; k <= old_count; k++) {
        const uint8_t* slot = card_next_slot();
        if (slot == nullptr)
            return 0;
        if (position == 0 && card_compare_with_title(new_key, slot) <= 0) {
            if (!card_place_new_entry())
                return 0;
            position = static_cast<int16_t>(k);
        }
        card_write_temp_slot(slot);
    }
    if (position == 0) {
        if (!card_place_new_entry())
            return 0;
        position = static_cast<int16_t>(old_count + 1);
    }
    return position;
}

// The new card's record is emptied, through to the disk, before the index names it: a reused
// record never shows the lines of the card deleted before.
int16_t card_insert_title(const char* title, int16_t* record) {
    if (!card_set_open() || card_count >= CARD_MAX_COUNT || !card_create_temp())
        return 0;
    int16_t i = 0;
    for (; i < CARD_LINE_SIZE - 1 && title[i] != '\0'; i++)
        new_entry.title[i] = title[i];
    for (; i < CARD_LINE_SIZE; i++)
        new_entry.title[i] = '\0';
    card_make_key(new_entry.title, new_key);
    int16_t old_count = card_count;
    card_write_temp_header(static_cast<int16_t>(old_count + 1));
    int16_t position = card_copy_with_new_entry(old_count);
    if (position == 0 || !card_clear_record(new_entry.record)) {
        card_discard_temp();
        return 0;
    }
    if (!card_replace_index())
        return 0;
    *record = new_entry.record;
    return position;
}

void card_insert() {
    card_edit_end();
    if (!card_open_data() || !card_open_index() || card_refuse_change())
        return;
    if (card_count >= CARD_MAX_COUNT) {
        form_alert(1, CARD_FULL_ALERT);
        return;
    }
    card_prepare_dialog(CARD_INSERT_HEADING);
    int16_t exit = card_dialog(SEARCHTREE, SEARCH_TITLE);
    char title[CARD_LINE_SIZE];
    card_copy_object_text(SEARCHTREE, SEARCH_TITLE, title, CARD_LINE_SIZE);
    if (exit != SEARCH_OK)
        return;
    int16_t record;
    int16_t position = card_insert_title(title, &record);
    if (position != 0)
        card_pos = position;
    card_shown_pos = 0;
    card_nf_hide = card_nf_shown;
    card_display();
}

// The new index without the entry in slot position; 0 when the TMP could not be completed.
static int16_t card_copy_without(int16_t position, int16_t old_count) {
    card_begin_scan(1);
    // k counts in 32 bits: it passes 32767 when the index is full.
    for (int32_t k = 1; k <= old_count; k++) {
        const uint8_t* slot = card_next_slot();
        if (slot == nullptr)
            return 0;
        if (k != position)
            card_write_temp_slot(slot);
    }
    return 1;
}

// Asks whether to delete the card in front (Cancel the default); 1 for OK. A slot that
// cannot be read is not offered: its record number is unknown.
static int16_t card_confirm_delete(int16_t position) {
    if (!card_read_slot(position, &old_entry))
        return 0;
    card_prepare_dialog(CARD_DELETE_HEADING);
    obj_set_flag(SEARCHTREE, SEARCH_OK, DEFAULT, 0);
    obj_set_flag(SEARCHTREE, SEARCH_CANCEL, DEFAULT, 1);
    obj_set_text(SEARCHTREE, SEARCH_TITLE, old_entry.title);
    int16_t exit = card_dialog(SEARCHTREE, -1);
    obj_set_flag(SEARCHTREE, SEARCH_CANCEL, DEFAULT, 0);
    obj_set_flag(SEARCHTREE, SEARCH_OK, DEFAULT, 1);
    return exit == SEARCH_OK;
}

// The record given back is the one the index holds for the card: the TMP exists before the
// free list changes, so that an interruption is noticed at the next opening.
void card_delete() {
    if (card_count == 0) {
        form_alert(1, CARD_NO_CARDS_ALERT);
        return;
    }
    card_edit_end();
    if (card_refuse_change())
        return;
    int16_t position = acc_min(acc_max(1, card_pos), card_count);
    if (!card_confirm_delete(position) || !card_create_temp())
        return;
    int16_t old_count = card_count;
    card_write_temp_header(static_cast<int16_t>(old_count - 1));
    if (card_push_free(old_entry.record) && card_copy_without(position, old_count))
        card_replace_index();
    else
        card_discard_temp();
    card_shown_pos = -1;
    card_nf_hide = card_nf_shown;
}

// The first position whose key is not smaller than new_key, or the last one; found_exact
// says whether the key of the entry landed on equals new_key. The index is kept in key order,
// so the position is found by halving: about fifteen slots of a full index are read.
static int16_t card_find_position(int16_t* found_exact) {
    int16_t low = 1, high = card_count;
    while (low < high) {
        int16_t middle = static_cast<int16_t>(low + (high - low) / 2);
        if (!card_read_slot(middle, &old_entry))
            break;
        if (card_compare_with_title(new_key, reinterpret_cast<const uint8_t*>(old_entry.title)) > 0)
            low = static_cast<int16_t>(middle + 1);
        else
            high = middle;
    }
    *found_exact =
        card_read_slot(low, &old_entry) &&
        card_compare_with_title(new_key, reinterpret_cast<const uint8_t*>(old_entry.title)) == 0;
    return low;
}

static void card_search_for(int16_t ask) {
    int16_t found_exact = 0;
    int16_t position = card_find_position(&found_exact);
    if (ask && !found_exact)
        card_nf_show = 1;
    card_pos = position;
    if (!ask)
        card_display();
}

void card_search(int16_t ask) {
    if (card_count == 0) {
        if (ask)
            form_alert(1, CARD_NO_CARDS_ALERT);
        return;
    }
    card_edit_end();
    card_prepare_dialog(CARD_SEARCH_HEADING);
    if (ask) {
        int16_t exit = card_dialog(SEARCHTREE, SEARCH_TITLE);
        card_take_dialog_title();
        if (exit != SEARCH_OK)
            return;
    } else {
        card_make_key(new_entry.title, new_key);
    }
    card_search_for(ask);
}

void card_letter_tab(int16_t item) {
    if (item < LETTER_FIRST || item > LETTER_LAST || item == MENU_OZ_BOX)
        return;
    char text[CARD_LINE_SIZE];
    card_copy_object_text(MENUTREE, item, text, CARD_LINE_SIZE);
    int16_t length = str_len(text);
    while (length > 2 && text[length - 1] == ' ')
        length--;
    text[length] = '\0';
    str_copy(new_entry.title, length > 2 ? text + 2 : "");
    card_search(0);
}

void card_reset_index() {
    new_entry = INDEX_ENTRY{};
    old_entry = INDEX_ENTRY{};
    str_zero(new_key, sizeof new_key);
}
