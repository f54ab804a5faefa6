// A fresh temporary data folder for each test as drive C (with \PLANOX\CARDFILE), the fake GEM
// reset with the card stand-ins, the card file's state as at start-up with card_path the
// standard set on C, and helpers to make and read the four files.
#pragma once

#include "card_screen.h"
#include "card_trees.h"

#include "cardfile/commands.h"
#include "cardfile/display.h"
#include "cardfile/edit.h"
#include "cardfile/storage.h"
#include "host/core/clock.h"
#include "host/dos/config.h"
#include "host/dos/faults.h"
#include "shell/windows/windows.h"
#include "support/dos/dos.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"
#include "tests/kit/drive.h"
#include "tests/kit/gem_fake.h"
#include "tests/kit/text_trees.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

struct Card {
    std::string title;
    int16_t record;
};

class CardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(drive_.start(), "");
        fake::reset();
        fake::reset_card_window();
        card_reset();
        card_default_path[0] = 'C';
        std::strcpy(card_path, card_default_path);
        fake::state.errors.clear();
    }

    void TearDown() override {
        EXPECT_TRUE(fake::guards_intact());
        card_editing = 0;
        card_close_set();
    }

    fs::path cardfile_dir() const { return drive_.cardfile(); }
    fs::path standard(const char* ext) const {
        return cardfile_dir() / (std::string("STANDARD.") + ext);
    }

    static void write_host(const fs::path& path, const std::string& bytes) {
        ASSERT_TRUE(kit::host_write(path, bytes)) << path;
    }
    static std::string read_host(const fs::path& path) { return kit::host_read(path); }

    static std::string word(int value) {
        return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
    }

    static int word_at(const std::string& bytes, size_t offset) {
        return static_cast<int16_t>(static_cast<uint8_t>(bytes[offset]) |
                                    static_cast<uint8_t>(bytes[offset + 1]) << 8);
    }

    // A 31-byte field: the text, its NUL, zeros behind.
    static std::string field(const std::string& text) {
        std::string bytes = text;
        bytes.resize(31, '\0');
        return bytes;
    }

    // An index file holding count in its header and the given slots.
    static std::string index_bytes(const std::vector<Card>& cards, int count = -1) {
        std::string bytes = word(count < 0 ? static_cast<int>(cards.size()) : count);
        bytes.resize(33, '\0');
        for (const Card& c : cards)
            bytes += field(c.title) + word(c.record);
        return bytes;
    }

    // The standard set's index beside its data file (an empty one when there is none yet):
    // an index without its data file is no set.
    void write_index(const std::string& bytes) const {
        write_host(standard("NDX"), bytes);
        if (!fs::exists(standard("DTA")))
            write_host(standard("DTA"), "");
    }

    static std::string free_bytes(const std::vector<int>& words) {
        std::string bytes;
        for (int w : words)
            bytes += word(w);
        return bytes;
    }

    // A data record of seven lines.
    static std::string record_bytes(const std::vector<std::string>& lines) {
        std::string bytes;
        for (size_t i = 0; i < 7; i++)
            bytes += field(i < lines.size() ? lines[i] : "");
        return bytes;
    }

    // The titles and records of an index file, as many slots as the file holds.
    std::vector<Card> read_index(const fs::path& path) const {
        std::string bytes = read_host(path);
        std::vector<Card> cards;
        for (size_t at = 33; at + 33 <= bytes.size(); at += 33)
            cards.push_back(
                {std::string(bytes.c_str() + at), static_cast<int16_t>(word_at(bytes, at + 31))});
        return cards;
    }

    std::vector<std::string> titles() const {
        std::vector<std::string> result;
        for (const Card& c : read_index(standard("NDX")))
            result.push_back(c.title);
        return result;
    }

    static std::string line(int k) { return obj_text(CARDTREE, static_cast<int16_t>(8 + k)); }

    static std::string obj_text(OBJECT* tree, int16_t object) {
        return ob_tedinfo(tree[object])->te_ptext;
    }

    // Opens the standard set, as the card window does.
    void open_set() { ASSERT_EQ(card_open_set(1), 1); }

    kit::TempDrive drive_;
    const fs::path& root_ = drive_.data_dir();
};

inline bool operator==(const Card& a, const Card& b) {
    return a.title == b.title && a.record == b.record;
}
inline std::ostream& operator<<(std::ostream& out, const Card& c) {
    return out << "{" << c.title << ", " << c.record << "}";
}
