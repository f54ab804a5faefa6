// PNG files through libpng's simplified API.
#include "host/vdi/png_file.h"

#include <png.h>

namespace host::vdi {

std::string png_write_rgb(const std::string& path, int width, int height,
                          const std::vector<uint8_t>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr))
        return {};
    std::string error = image.message;
    png_image_free(&image);
    return error;
}

} // namespace host::vdi
