// The card window's menu bar commands, and the set opened and closed with the window's title.
#pragma once

#include "gem/gem.h"
#include "windows/windows.h"

// Every record of the card file as the program is loaded.
void card_reset();

// The card window's title: " ORVA Cardfile    : " + card_path + " "; a path too long for the
// title's 100 bytes keeps its end. Set only while the window exists.
void card_set_window_title();
// Opens the set of card_path (ask 1: a missing set goes through Open File). 1 when both the
// data and the index file are open.
int16_t card_open_set(int16_t ask);
void card_close_set(); // ends an edit (writing the card), closes the set, card_count 0
// Closes the card window, from its close box as from Exit: the set closed (the card written),
// the menu bar removed, the window closed and deleted.
inline void card_close_window() {
    card_close_set();
    acc_show_menu_bar(0);
    acc_remove_window(&acc_card_win);
}

void card_menu(); // MN_SELECTED: title in acc_msg[3], item in acc_msg[4]
// Exit: the card window closed, card_path back to the default set.
void card_cmd_exit();
// The File menu's other commands.
void card_cmd_open_file();
void card_cmd_delete_file();
void card_cmd_standard();
