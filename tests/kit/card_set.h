// A card file set read from the files alone, without the card file's code, and checked whole:
// the index parses and its count fits its size, the free list fits its file, every record
// number of the index and of the free list is used once and together they are 0 .. n + f - 1,
// and no temporary index is left. What is read is the cards in index order with their lines.
#pragma once

#include "tests/kit/disk.h"

#include <array>
#include <string>
#include <vector>

namespace kit {

struct Card {
    std::string title;
    std::array<std::string, 7> lines{};
    bool operator==(const Card&) const = default;
};

struct CardSetRead {
    bool present = false;    // a data file is there (without one there is no set)
    std::vector<Card> cards; // in index order
    std::string problem;     // why the set is not whole; empty when it is
};

// The set whose files are base + ".DTA", ".NDX", ".FRE", ".TMP". Read as the card file reads
// them: without a data file there is no set, whatever else is left (choosing it offers to create
// it, and the new set starts without them); a free list shorter than its count word holds
// nothing. A data file without an index of a whole header is not whole: cards check calls it
// broken.
CardSetRead card_set_read(const Files& files, const std::string& base);

// "'Apple' [a | b |  |  |  |  | ], 'Zebra' [...]": the cards as a finding shows them.
std::string card_list_text(const std::vector<Card>& cards);

// The files of a whole set: the cards hold records 0 .. n - 1, and the records after them, with
// the lines of cards deleted before, are in the free list in the order given.
using Lines = std::array<std::string, 7>;
Files card_set_files(const std::string& base, const std::vector<Card>& cards,
                     const std::vector<Lines>& freed = {});

} // namespace kit
