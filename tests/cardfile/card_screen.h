// What the card window showed, read from the fake GEM's log: CARDTREE's objects hidden, shown
// and redrawn, the moving box, the window's title and sliders, and the field editing calls.
// fake::reset_card_window() readies the card stand-ins for a test.
#pragma once

#include "card_trees.h"
#include "tests/kit/gem_fake.h"

#include <cstddef>
#include <string>
#include <vector>

namespace fake {

// One objc_edit call.
struct Edit {
    int16_t object, key, idx, kind;
};

// The stand-in trees built afresh, the shell's window records as at start-up, one visible
// rectangle (the whole screen) for every window, and the draws of CARDTREE watched.
void reset_card_window();
// fake::forget_records(), and take_events starts again from the empty log.
void forget_calls();
// What the card window showed since the last call, in order: "hide N" or "show N" for the area
// of CARDTREE's object N drawn from the root while N is hidden or shown, "redraw N" for the
// area drawn from N itself ("redraw N from S": from S), "draw S X Y W H" for any other area drawn
// from S, "move WxH x,y -> x,y" for a moving box.
std::vector<std::string> take_events();
// The card window's title as last set; empty when none was.
std::string window_title();
// The values set for the card window's field (WF_VSLIDE, WF_VSLSIZE), in order.
std::vector<int16_t> window_values(int16_t field);
// The objc_edit calls from log line from on.
std::vector<Edit> edits(size_t from = 0);

} // namespace fake
