// The geometry every part of the accessory shares. Window and dialog x positions are aligned to
// 16 pixels; an empty intersection keeps its (possibly negative) width or height.

#include "support/geometry/geometry.h"

int16_t acc_min(int16_t a, int16_t b) {
    return a < b ? a : b;
}

int16_t acc_max(int16_t a, int16_t b) {
    return a > b ? a : b;
}

int16_t acc_align_x(int16_t x) {
    int16_t aligned = int16_t(x & ~15);
    return (x & 12) ? int16_t(aligned + 16) : aligned;
}

int16_t acc_intersect(const GRECT* a, GRECT* b) {
    int16_t right = acc_min(int16_t(b->g_x + b->g_w), int16_t(a->g_x + a->g_w));
    int16_t bottom = acc_min(int16_t(b->g_y + b->g_h), int16_t(a->g_y + a->g_h));
    int16_t x = acc_max(b->g_x, a->g_x);
    int16_t y = acc_max(b->g_y, a->g_y);
    *b = {x, y, int16_t(right - x), int16_t(bottom - y)};
    return (right > x && bottom > y) ? 1 : 0;
}
