// A fresh temporary data folder for each test, configured as the DOS services' drives, on the
// virtual host clock so that times are repeatable.
#pragma once

#include "host/core/clock.h"
#include "host/dos/config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

class DosTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::clock::use_virtual(true);
        std::string pattern = (fs::temp_directory_path() / "orva-dos-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        ASSERT_EQ(configure(), "");
    }

    void TearDown() override {
        host::dos::dos_reset();
        host::clock::use_virtual(false);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // Configures with the temporary folder as the data folder unless config names another.
    std::string configure(host::dos::DosConfig config = {}) {
        if (config.data_dir.empty())
            config.data_dir = root_.string();
        return host::dos::dos_configure(config);
    }

    fs::path drive_dir(char letter = 'C') const { return root_ / std::string(1, letter); }

    void write_host(const fs::path& path, const std::string& text) const {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    static std::string read_host(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path root_;
};
