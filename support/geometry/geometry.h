// Small sums on screen coordinates: the minimum and maximum of two numbers, x aligned to 16
// pixels, the intersection of two rectangles.
#pragma once

#include "gem/gem.h"

int16_t acc_min(int16_t a, int16_t b);
int16_t acc_max(int16_t a, int16_t b);
int16_t acc_align_x(int16_t x); // to a multiple of 16: down when x mod 16 is below 4, else up
int16_t acc_intersect(const GRECT* a, GRECT* b); // b becomes the intersection; 1 if not empty
