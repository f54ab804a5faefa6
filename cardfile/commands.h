// The card window's menu bar commands, the card file's dialogs and the information box.
#pragma once

#include "gem/gem.h"

void card_menu(); // MN_SELECTED: title in acc_msg[3], item in acc_msg[4]
int16_t card_dialog(OBJECT* tree, int16_t start);
void card_cmd_exit();
