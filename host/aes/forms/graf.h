// graf_watchbox and graf_movebox (declared in gem/aes.h), and the wait for the button's
// release that form_do's clicks share with them. Keys typed while the button is held are
// kept and handed out again, in order, once it is up.
#pragma once

#include "gem/gem.h"

#include <vector>

namespace host::aes {

// Returns once the left button is up (at once when it is up already).
void graf_wait_release();

// The outlines graf_movebox draws for a w x h box moved from (sx, sy) to (dx, dy): the
// first at the source, then one per halving of half the distance, in steps of at least 1 px.
std::vector<GRECT> graf_move_boxes(int16_t w, int16_t h, int16_t sx, int16_t sy, int16_t dx,
                                   int16_t dy);
constexpr int kMoveboxStep_ms = 1; // the pause after each outline, so that a person sees it move

} // namespace host::aes
