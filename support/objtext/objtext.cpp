// Object texts, numbers, states and flags of the built-in trees. Nothing here holds state:
// everything it changes lives in the trees.
// No operation knows the size of the buffer it writes; the callers pass texts that fit.

#include "support/objtext/objtext.h"

#include "gem/aes.h"

char* obj_text_ptr(OBJECT* tree, int16_t object) {
    return ob_tedinfo(tree[object])->te_ptext;
}

void obj_clear_text(OBJECT* tree, int16_t object) {
    obj_text_ptr(tree, object)[0] = '\0';
}

void obj_set_text(OBJECT* tree, int16_t object, const char* text) {
    str_copy(obj_text_ptr(tree, object), text);
}

void obj_append_text(char* dest, OBJECT* tree, int16_t object) {
    str_append(dest, obj_text_ptr(tree, object));
}

int16_t obj_text_len(OBJECT* tree, int16_t object) {
    return str_len(obj_text_ptr(tree, object));
}

void obj_set_number(OBJECT* tree, int16_t object, int16_t value, int16_t width,
                    int16_t blank_zeros) {
    char digits[10];
    int_to_text(digits, value, width, blank_zeros);
    obj_set_text(tree, object, digits);
}

void int_to_text(char* dest, int16_t value, int16_t width, int16_t blank_zeros) {
    dest[width] = '\0';
    for (int16_t i = int16_t(width - 1); i >= 0; --i) {
        dest[i] = char('0' + value % 10);
        value = int16_t(value / 10);
    }
    if (!blank_zeros)
        return;
    int16_t i = 0;
    while (dest[i] == '0')
        dest[i++] = ' ';
    if (dest[i] == '\0')
        dest[i - 1] = '0'; // all digits were zero: the number still shows as "0"
}

int16_t text_to_int(const char* text, int16_t count) {
    int16_t value = 0;
    // A NUL does not end the scan: the digits behind it inside the buffer are read as well.
    for (int16_t i = 0; i < count; ++i) {
        char c = text[i];
        if (c != ' ' && c != '\0')
            value = int16_t(value * 10 + (c - '0'));
    }
    return value;
}

void str_copy(char* dest, const char* src) {
    while ((*dest++ = *src++) != '\0') {
    }
}

void str_zero(void* dest, uint32_t count) {
    uint8_t* p = static_cast<uint8_t*>(dest);
    for (uint32_t i = 0; i < count; ++i)
        p[i] = 0;
}

void str_append(char* dest, const char* src) {
    str_copy(dest + str_len(dest), src);
}

int16_t str_len(const char* s) {
    int16_t n = 0;
    while (s[n] != '\0')
        ++n;
    return n;
}

void obj_set_state(OBJECT* tree, int16_t object, uint16_t state, int16_t redraw) {
    int16_t x, y;
    objc_offset(tree, object, &x, &y);
    objc_change(tree, object, 0, x, y, tree[object].ob_width, tree[object].ob_height,
                int16_t(state), redraw);
}

void obj_normal(OBJECT* tree, int16_t object, int16_t redraw) {
    obj_set_state(tree, object, NORMAL, redraw);
}

void obj_select(OBJECT* tree, int16_t object, int16_t redraw) {
    obj_set_state(tree, object, SELECTED, redraw);
}

void obj_check(OBJECT* tree, int16_t object, int16_t redraw) {
    obj_set_state(tree, object, CHECKED, redraw);
}

void obj_set_flag(OBJECT* tree, int16_t object, uint16_t mask, int16_t on) {
    if (on)
        tree[object].ob_flags |= mask;
    else
        tree[object].ob_flags &= uint16_t(~mask);
}
