// The order of card titles (keys with umlauts folded) and the index operations: insert,
// delete, search and the letter tabs. Entries 1..n of the index are in non-decreasing key
// order; among equal keys the one inserted last comes first.
#pragma once

#include "gem/gem.h"

constexpr int16_t CARD_KEY_SIZE = 61;

// The entries and key an insert, search or delete works with, empty as the program is loaded.
void card_reset_index();

// key (CARD_KEY_SIZE bytes) receives the key of title (at most 30 characters are read):
// ä Ä ö Ö ü Ü ß become AE OE UE SS, a..z upper case, every other byte stays.
void card_make_key(const char* title, char* key);
// Keys compare byte by byte as unsigned values; a key that begins another is the smaller.
int16_t card_key_greater(const char* a, const char* b); // 1 when a > b
// The Card menu: a new card in title order, the card in front deleted, a title looked up
// (ask 1, with the dialog and the not-found box) or a letter prefix (ask 0, shown at once).
void card_insert();
// The insert without its dialog and display: title (at most 30 characters are taken) goes into
// the index in key order and its record gets seven empty lines (the line buffers are emptied).
// The new card's position, and its record in *record; 0 when the card could not be inserted.
int16_t card_insert_title(const char* title, int16_t* record);
void card_delete();
void card_search(int16_t ask);
// A letter item of the "  A - N  " or "  O - Z  " menu: its text without the two leading and
// the trailing blanks is looked up as with card_search(0).
void card_letter_tab(int16_t item);
// buffer (count bytes) receives the object's text, truncated to count - 1 characters: for MENUTREE
// the item's string, for the other trees the TEDINFO text.
void card_copy_object_text(OBJECT* tree, int16_t object, char* buffer, int16_t count);
