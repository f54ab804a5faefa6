// form_alert (declared in gem/aes.h) and its layout. The alert is a tree of our own, laid
// out as on the PC: icon at the top left, the lines to its right, the buttons stacked in a
// column at the right; a white box with a 2-pixel border and a shadow, centred as form_center
// centres. The screen under it is saved and put back, so no window gets a redraw.
#pragma once

#include "gem/gem.h"
#include "host/aes/forms/alert_text.h"

#include <vector>

namespace host::aes {

// Rectangles relative to the box's top left corner.
struct AlertLayout {
    int16_t box_w = 0, box_h = 0;
    GRECT icon{};               // empty without an icon
    std::vector<GRECT> lines;   // one cell high, as wide as the line
    std::vector<GRECT> buttons; // all as wide as the longest label and one cell more
};
AlertLayout alert_layout(const AlertText& text);

} // namespace host::aes
