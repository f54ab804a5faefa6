// The order of card titles (keys with umlauts folded) and the index operations: insert,
// delete, search and the letter tabs.
#pragma once

#include "gem/gem.h"

constexpr int16_t CARD_KEY_SIZE = 61;

void card_make_key(const char* title, char* key);
int16_t card_key_greater(const char* a, const char* b);
int16_t card_key_equal(const char* a, const char* b);
void card_insert();
void card_delete();
void card_search(int16_t ask);
void card_letter_tab(int16_t item);
void card_copy_object_text(OBJECT* tree, int16_t object, char* buffer, int16_t count);
