// graf_watchbox and graf_movebox (declared in gem/aes.h), and what the AES's own dialogs do
// with a held button: the wait for its release that form_do's clicks share with them, a
// step repeated while it is held, and an elevator slid along its track. Keys typed while the
// button is held are kept and handed out again, in order, once it is up.
#pragma once

#include "gem/gem.h"

#include <functional>
#include <vector>

namespace host::aes {

// Returns once the left button is up (at once when it is up already).
void graf_wait_release();

// Calls step with the pointer's position at once and again while the left button stays down,
// first after kRepeatDelay_ms, then every kRepeatStep_ms (queue.h); step decides whether the
// pointer is still where it acts. Returns at the release.
void graf_repeat_held(const std::function<void(int16_t x, int16_t y)>& step);

// graf_slidebox for a vertical track: from the press that the last input was, a dotted
// outline of the elevator (a child of track) follows the pointer inside the track until the
// release. The position where it was let go, 0 at the top to 1000 at the bottom; 0 when the
// elevator fills the track. The screen is left as it was.
int16_t graf_slide_vertical(OBJECT* tree, int16_t track, int16_t elevator);

// The outlines graf_movebox draws for a w x h box moved from (sx, sy) to (dx, dy): the
// first at the source, then one per halving of half the distance, in steps of at least 1 px.
std::vector<GRECT> graf_move_boxes(int16_t w, int16_t h, int16_t sx, int16_t sy, int16_t dx,
                                   int16_t dy);
constexpr int kMoveboxStep_ms = 1; // the pause after each outline, so that a person sees it move

} // namespace host::aes
