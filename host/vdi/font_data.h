// The two console fonts as data, generated at build time by tools/fontgen: 256 glyphs each,
// one byte a row, MSB leftmost, in code page 437 order.
#pragma once

#include <cstdint>

namespace host::vdi::font_data {

extern const uint8_t kSystem[256][16]; // 8 x 16, IBM's VGA font
extern const uint8_t kSmall[256][8];   // 8 x 8, IBM's 8 x 8 font

} // namespace host::vdi::font_data
