// The world an office test runs in: the fake GEM and shell, the office's stand-in trees, and
// the host's DOS over a fresh temporary folder holding drive C with \PLANOX\TIMFILE\, its
// clock set by the test.
#pragma once

#include "office_trees.h"
#include "tests/kit/drive.h"
#include "tests/kit/gem_fake.h"
#include "tests/kit/shell_fake.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace env {

// Sets the DOS clock (the date and time the office reads) to the given moment.
void set_clock(int year, int month, int day, int hour, int minute, int second = 0);
// The host path of a file in the day-file folder, and the folder itself.
std::string timfile(const std::string& name = "");
bool exists(const std::string& name);
std::vector<uint8_t> read(const std::string& name);
void write(const std::string& name, const std::vector<uint8_t>& bytes);
// The text of OFFICETREE or CALTREE object obj.
std::string office_text(int16_t obj);
std::string cal_text(int16_t obj);
void set_office_text(int16_t obj, const std::string& text);
// Resets the office's own state (as a fresh start of the accessory would find it).
void reset_office();
int beeps();

} // namespace env

// A fresh folder, clock, fake GEM and office state for every test.
class OfficeTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    kit::TempDrive drive_;
    const std::string root = drive_.data_dir().string();
};
