// Start-up: registration with the AES, the workstation, the Desk entries, tree preparation,
// the windows' first places, the office's today, old day files removed; then the event loop.
#pragma once

#include "gem/gem.h"
#include "windows/windows.h"

extern int16_t acc_ap_id;
extern int16_t acc_planes; // AES global word 10
extern int16_t acc_vdi_handle;
extern int16_t acc_card_menu_id;
extern int16_t acc_office_menu_id;

// Every record of the accessory as the program is loaded: the shell's, the card file's, the
// office's and the trees' stored form. Start-up begins with it, so that the accessory can start
// again in the same process.
void acc_reset();
// The start-up, from that reset to the pause before the first event; returns.
void acc_init();
// The same start-up without bringing the office to today and removing old day files, for a run
// of one operation of the card file or the office (a command of the program, a test) that
// reads and writes no file before its own calls.
void acc_init_without_day();
// acc_init, then the event loop, which never returns.
[[noreturn]] void acc_start();
