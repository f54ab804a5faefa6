// The uncompressed PNG writer of the WebAssembly build, read back by libpng, which checks every
// chunk's CRC and the zlib stream's checksum.
#include "host/vdi/png_file.h"

#include "tests/kit/disk.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

namespace {

using host::vdi::png_write_rgb;

// Larger than one stored block of 65535 bytes, with every byte value in it.
TEST(PngStored, LibpngReadsBackEveryPixelOfAnImageOfSeveralBlocks) {
    const int w = 300, h = 250;
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<uint8_t>(i * 7 + i / 901);
    kit::TempDir temp;
    std::string path = (temp.path() / "shot.png").string();
    ASSERT_EQ(png_write_rgb(path, w, h, rgb), "");

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> back(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr)) << image.message;
    EXPECT_EQ(image.width, unsigned(w));
    EXPECT_EQ(image.height, unsigned(h));
    EXPECT_EQ(back, rgb);
}

TEST(PngStored, AFolderThatIsNotThereIsReported) {
    kit::TempDir temp;
    std::string path = (temp.path() / "missing" / "shot.png").string();
    EXPECT_NE(png_write_rgb(path, 1, 1, {1, 2, 3}), "");
}

} // namespace
