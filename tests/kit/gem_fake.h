// A fake GEM for the accessory's unit tests: every AES and VDI call the accessory makes,
// answering from fake::state and recording what it was asked. Each call that acts (draws,
// changes, opens, sounds, asks the user) is written to one log as a line of its name and
// arguments, so a test can check what happened and in which order; the stand-ins of a test
// for other modules write to the same log through note(). Queries (objc_find, objc_offset,
// form_center) are not logged. fake::reset() starts every test clean; fake::forget_records()
// forgets what was recorded so far and keeps the answers.
#pragma once

#include "gem/gem.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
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

struct Tone {
    int16_t frequency, duration;
    bool operator==(const Tone&) const = default;
};

// What the user leaves in the item selector.
struct Selector {
    std::string path, name;
    int16_t button; // 1 OK, 0 Cancel
};

// What the fake answers.
struct Answers {
    std::deque<Event> inputs;          // evnt_multi's events in turn
    int16_t find_result = -1;          // objc_find
    int16_t watch_inside = 1;          // graf_watchbox: released inside
    std::deque<int16_t> alert_answers; // form_alert's buttons in turn; 1 when empty
    // Called by form_alert after its log line, while the alert would wait for its answer.
    std::function<void()> while_alert_waits;
    // form_do: the number of the call (0 first) and the tree; returns the exit object. By
    // default Return is pressed: the tree's DEFAULT object, else 0.
    std::function<int16_t(int, OBJECT*)> form_do;
    std::optional<int16_t> center_x;       // form_center's root x instead of GEM's centre
    std::deque<Selector> selector_answers; // fsel_input; Cancel when empty
    GRECT desk = {0, 19, 640, 461};        // the desktop's work area
    int16_t top = 0;                       // wind_get(0, WF_TOP)
    int16_t next_handle = 1;               // wind_create's next handle; -1: none left
    int16_t next_menu_id = 0;              // menu_register's next id
    std::vector<GRECT> rects;              // every window's rectangle list
    // Called by objc_draw after its log line, with the tree as it is at that moment.
    std::function<void(OBJECT* tree, int16_t start, GRECT clip)> on_draw;
};

// What the fake recorded.
struct Records {
    std::vector<std::string> log;
    std::vector<std::string> alerts; // form_alert texts
    std::vector<int16_t> errors;     // form_error codes
    int form_do_calls = 0;
    std::vector<int16_t> form_do_starts;
    std::vector<int16_t> dials;      // form_dial kinds
    std::vector<GRECT> dial_areas;   // their big rectangles
    std::vector<Selector> selectors; // the path and name shown at each fsel_input
    std::vector<Tone> tones;         // v_sound
    std::vector<uint32_t> waits_ms;  // evnt_timer
    std::vector<GRECT> redraws;      // acc_redraw clips, where a test stands in for the shell
    int vr_trnfm_calls = 0;
    MFDB last_mfdb = {};
    int16_t work_in[11] = {};
};

struct State : Answers, Records {};

extern State state;

// A fresh state (every answer at its default, nothing recorded) and AES global word 10 at 4.
void reset();
// Every record emptied (the log too), every answer kept.
void forget_records();
// The log lines that begin with prefix, in order.
std::vector<std::string> calls(const std::string& prefix = "");
// The numbers that follow the name of a log line written by note(), up to the first word that
// is no number.
std::vector<int> args_of(const std::string& line);
// Writes a log line: the name and its arguments, or the line as it is.
void note(const char* name, std::initializer_list<int> args = {});
void note_line(const std::string& line);
// The work area the fake window manager gives an outer rectangle: a border of one pixel and a
// title bar of 19 pixels; wind_calc gives the reverse.
GRECT work_of(GRECT outer);

// The tones of a sequence ended by frequency 0, as v_sound records them.
template <typename T> std::vector<Tone> tones_of(const T* sequence) {
    std::vector<Tone> tones;
    for (; sequence->frequency != 0; sequence++)
        tones.push_back({int16_t(sequence->frequency), int16_t(sequence->duration)});
    return tones;
}

} // namespace fake
