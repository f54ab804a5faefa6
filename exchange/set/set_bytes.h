// The bytes of a card file set as they lie on the disk, read without the accessory: the
// checker has to see what the accessory's reading would smooth over (a missing NUL, a count
// the file does not hold). The layout is the accessory's, by its constants in storage.h.
#pragma once

#include "exchange/set/set_files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace exchange {

struct RawText {
    std::string text; // the bytes before the NUL, or all 30 without one
    bool terminated;  // a NUL within the field
};

struct RawEntry {
    RawText title;
    int16_t record;
};

struct RawIndex {
    bool present = false;
    size_t size = 0;                // bytes of the file
    std::optional<int16_t> claimed; // the header's count; nullopt without a whole header
    std::vector<RawEntry> slots;    // every whole slot after the header
};

struct RawFree {
    bool present = false;
    size_t size = 0;
    std::optional<int16_t> claimed; // word 0
    std::vector<int16_t> words;     // every whole word after word 0
};

struct RawSet {
    RawIndex index; // the NDX, or the TMP when the TMP is all there is
    bool index_from_temp = false;
    bool temp_present = false;
    bool data_present = false;
    std::string data; // the data file
    RawFree free;
};

// Reads the set's files; "" or what could not be read.
std::string set_bytes_read(const CardSet& set, RawSet* raw);

// Records of the data file: line (0..6) of record r as stored; lines past the end are empty
// and terminated. How much of the record the file holds: 0 none, 1 part, 2 all.
RawText set_bytes_line(const RawSet& raw, int16_t record, int line);
int set_bytes_record_presence(const RawSet& raw, int16_t record);

// The cards the accessory sees at opening: the claimed count bounded by the slots present.
size_t set_bytes_card_count(const RawIndex& index);

} // namespace exchange
