// Opening, topping and closing the accessory's two windows, with the menu bar that follows the
// window in front.
#pragma once

#include "gem/gem.h"

void acc_open_card_window();
void acc_open_office_window();
void acc_top_window(int16_t handle);
void acc_close_window(int16_t handle);
