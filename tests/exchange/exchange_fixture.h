// What the exchange tests share: a fresh temporary folder for each test, card file sets
// written byte by byte (consistent ones and damaged ones), the files read back (with the test
// kit's host_read and host_write), and the program's
// subcommands run as from the command line.
#pragma once

#include "tests/kit/card_set.h"
#include "tests/kit/disk.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fx {

namespace fs = std::filesystem;

// A set as bytes, in the layout of the test kit's card_set.h. Texts are code page 437.
struct SetBytes {
    std::optional<int16_t> count;                    // the header's count; default: cards.size()
    std::vector<kit::Slot> cards;                    // the index slots in order
    std::vector<std::array<std::string, 7>> records; // the data file
    std::optional<std::vector<int16_t>> free;        // word 0 and the words after it; none: no FRE
    std::string index_tail, data_tail;               // bytes after the last slot or record
};
void write_set(const fs::path& dta_path, const SetBytes& set);
std::array<std::string, 7> lines(std::initializer_list<std::string> first);

// The four files of a set (missing ones as ""), for before-and-after comparisons.
std::array<std::string, 4> set_files(const fs::path& dta_path);

// A parameterised test's name from the words that say what its case is: letters and digits
// kept, every other run of characters one underscore ("line 2: a quote" -> "line_2_a_quote").
std::string case_name(std::string_view words);

struct Run {
    int status;
    std::string out, err;
};
// exchange::command_main with "orva" and the words given.
Run orva(const std::vector<std::string>& words);

// The values of the lines "NAME:value" of a vCard or iCalendar text, in order.
std::vector<std::string> line_values(const std::string& text, const std::string& name);

// TZ for a test's length (none: unset); the C library's local time follows it.
class Zone {
  public:
    explicit Zone(const char* tz);
    ~Zone();
    Zone(const Zone&) = delete;
    Zone& operator=(const Zone&) = delete;

  private:
    std::optional<std::string> saved_;
};

} // namespace fx

class ExchangeTest : public ::testing::Test {
  protected:
    kit::TempDir temp_;
    const std::filesystem::path& dir = temp_.path(); // fresh for each test
};
