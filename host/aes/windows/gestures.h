// What the user's presses on windows do: a press on a window that is not on top asks for it
// to be topped; on the top window's frame the closer, mover, arrows, tracks and elevators
// become GEM's request messages. Nothing is moved, topped or closed here: the owner decides.
// An arrow or track stays held after its first message, so that the owner can scroll while
// the button is down; the wait for events repeats it (one record, the hold).
#pragma once

#include "host/core/input.h"

#include <cstdint>
#include <optional>

namespace host::aes {

// Handles a press and sends the message it makes: drags, boxes and presses on a lower window
// run to the release (reading further input with input_next); an arrow or track returns at
// once and is held. false: the press is not on a window, or on the top work area.
bool gesture_press(const InputEvent& ev);

// The held arrow or track: when its next WM_ARROWED is due (host clock; nullopt when nothing
// is held); the repeat at that time, sent while the button is down on the same part (the
// hold ends when the button is up); the release that ends it; and a reset to nothing held.
std::optional<uint64_t> gesture_repeat_due_ms();
void gesture_repeat();
void gesture_release();
void gesture_reset();

} // namespace host::aes
