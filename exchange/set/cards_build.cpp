// The accessory's insert puts the new entry before the first entry whose key is not smaller,
// takes the free list's top record (else the record numbered by the cards before it) and
// writes the seven lines there. Over an index in key order, inserting cards one by one thus
// gives the index in key order with, among equal keys, the card inserted last first and every
// new card before the old ones; so the new entries are sorted once and merged with the old.
#include "exchange/set/cards_build.h"

#include "cardfile/index.h"
#include "cardfile/storage.h"
#include "exchange/base/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <numeric>
#include <system_error>

namespace exchange {
namespace {

namespace fs = std::filesystem;

// The file's bytes, "" when there is none.
std::optional<std::string> read_all(const fs::path& path, std::string* error) {
    std::string bytes;
    int failed = file_read(path, &bytes);
    if (failed == ENOENT)
        return std::string();
    if (failed) {
        *error = "cannot read " + path.string() + ": " + std::strerror(failed);
        return std::nullopt;
    }
    return bytes;
}

bool write_all(const fs::path& path, const std::string& bytes, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        *error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return static_cast<bool>(out);
}

int16_t word_at(const std::string& bytes, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                static_cast<uint8_t>(bytes[at + 1]) << 8);
}

void put_word(std::string& bytes, size_t at, int16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

std::string key_of(const char* title) {
    char key[CARD_KEY_SIZE];
    card_make_key(title, key);
    return key;
}

// The key of an index slot: its title field holds a NUL within its 31 bytes or is read to 30.
std::string slot_key(const std::string& ndx, int32_t slot) {
    char title[CARD_LINE_SIZE] = {};
    std::memcpy(title, ndx.data() + static_cast<size_t>(slot) * CARD_SLOT_SIZE, CARD_LINE_SIZE - 1);
    return key_of(title);
}

// The records the new cards take, in the order given; false when the free list holds a word
// that is missing or names no record (the accessory then gives up the list part way).
bool records_taken(const std::string& fre, int16_t count, size_t cards,
                   std::vector<int16_t>* records, int16_t* free_left) {
    int16_t f = fre.size() >= 2 ? std::max<int16_t>(word_at(fre, 0), 0) : 0;
    for (size_t j = 0; j < cards; ++j) {
        if (f > 0) {
            size_t at = 2 * static_cast<size_t>(f);
            if (at + 2 > fre.size() || word_at(fre, at) < 0)
                return false;
            records->push_back(word_at(fre, at));
            --f;
        } else {
            records->push_back(static_cast<int16_t>(count + static_cast<int32_t>(j)));
        }
    }
    *free_left = f;
    return true;
}

} // namespace

bool cards_build(const fs::path& dta, const fs::path& ndx_path, const fs::path& fre_path,
                 int16_t count, const std::vector<Card>& cards, std::string* error,
                 std::vector<int16_t>* taken) {
    error->clear();
    if (cards.empty())
        return true;
    if (static_cast<size_t>(count) + cards.size() > static_cast<size_t>(CARD_MAX_COUNT))
        return false;
    std::optional<std::string> ndx = read_all(ndx_path, error), data = read_all(dta, error),
                               fre = read_all(fre_path, error);
    if (!ndx || !data || !fre)
        return true;
    if (ndx->size() < static_cast<size_t>(count + 1) * CARD_SLOT_SIZE)
        return false;
    std::vector<std::string> old_keys;
    for (int32_t k = 1; k <= count; ++k) {
        old_keys.push_back(slot_key(*ndx, k));
        if (k > 1 && old_keys[k - 1] < old_keys[k - 2])
            return false;
    }
    bool had_free_list = fs::exists(fre_path);
    if (had_free_list && fre->size() < 2)
        return false; // the accessory cannot read its count and gives up the insert
    std::vector<int16_t> records;
    int16_t free_left = 0;
    if (!records_taken(*fre, count, cards.size(), &records, &free_left))
        return false;

    std::vector<std::string> new_keys;
    for (const Card& card : cards) {
        char title[CARD_LINE_SIZE] = {};
        std::memcpy(title, card.title.data(), std::min(card.title.size(), kCardTextMax));
        new_keys.push_back(key_of(title));
    }
    std::vector<size_t> order(cards.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return new_keys[a] != new_keys[b] ? new_keys[a] < new_keys[b] : a > b;
    });

    auto new_slot = [&](size_t j) {
        std::string slot(CARD_SLOT_SIZE, '\0');
        std::memcpy(slot.data(), cards[j].title.data(),
                    std::min(cards[j].title.size(), kCardTextMax));
        put_word(slot, CARD_LINE_SIZE, records[j]);
        return slot;
    };
    std::string index(CARD_SLOT_SIZE, '\0');
    put_word(index, 0, static_cast<int16_t>(count + static_cast<int32_t>(cards.size())));
    index.reserve((count + cards.size() + 1) * CARD_SLOT_SIZE);
    size_t old = 0, next = 0;
    while (old < old_keys.size() || next < order.size()) {
        if (next < order.size() &&
            (old == old_keys.size() || new_keys[order[next]] <= old_keys[old]))
            index += new_slot(order[next++]);
        else
            index.append(*ndx, (old++ + 1) * CARD_SLOT_SIZE, CARD_SLOT_SIZE);
    }

    for (size_t j = 0; j < cards.size(); ++j) {
        size_t at = static_cast<size_t>(records[j]) * CARD_RECORD_SIZE;
        if (data->size() < at + CARD_RECORD_SIZE)
            data->resize(at + CARD_RECORD_SIZE, '\0');
        std::memset(data->data() + at, 0, CARD_RECORD_SIZE);
        for (int line = 0; line < kCardLines; ++line)
            std::memcpy(data->data() + at + static_cast<size_t>(line) * CARD_LINE_SIZE,
                        cards[j].lines[line].data(),
                        std::min(cards[j].lines[line].size(), kCardTextMax));
    }
    // The list is written only when it gave records; one made for the insert holds its count.
    bool popped = fre->size() >= 2 && word_at(*fre, 0) > 0;
    if (!had_free_list)
        *fre = std::string(2, '\0');
    if (popped)
        put_word(*fre, 0, free_left);
    write_all(dta, *data, error) && write_all(ndx_path, index, error) &&
        write_all(fre_path, *fre, error);
    if (taken)
        *taken = records;
    return true;
}

} // namespace exchange
