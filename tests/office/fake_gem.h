// Test doubles for the GEM calls and shell records the office uses, and a small copy of the two
// trees it works on (OFFICETREE and CALTREE) with text buffers of the real sizes, each followed
// by guard bytes. fake_reset() starts every test clean.
#pragma once

#include "gem/gem.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace fake {

struct Tone {
    int16_t frequency, duration;
};

struct State {
    int16_t find_result = -1;          // what objc_find answers
    int16_t watch_inside = 1;          // what graf_watchbox answers
    std::deque<int16_t> alert_answers; // form_alert answers in turn; 1 when empty
    std::vector<std::string> alerts;
    std::vector<int16_t> errors; // form_error codes
    // form_do: called with the number of the call (0 first); returns the exit object.
    std::function<int16_t(int)> form_do = [](int) { return int16_t(47); };
    int form_do_calls = 0;
    std::vector<int16_t> form_do_starts;
    int16_t center_root_x = 64; // where form_center puts OFFICETREE's root
    std::vector<int16_t> dials; // form_dial kinds
    GRECT dial_area{};          // the big rectangle of the last form_dial
    int draws = 0;              // objc_draw calls
    std::vector<GRECT> redraws; // acc_redraw clips
    std::vector<Tone> tones;
    std::vector<uint32_t> waits_ms;
    std::vector<std::string> events; // "tone", "alert", "wait" in order
};

extern State state;

void reset();
// True when no text buffer of either tree was written beyond its size.
bool guards_intact();

} // namespace fake
