// Draws the program's icon into a PNG of the size asked for.
#include "packaging/icon.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool write_png(const char* path, int size_px, const std::vector<uint8_t>& rgba) {
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A libpng error in any later call jumps back here with a nonzero value, so this one branch
    // frees the structs and closes the file for every failure.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    // Eight bits per channel with straight alpha is what icon_render delivers, so rows pass
    // through unconverted; at size 16, row 1 starts at byte 64.
    png_set_IHDR(png, info, size_px, size_px, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size_px; ++y)
        png_write_row(png, &rgba[static_cast<size_t>(y) * size_px * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a full disk may show only here.
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv) {
    // A wrong argument count or a non-numeric size gives 0, which the range check rejects.
    int size_px = argc == 3 ? std::atoi(argv[2]) : 0;
    if (size_px < 16 || size_px > 1024) {
        std::fprintf(stderr, "usage: icongen FILE.png SIZE (16 to 1024 pixels)\n");
        return 2;
    }
    if (!write_png(argv[1], size_px, packaging::icon_render(size_px))) {
        std::fprintf(stderr, "icongen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
