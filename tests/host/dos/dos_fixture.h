// A fresh temporary data folder for each test, configured as the DOS services' drives, on the
// virtual host clock so that times are repeatable.
#pragma once

#include "tests/kit/drive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

class DosTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(drive_.start(), ""); }

    // Configures with the temporary folder as the data folder unless config names another.
    std::string configure(host::dos::DosConfig config = {}) { return drive_.configure(config); }

    fs::path drive_dir(char letter = 'C') const { return drive_.drive(letter); }

    static void write_host(const fs::path& path, const std::string& text) {
        ASSERT_TRUE(kit::host_write(path, text)) << path;
    }
    static std::string read_host(const fs::path& path) { return kit::host_read(path); }

    kit::TempDrive drive_;
    const fs::path& root_ = drive_.data_dir();
};
