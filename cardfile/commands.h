// The card window's menu bar commands, the card file's dialogs and the information box.
#pragma once

#include "gem/gem.h"

// Every record of the card file as the program is loaded.
void card_reset();

void card_menu(); // MN_SELECTED: title in acc_msg[3], item in acc_msg[4]
// Runs SEARCHTREE or INFOTREE centred (x on 16 pixels) with the cursor in start (-1 none);
// the object that ended it, drawn normal again. A click on INFOTREE's picture plays a tune.
// An edit of the card in front is ended (the card written) before the box appears.
int16_t card_dialog(OBJECT* tree, int16_t start);
// Exit: the set closed (the card written), the menu bar removed, the window closed and
// deleted, card_path back to the default set.
void card_cmd_exit();
