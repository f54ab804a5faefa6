// Test doubles for the GEM calls, the shell records, the object operations and the tone player
// the card file uses, with small copies of the four trees it works on (MENUTREE, CARDTREE,
// SEARCHTREE, INFOTREE) whose text buffers have the real sizes, each followed by guard bytes.
// fake::reset() starts every test clean; events lists what was drawn, in order.
#pragma once

#include "gem/gem.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace fake {

struct Alert {
    int16_t default_button;
    std::string text;
};

struct Selector {
    std::string path, name; // what the user leaves in the selector
    int16_t button;         // 1 OK, 0 Cancel
};

struct Edit {
    int16_t object, kind, key, idx;
};

struct State {
    int16_t find_result = -1;          // objc_find's answer
    int16_t watch_inside = 1;          // graf_watchbox's answer
    std::deque<int16_t> alert_answers; // form_alert answers in turn; 1 when empty
    std::vector<Alert> alerts;
    std::vector<int16_t> errors; // form_error codes
    // form_do: the number of the call (0 first) and the tree; returns the exit object.
    std::function<int16_t(int, OBJECT*)> form_do = [](int, OBJECT*) { return int16_t(2); };
    int form_do_calls = 0;
    std::vector<int16_t> form_do_starts;
    std::vector<int16_t> dials;            // form_dial kinds
    std::vector<GRECT> dial_areas;         // their big rectangles
    std::vector<GRECT> dialog_draws;       // objc_draw clips
    std::deque<Selector> selector_answers; // fsel_input answers; Cancel when empty
    std::vector<Selector> selectors;       // path and name shown at each fsel_input
    std::vector<Edit> edits;               // objc_edit calls
    std::vector<std::string> events;       // "hide 35", "show 8", "move ...", "redraw 7", "tones"
    std::string title;                     // the card window's last WF_NAME
    std::vector<int16_t> vslide, vslsize;  // WF_VSLIDE and WF_VSLSIZE values set
    std::vector<int16_t> tnormal;          // menu_tnormal titles
    std::vector<int16_t> menu_bars;        // menu_bar arguments
    std::vector<std::string> window_calls; // "close 3", "delete 3"
};

extern State state;

void reset();
// Forgets what was recorded and answered so far; the trees and the window stay.
void reset_counts();
// True when no text buffer of any tree was written beyond its size.
bool guards_intact();
// form_do answers: types text into SEARCHTREE's title field and leaves with exit.
void answer_dialogs(std::vector<std::pair<std::string, int16_t>> answers);
// The events since the last call, and forgetting them.
std::vector<std::string> take_events();

} // namespace fake
