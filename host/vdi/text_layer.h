// The text layer: which characters a person can read where. Each text call records a run;
// painting over a character's cell removes that character, splitting its run. Runs keep
// drawing order.
#pragma once

#include "host/vdi/screen.h"

#include <string_view>
#include <vector>

namespace host::vdi {

void text_layer_reset();
// Removes every character whose cell meets r.
void text_layer_cover(GRECT r);
// Records the characters of s whose cells meet clip, first removing what those cells held.
void text_layer_add(int x, int y, Font font, std::string_view s, GRECT clip);
// The runs with neighbours that continue each other (same row and font) joined.
std::vector<TextRun> text_layer_runs();
// The parts of runs whose cells meet r, as they are stored (for saving an area).
std::vector<TextRun> text_layer_inside(GRECT r);
// Puts saved runs back on top, removing what their cells hold now.
void text_layer_put(const std::vector<TextRun>& runs);

} // namespace host::vdi
