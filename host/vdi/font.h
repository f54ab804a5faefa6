// Glyphs of the system and small fonts: the console fonts in code page 437 with GEM's own
// symbols in positions 1, 2, 9, 10, 11 and 14, and the tick CHECKED draws.
#pragma once

#include "host/vdi/screen.h"

#include <cstdint>

namespace host::vdi {

// font_h(font) rows of one byte, MSB leftmost; valid for the whole run.
const uint8_t* glyph_rows(Font font, uint8_t c);
const uint8_t* tick_rows(); // 16 rows, the CHECKED mark

} // namespace host::vdi
