// The item selector's object tree and what it shows: the record that holds the tree with its
// text buffers, the folder listed and the list's scroll position. The tree points into the
// record, so a record is built in place and never copied or moved.
#pragma once

#include "gem/gem.h"
#include "host/aes/forms/fsel.h"
#include "host/aes/forms/fsel_dir.h"

#include <array>
#include <string>

namespace host::aes {

constexpr int kFselTextBuffer = 16; // an entry's or the wildcard's text, NUL included

struct FselDialog {
    std::array<OBJECT, kFselObjectCount> tree{};
    std::array<TEDINFO, 3 + kFselVisible> teds{};
    std::array<char, kFselDirChars + 1> dir_text{};
    std::array<char, kFselDirChars + 1> dir_template{};
    std::array<char, 12> sel_text{}; // "NAME    EXT" and the NUL
    std::array<char, kFselTextBuffer> wildcard_text{};
    std::array<std::array<char, kFselTextBuffer>, kFselVisible> entry_text{};

    FselListing listing;
    std::string listed_line; // the directory line as it was when the list was read
    bool at_drives = false;  // the list holds the drives, not a folder
    int top = 0;             // the entry in the first row
    int picked = -1;         // the file entry put into the selection, shown selected
};

// Builds the tree (position 0, 0) with the directory line and selection from the caller.
void fsel_build(FselDialog& d, const char* path, const char* name);

void fsel_set_dir_line(FselDialog& d, std::string_view line);  // truncated to the line's length
void fsel_set_selection(FselDialog& d, std::string_view name); // "NAME.EXT"
std::string fsel_dir_line(const FselDialog& d);
std::string fsel_selection(const FselDialog& d); // "NAME.EXT"

// Reads the folder the directory line names (the line takes the folder's own spelling) and
// shows it from the top; false when there is no such folder (the list is then empty).
bool fsel_read(FselDialog& d);
void fsel_show_drives(FselDialog& d);
// Fills the rows and the slider from listing, top and picked (no drawing).
void fsel_fill_rows(FselDialog& d);
int fsel_max_top(const FselDialog& d); // the last top that still fills the rows

} // namespace host::aes
