// Test doubles for everything the shell calls: the GEM AES and VDI calls, the DOS services,
// and the card file's and the office's functions and records. Each call is written to one log
// as a line of its name and arguments, so a test can check what happened and in which order.
// fake::reset() starts every test clean; fake::prepare_trees() gives freshly prepared trees.
#pragma once

#include "gem/gem.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace fake {

// One event that evnt_multi hands out; when none is left it throws LoopEnd.
struct Event {
    int16_t events = 0;
    int16_t msg[8] = {};
    int16_t mx = 0, my = 0, key = 0;
};
struct LoopEnd {};

struct State {
    std::vector<std::string> log;
    std::deque<Event> events;
    GRECT desk = {0, 19, 640, 461};
    int16_t top = 0;                         // what wind_get(0, WF_TOP) gives
    int16_t next_handle = 1;                 // wind_create's next handle; -1: none left
    int16_t next_menu_id = 0;                // menu_register's next id
    std::vector<GRECT> rects;                // every window's rectangle list
    int16_t card_open_result = 1;            // what card_open_set gives
    int32_t timer_ms = 61000;                // what ofc_timer_interval gives
    int16_t drive = 0;                       // sys_get_drive
    int16_t year = 1986, month = 9, day = 1; // sys_get_date, month 1..12
    int vr_trnfm_calls = 0;
    MFDB last_mfdb = {};
    int16_t work_in[11] = {};
    int16_t opnvwk_handle_in = 0;
};

extern State state;

void reset();
// The log lines that begin with prefix, in order.
std::vector<std::string> calls(const std::string& prefix = "");
// Restores the trees' stored form and the emblem, as the program starts with them.
void restore_stored_trees();
// restore_stored_trees, then acc_prepare_trees with planes.
void prepare_trees(int16_t planes);
// The work area the fake window manager gives an outer rectangle, and the reverse.
GRECT work_of(GRECT outer);

} // namespace fake
