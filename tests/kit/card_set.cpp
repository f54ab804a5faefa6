// The card file formats, read independently of the card file's own code: slots of 33 bytes
// (header, then title of 31 and record word), data records of seven 31-byte lines, and the free
// list's count word followed by its record words. Words are 16-bit, low byte first.
#include "tests/kit/card_set.h"

#include <algorithm>
#include <optional>

namespace kit {
namespace {

constexpr size_t kSlot = 33, kLine = 31, kRecord = 7 * kLine;

int word(const std::string& bytes, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                static_cast<uint8_t>(bytes[at + 1]) << 8);
}

void put_word(std::string& bytes, size_t at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// The text of a 31-byte field up to its NUL, at most 30 characters, from what the file holds.
std::string field_text(const std::string& bytes, size_t at) {
    if (at >= bytes.size())
        return {};
    std::string field = bytes.substr(at, std::min(kLine - 1, bytes.size() - at));
    return field.substr(0, field.find('\0'));
}

const std::string* find(const Files& files, const std::string& path) {
    auto it = files.find(path);
    return it == files.end() ? nullptr : &it->second;
}

// The free list's record numbers; nullopt with a problem when the file is damaged. Without a
// whole count word the card file reads it as empty.
std::optional<std::vector<int>> free_records(const std::string* file, std::string* problem) {
    std::vector<int> records;
    if (!file || file->size() < 2)
        return records;
    int f = word(*file, 0);
    if (f < 0 || file->size() < 2 + 2 * static_cast<size_t>(f)) {
        *problem = "the free list counts " + std::to_string(f) + " records in " +
                   std::to_string(file->size()) + " bytes";
        return std::nullopt;
    }
    for (int i = 1; i <= f; ++i)
        records.push_back(word(*file, 2 * static_cast<size_t>(i)));
    return records;
}

std::string records_problem(std::vector<int> used) {
    std::sort(used.begin(), used.end());
    for (size_t i = 0; i < used.size(); ++i)
        if (used[i] != static_cast<int>(i))
            return "the index and the free list do not hold records 0.." +
                   std::to_string(used.size() - 1) + " once each (record " +
                   std::to_string(used[i]) + " at place " + std::to_string(i) + ")";
    return {};
}

} // namespace

CardSetRead card_set_read(const Files& files, const std::string& base) {
    CardSetRead set;
    const std::string* data = find(files, base + ".DTA");
    const std::string* index = find(files, base + ".NDX");
    if (!data)
        return set;
    set.present = true;
    if (find(files, base + ".TMP"))
        set.problem = "a temporary index is left";
    if (!index || index->size() < kSlot) {
        if (set.problem.empty())
            set.problem = "a data file without a whole index";
        return set;
    }
    if (index->size() % kSlot != 0 ||
        word(*index, 0) != static_cast<int>(index->size() / kSlot) - 1) {
        set.problem = "the index of " + std::to_string(index->size()) + " bytes counts " +
                      (index->size() >= 2 ? std::to_string(word(*index, 0)) : "nothing");
        return set;
    }
    std::string problem;
    std::optional<std::vector<int>> used = free_records(find(files, base + ".FRE"), &problem);
    if (!used) {
        set.problem = problem;
        return set;
    }
    for (size_t slot = 1; slot < index->size() / kSlot; ++slot) {
        int record = word(*index, slot * kSlot + kLine);
        used->push_back(record);
        Card card{field_text(*index, slot * kSlot), {}};
        for (size_t k = 0; k < 7 && record >= 0; ++k)
            card.lines[k] = field_text(*data, static_cast<size_t>(record) * kRecord + k * kLine);
        set.cards.push_back(card);
    }
    if (set.problem.empty())
        set.problem = records_problem(*used);
    return set;
}

std::string card_list_text(const std::vector<Card>& cards) {
    std::string text;
    for (const Card& card : cards) {
        text += (text.empty() ? "'" : ", '") + card.title + "' [";
        for (size_t k = 0; k < 7; ++k)
            text += (k ? " | " : "") + card.lines[k];
        text += "]";
    }
    return text.empty() ? "no cards" : text;
}

Files card_set_files(const std::string& base, const std::vector<Card>& cards,
                     const std::vector<Lines>& freed) {
    std::vector<Lines> records;
    for (const Card& card : cards)
        records.push_back(card.lines);
    records.insert(records.end(), freed.begin(), freed.end());
    std::string index((cards.size() + 1) * kSlot, '\0'), data(records.size() * kRecord, '\0');
    std::string free_list(2 + 2 * freed.size(), '\0');
    put_word(index, 0, static_cast<int>(cards.size()));
    for (size_t i = 0; i < cards.size(); ++i) {
        index.replace((i + 1) * kSlot, cards[i].title.size(), cards[i].title);
        put_word(index, (i + 1) * kSlot + kLine, static_cast<int>(i));
    }
    for (size_t r = 0; r < records.size(); ++r)
        for (size_t k = 0; k < 7; ++k)
            data.replace(r * kRecord + k * kLine, records[r][k].size(), records[r][k]);
    put_word(free_list, 0, static_cast<int>(freed.size()));
    for (size_t i = 0; i < freed.size(); ++i)
        put_word(free_list, 2 * (i + 1), static_cast<int>(cards.size() + i));
    return {{base + ".DTA", data}, {base + ".NDX", index}, {base + ".FRE", free_list}};
}

} // namespace kit
