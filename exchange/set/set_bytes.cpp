// Little-endian words and NUL-terminated fields of the card files.
#include "exchange/set/set_bytes.h"

#include "cardfile/storage.h"
#include "exchange/base/files.h"

#include <cerrno>
#include <cstring>

namespace exchange {
namespace {

int16_t word_at(const std::string& bytes, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                static_cast<uint8_t>(bytes[at + 1]) << 8);
}

RawText text_at(const std::string& bytes, size_t at) {
    RawText t{"", false};
    for (size_t i = 0; i < static_cast<size_t>(CARD_LINE_SIZE); ++i) {
        char c = bytes[at + i];
        if (c == '\0') {
            t.terminated = true;
            return t;
        }
        if (i < static_cast<size_t>(CARD_LINE_SIZE - 1))
            t.text += c;
    }
    return t;
}

// "" or why the file cannot be read.
std::string read_file(const std::filesystem::path& path, std::string* bytes) {
    int error = file_read(path, bytes);
    return error ? std::strerror(error) : "";
}

RawIndex parse_index(const std::string& bytes) {
    RawIndex index;
    index.present = true;
    index.size = bytes.size();
    if (bytes.size() < static_cast<size_t>(CARD_SLOT_SIZE))
        return index;
    index.claimed = word_at(bytes, 0);
    for (size_t at = CARD_SLOT_SIZE; at + CARD_SLOT_SIZE <= bytes.size(); at += CARD_SLOT_SIZE)
        index.slots.push_back(RawEntry{text_at(bytes, at), word_at(bytes, at + CARD_LINE_SIZE)});
    return index;
}

RawFree parse_free(const std::string& bytes) {
    RawFree free;
    free.present = true;
    free.size = bytes.size();
    if (bytes.size() < 2)
        return free;
    free.claimed = word_at(bytes, 0);
    for (size_t at = 2; at + 2 <= bytes.size(); at += 2)
        free.words.push_back(word_at(bytes, at));
    return free;
}

} // namespace

std::string set_bytes_read(const CardSet& set, RawSet* raw) {
    *raw = RawSet{};
    auto path = [&](int kind) { return set.folder / set.present[kind]; };
    std::string bytes;
    raw->temp_present = !set.present[CARD_EXT_TMP].empty();
    if (!set.present[CARD_EXT_NDX].empty() || raw->temp_present) {
        raw->index_from_temp = set.present[CARD_EXT_NDX].empty();
        int kind = raw->index_from_temp ? CARD_EXT_TMP : CARD_EXT_NDX;
        if (std::string why = read_file(path(kind), &bytes); !why.empty())
            return "cannot read " + set.present[kind] + ": " + why;
        raw->index = parse_index(bytes);
    }
    if (!set.present[CARD_EXT_DTA].empty()) {
        raw->data_present = true;
        if (std::string why = read_file(path(CARD_EXT_DTA), &raw->data); !why.empty())
            return "cannot read " + set.present[CARD_EXT_DTA] + ": " + why;
    }
    if (!set.present[CARD_EXT_FRE].empty()) {
        if (std::string why = read_file(path(CARD_EXT_FRE), &bytes); !why.empty())
            return "cannot read " + set.present[CARD_EXT_FRE] + ": " + why;
        raw->free = parse_free(bytes);
    }
    return "";
}

int set_bytes_record_presence(const RawSet& raw, int16_t record) {
    if (record < 0)
        return 0;
    size_t start = static_cast<size_t>(record) * CARD_RECORD_SIZE;
    if (start >= raw.data.size())
        return 0;
    return start + CARD_RECORD_SIZE <= raw.data.size() ? 2 : 1;
}

RawText set_bytes_line(const RawSet& raw, int16_t record, int line) {
    size_t at =
        static_cast<size_t>(record) * CARD_RECORD_SIZE + static_cast<size_t>(line) * CARD_LINE_SIZE;
    if (record < 0 || at >= raw.data.size())
        return {"", true};
    if (at + CARD_LINE_SIZE <= raw.data.size())
        return text_at(raw.data, at);
    // The file ends inside the line: what it holds, padded as the end of the file reads.
    std::string part = raw.data.substr(at) + std::string(CARD_LINE_SIZE, '\0');
    RawText t = text_at(part, 0);
    return t;
}

size_t set_bytes_card_count(const RawIndex& index) {
    if (!index.claimed)
        return 0;
    size_t claimed = *index.claimed < 0 ? index.slots.size() : static_cast<size_t>(*index.claimed);
    return std::min(claimed, index.slots.size());
}

} // namespace exchange
