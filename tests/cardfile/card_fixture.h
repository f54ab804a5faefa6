// A fresh temporary data folder for each test as drive C (with \PLANOX\CARDFILE), the fake GEM
// reset with the card stand-ins, the card file's state as at start-up with card_path the
// standard set on C, and helpers to make and read the four files.
#pragma once

#include "card_screen.h"
#include "card_trees.h"

#include "cardfile/commands.h"
#include "cardfile/display.h"
#include "cardfile/edit.h"
#include "cardfile/index.h"
#include "cardfile/storage.h"
#include "host/core/clock.h"
#include "host/dos/config.h"
#include "host/dos/faults.h"
#include "support/dos/dos.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"
#include "tests/kit/card_set.h"
#include "tests/kit/drive.h"
#include "tests/kit/gem_fake.h"
#include "tests/kit/text_trees.h"
#include "windows/windows.h"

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

// The card file's byte layout, from the test kit: an index slot is a title and its record.
using kit::field;
using kit::free_bytes;
using kit::index_bytes;
using kit::record_bytes;
using kit::Slot;
using kit::word;
using kit::word_at;

class CardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(drive_.start(), "");
        fake::reset();
        fake::reset_card_window();
        card_reset();
        card_use_drive('C' - 'A');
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

    // The standard set's index beside its data file (an empty one when there is none yet):
    // an index without its data file is no set.
    void write_index(const std::string& bytes) const {
        write_host(standard("NDX"), bytes);
        if (!fs::exists(standard("DTA")))
            write_host(standard("DTA"), "");
    }

    // The titles and records of an index file, as many slots as the file holds.
    std::vector<Slot> read_index(const fs::path& path) const {
        return kit::index_slots(read_host(path));
    }

    std::vector<std::string> titles() const {
        std::vector<std::string> result;
        for (const Slot& c : read_index(standard("NDX")))
            result.push_back(c.title);
        return result;
    }

    static std::string line(int k) { return obj_text(CARDTREE, static_cast<int16_t>(8 + k)); }

    static std::string obj_text(OBJECT* tree, int16_t object) {
        return ob_tedinfo(tree[object])->te_ptext;
    }

    // Opens the standard set, as the card window does.
    void open_set() { ASSERT_EQ(card_open_set(1), 1); }

    // Card -> Insert with the title typed into its dialog and OK pressed.
    static void insert(const std::string& title) {
        fake::answer_dialogs({{title, 2}});
        card_insert();
    }

    kit::TempDrive drive_;
    const fs::path& root_ = drive_.data_dir();
};
