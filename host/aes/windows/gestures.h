// What the user's presses on windows do: a press on a window that is not on top asks for it
// to be topped; on the top window's frame the closer, mover, arrows, tracks and elevators
// become GEM's request messages. Nothing is moved, topped or closed here: the owner decides.
#pragma once

#include "host/core/input.h"

namespace host::aes {

// Handles a press through to its release (reading further input with input_next) and sends
// the message it makes. false: the press is not on a window, or on the top work area.
bool gesture_press(const InputEvent& ev);

} // namespace host::aes
