// Start-up: registration with the AES, the workstation, the Desk entries, tree preparation,
// the windows' first places, the office's today, old day files removed; then the event loop.
#pragma once

#include "gem/gem.h"
#include "shell/windows.h"

extern int16_t acc_ap_id;
extern int16_t acc_planes; // AES global word 10
extern int16_t acc_vdi_handle;
extern int16_t acc_card_menu_id;
extern int16_t acc_office_menu_id;

[[noreturn]] void acc_start();
