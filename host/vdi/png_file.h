// 8-bit RGB rows as a PNG file: through libpng natively (png_file.cpp), through a small
// writer of uncompressed PNG in a WebAssembly build, which has no libpng (png_stored.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host::vdi {

// rgb holds height rows of width pixels, three bytes each, top row first. An empty string
// when written, else what went wrong.
std::string png_write_rgb(const std::string& path, int width, int height,
                          const std::vector<uint8_t>& rgb);

} // namespace host::vdi
