// The program's icon, drawn from one figure at any size: for the icon theme at build time and
// for the desktop notifications at run time.
#pragma once

#include <cstdint>
#include <vector>

namespace packaging {

// size_px x size_px pixels, RGBA with straight alpha, rows top down, 4 bytes a pixel.
std::vector<uint8_t> icon_render(int size_px);

} // namespace packaging
