// The card file formats, read independently of the card file's own code: slots of 33 bytes
// (header, then title of 31 and record word), data records of seven 31-byte lines, and the free
// list's count word followed by its record words. Words are 16-bit, low byte first.
#include "tests/kit/card_set.h"

#include <algorithm>
#include <optional>
#include <ostream>

namespace kit {
namespace {

constexpr size_t kSlot = kSlotSize, kLine = kLineSize, kRecord = kRecordSize;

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
    int f = word_at(*file, 0);
    if (f < 0 || file->size() < 2 + 2 * static_cast<size_t>(f)) {
        *problem = "the free list counts " + std::to_string(f) + " records in " +
                   std::to_string(file->size()) + " bytes";
        return std::nullopt;
    }
    for (int i = 1; i <= f; ++i)
        records.push_back(word_at(*file, 2 * static_cast<size_t>(i)));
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

std::string word(int value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

int word_at(std::string_view bytes, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                static_cast<uint8_t>(bytes[at + 1]) << 8);
}

std::string field(std::string_view text) {
    std::string bytes(text.substr(0, kLine));
    bytes.resize(kLine, '\0');
    return bytes;
}

std::string field_text(std::string_view bytes, size_t at, size_t most) {
    if (at >= bytes.size())
        return {};
    std::string_view text = bytes.substr(at, most);
    return std::string(text.substr(0, text.find('\0')));
}

std::ostream& operator<<(std::ostream& out, const Slot& slot) {
    return out << "{" << slot.title << ", " << slot.record << "}";
}

std::string index_bytes(const std::vector<Slot>& slots, std::optional<int> count) {
    std::string bytes = word(count.value_or(static_cast<int>(slots.size())));
    bytes.resize(kSlot, '\0');
    for (const Slot& slot : slots)
        bytes += field(slot.title) + word(slot.record);
    return bytes;
}

std::vector<Slot> index_slots(std::string_view index) {
    std::vector<Slot> slots;
    for (size_t at = kSlot; at + kSlot <= index.size(); at += kSlot)
        slots.push_back({field_text(index, at), static_cast<int16_t>(word_at(index, at + kLine))});
    return slots;
}

std::string record_bytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (size_t k = 0; k < 7; ++k)
        bytes += field(k < lines.size() ? lines[k] : "");
    return bytes;
}

std::string free_bytes(const std::vector<int>& words) {
    std::string bytes;
    for (int w : words)
        bytes += word(w);
    return bytes;
}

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
        word_at(*index, 0) != static_cast<int>(index->size() / kSlot) - 1) {
        set.problem = "the index of " + std::to_string(index->size()) + " bytes counts " +
                      (index->size() >= 2 ? std::to_string(word_at(*index, 0)) : "nothing");
        return set;
    }
    std::string problem;
    std::optional<std::vector<int>> used = free_records(find(files, base + ".FRE"), &problem);
    if (!used) {
        set.problem = problem;
        return set;
    }
    for (size_t slot = 1; slot < index->size() / kSlot; ++slot) {
        int record = word_at(*index, slot * kSlot + kLine);
        used->push_back(record);
        Card card{field_text(*index, slot * kSlot, kLine - 1), {}};
        for (size_t k = 0; k < 7 && record >= 0; ++k)
            card.lines[k] =
                field_text(*data, static_cast<size_t>(record) * kRecord + k * kLine, kLine - 1);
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
    std::vector<SetRecord> records(cards.begin(), cards.end());
    records.insert(records.end(), freed.begin(), freed.end());
    return card_set_laid_down(base, records);
}

Files card_set_laid_down(const std::string& base, const std::vector<SetRecord>& records,
                         const std::vector<int>& free_order) {
    std::vector<Slot> slots;
    std::vector<int> free_list{0};
    std::string data;
    for (const SetRecord& record : records) {
        const auto number = static_cast<int16_t>(data.size() / kRecordSize);
        const Card* card = std::get_if<Card>(&record);
        const Lines& lines = card ? card->lines : std::get<Lines>(record);
        if (card)
            slots.push_back({card->title, number});
        else
            free_list.push_back(number);
        data += record_bytes({lines.begin(), lines.end()});
    }
    if (!free_order.empty()) {
        free_list.resize(1);
        free_list.insert(free_list.end(), free_order.begin(), free_order.end());
    }
    free_list[0] = static_cast<int>(free_list.size() - 1);
    return {{base + ".DTA", data},
            {base + ".NDX", index_bytes(slots)},
            {base + ".FRE", free_bytes(free_list)}};
}

} // namespace kit
