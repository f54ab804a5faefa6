// A card file set read from the files alone, without the card file's code, and checked whole:
// the index parses and its count fits its size, the free list fits its file, every record
// number of the index and of the free list is used once and together they are 0 .. n + f - 1,
// and no temporary index is left. What is read is the cards in index order with their lines.
#pragma once

#include "tests/kit/disk.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kit {

// The byte layout of the four files. The index is a header slot (its first word the count of
// cards) and a slot per card: the title's 31-byte field, then the card's record word. The data
// file is the records, each of seven 31-byte line fields. The free list is its count word, then
// the record words. Words are 16-bit, low byte first; a field holds its text with NUL padding
// (a text of 31 characters has no NUL).
inline constexpr size_t kLineSize = 31, kSlotSize = 33, kRecordSize = 7 * kLineSize;

std::string word(int value);                    // two bytes, low first
int word_at(std::string_view bytes, size_t at); // the signed word there
std::string field(std::string_view text);       // the 31-byte field (a longer text is truncated)
// The text of the field at at, up to its NUL or at most `most` bytes, as far as bytes reach.
std::string field_text(std::string_view bytes, size_t at, size_t most = kLineSize);

struct Slot {
    std::string title;
    int16_t record;
    bool operator==(const Slot&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Slot& slot); // {title, record}

// An index holding count in its header (by default slots.size()) and the slots.
std::string index_bytes(const std::vector<Slot>& slots, std::optional<int> count = std::nullopt);
// The slots of an index, as many whole ones as it holds after its header.
std::vector<Slot> index_slots(std::string_view index);
// A record of the lines given, empty ones after them.
std::string record_bytes(const std::vector<std::string>& lines);
// The free list's words, its count word first.
std::string free_bytes(const std::vector<int>& words);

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

// A record of a set laid down record by record: a card's, or a free one holding the lines of
// the card deleted from it.
using SetRecord = std::variant<Card, Lines>;
// The files of a whole set whose data file is the records given, in their order: the index
// names the cards' records, the cards in the order they come, and the free list the free
// records, in the order of free_order (record numbers) or else in the order they come.
Files card_set_laid_down(const std::string& base, const std::vector<SetRecord>& records,
                         const std::vector<int>& free_order = {});

} // namespace kit
