// The accessory's AES message queue and input queue, the mouse state and the screen-update
// lock. Every AES module that sends a message or waits for input goes through here.
#pragma once

#include "gem/gem.h"
#include "host/core/input.h"

#include <cstdint>
#include <optional>

namespace host::aes {

// The accessory's application id: the sender (word 1) of the redraws its own calls cause.
constexpr int16_t kAccessoryApId = 1; // the desktop program is 0

// Messages: 8 words. A WM_REDRAW for a window whose WM_REDRAW is still unread is merged into
// it (bounding box); an unread WM_ARROWED / WM_VSLID / WM_HSLID for the same window is
// overwritten in place.
void msg_post(const int16_t msg[8]);
void msg_post_redraw(int16_t handle, GRECT r); // a WM_REDRAW from the accessory's own calls
bool msg_pending();
bool msg_take(int16_t out[8]);        // oldest first
void msg_drop_window(int16_t handle); // a deleted window's unread messages go

// Input. next() takes a pending event first, else waits for the host (baton::wait) until
// the deadline (host clock ms); nullopt when the deadline passed.
std::optional<InputEvent> input_next(std::optional<uint64_t> deadline_ms);
void input_unread(const InputEvent& ev); // put back in front, to be taken again
void input_defer(const InputEvent& ev);  // keep for later, behind what is pending
bool input_pending();

// GEM's double-click time, that of its default rate (3 of evnt_dclick's 0 to 4).
constexpr uint64_t kDoubleClick_ms = 220;
// The clicks of the press just taken, up to wanted, counted as GEM's button wait counts them:
// a further press within kDoubleClick_ms of it and within 2 pixels of its place is one more.
// The pointer moving further away, a key or the end of the time ends the count; what was read
// and not counted is put back, in order.
int input_count_clicks(const InputEvent& press, int wanted);

struct MouseState {
    int16_t x = 0, y = 0;
    bool left_down = false;
};
MouseState mouse(); // as of the last event taken by input_next
void mouse_note(const InputEvent& ev);

// A scroll arrow or track held down steps again, as GEM's screen manager and item selector
// do: the first repeat after kRepeatDelay_ms, then one every kRepeatStep_ms, so that a click
// is one step and a held button runs at a pace a person can follow.
constexpr uint64_t kRepeatDelay_ms = 300;
constexpr uint64_t kRepeatStep_ms = 60;

// The screen-update lock (wind_update BEG/END_UPDATE), counted; END below 0 clamps at 0.
void update_begin();
void update_end();
int update_depth();

// The mouse form and its hide count (graf_mouse).
void set_mouse_form(int16_t form);
int16_t mouse_form();
void mouse_hide();
void mouse_show();
int mouse_hide_count();

void queue_reset();

} // namespace host::aes
