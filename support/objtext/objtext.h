// Reading and writing object texts, numbers, states and flags of the built-in trees.
// No operation knows the size of the buffer it writes: every caller passes texts that fit.
// The text operations apply to text objects only (G_TEXT, G_BOXTEXT, G_FTEXT, G_FBOXTEXT).
#pragma once

#include "gem/gem.h"

char* obj_text_ptr(OBJECT* tree, int16_t object);
void obj_clear_text(OBJECT* tree, int16_t object); // one NUL at the start
void obj_set_text(OBJECT* tree, int16_t object, const char* text);
void obj_append_text(char* dest, OBJECT* tree, int16_t object);
int16_t obj_text_len(OBJECT* tree, int16_t object);
// width at most 9; formats with int_to_text, then obj_set_text.
void obj_set_number(OBJECT* tree, int16_t object, int16_t value, int16_t width,
                    int16_t blank_zeros);

// Exactly width digits and a NUL (value modulo 10^width); leading zeros blanked on request,
// all-zero keeps its last "0".
void int_to_text(char* dest, int16_t value, int16_t width, int16_t blank_zeros);
// Reads count characters as decimal, skipping blanks and NULs (and reading behind a NUL).
int16_t text_to_int(const char* text, int16_t count);

void str_copy(char* dest, const char* src);
void str_append(char* dest, const char* src);
int16_t str_len(const char* s);
// count bytes from dest become 0: a record or buffer as the program is loaded.
void str_zero(void* dest, uint32_t count);

// The whole ob_state word becomes state; redraw 1 draws the object at once (objc_change).
void obj_set_state(OBJECT* tree, int16_t object, uint16_t state, int16_t redraw);
void obj_normal(OBJECT* tree, int16_t object, int16_t redraw);
void obj_select(OBJECT* tree, int16_t object, int16_t redraw);
void obj_check(OBJECT* tree, int16_t object, int16_t redraw);
void obj_set_flag(OBJECT* tree, int16_t object, uint16_t mask, int16_t on);
