// Each rule is a small function adding its lines to the report. The order of keys is judged
// by the accessory's own card_make_key and card_key_greater.
#include "exchange/set/cards_check.h"

#include "cardfile/index.h"
#include "cardfile/storage.h"
#include "exchange/base/card_text.h"

#include <map>

namespace exchange {
namespace {

void add(CheckReport* r, std::string line) {
    r->problems.push_back(std::move(line));
}

void check_files(const RawSet& raw, const CardSet& set, CheckReport* r) {
    if (!raw.index.present)
        add(r, "the index file " + set.dos_names[CARD_EXT_NDX] + " is missing");
    else if (raw.index_from_temp)
        add(r, "the index file " + set.dos_names[CARD_EXT_NDX] + " is missing; the temporary " +
                   set.dos_names[CARD_EXT_TMP] + " would take its place");
    else if (raw.temp_present)
        add(r, "the temporary index " + set.dos_names[CARD_EXT_TMP] +
                   " is left from an interrupted insert or delete");
    if (!raw.data_present)
        add(r, "the data file " + set.dos_names[CARD_EXT_DTA] + " is missing");
}

void check_count(const RawIndex& index, CheckReport* r) {
    if (!index.present)
        return;
    if (!index.claimed) {
        add(r, "the index file has " + std::to_string(index.size) +
                   " bytes, less than its header of " + std::to_string(CARD_SLOT_SIZE));
        return;
    }
    size_t rest = (index.size - CARD_SLOT_SIZE) % CARD_SLOT_SIZE;
    if (rest != 0)
        add(r, "the index file ends with " + std::to_string(rest) + " bytes of an incomplete slot");
    if (*index.claimed < 0 || static_cast<size_t>(*index.claimed) != index.slots.size())
        add(r, "the index header counts " + std::to_string(*index.claimed) +
                   " cards, but the file holds " + std::to_string(index.slots.size()));
}

void check_free_file(const RawFree& free, CheckReport* r) {
    if (!free.present)
        return;
    if (!free.claimed) {
        add(r, "the free-list file has " + std::to_string(free.size) + " bytes, no count");
        return;
    }
    if (*free.claimed < 0 || static_cast<size_t>(*free.claimed) > free.words.size())
        add(r, "the free list counts " + std::to_string(*free.claimed) +
                   " records, but the file holds " + std::to_string(free.words.size()));
}

void check_cards(const RawSet& raw, CheckReport* r, std::map<int16_t, size_t>* used) {
    size_t n = r->cards;
    long limit = static_cast<long>(n + r->free); // records 0 .. n + f - 1
    std::string last_key;
    for (size_t k = 1; k <= n; ++k) {
        const RawEntry& e = raw.index.slots[k - 1];
        std::string who = card_label(k, e.title.text);
        if (!e.title.terminated)
            add(r, who + ": the title has no NUL within its " + std::to_string(CARD_LINE_SIZE) +
                       " bytes");
        char key[CARD_KEY_SIZE];
        card_make_key(e.title.text.c_str(), key);
        if (k > 1 && card_key_greater(last_key.c_str(), key))
            add(r, who + " stands after " + card_label(k - 1, raw.index.slots[k - 2].title.text) +
                       ", but its key comes first");
        last_key = key;
        if (e.record < 0 || e.record >= limit)
            add(r, who + ": record " + std::to_string(e.record) + " is out of the range 0.." +
                       std::to_string(limit - 1));
        auto [it, fresh] = used->emplace(e.record, k);
        if (!fresh)
            add(r, who + ": record " + std::to_string(e.record) + " is also " +
                       card_label(it->second, raw.index.slots[it->second - 1].title.text) + "'s");
        int presence = set_bytes_record_presence(raw, e.record);
        if (e.record >= 0 && presence == 0)
            add(r, who + ": record " + std::to_string(e.record) +
                       " lies beyond the end of the data file");
        else if (presence == 1)
            add(r, who + ": record " + std::to_string(e.record) +
                       " is cut short by the end of the data file");
        for (int line = 0; fresh && line < kCardLines; ++line)
            if (!set_bytes_line(raw, e.record, line).terminated)
                add(r, who + ": " + card_field_name(line + 1) + " has no NUL within its " +
                           std::to_string(CARD_LINE_SIZE) + " bytes");
    }
}

void check_free_list(const RawSet& raw, CheckReport* r, const std::map<int16_t, size_t>& used) {
    long limit = static_cast<long>(r->cards + r->free);
    std::map<int16_t, size_t> listed;
    for (size_t i = 1; i <= r->free; ++i) {
        int16_t record = raw.free.words[i - 1];
        std::string who =
            "free-list entry " + std::to_string(i) + ": record " + std::to_string(record);
        if (record < 0 || record >= limit)
            add(r, who + " is out of the range 0.." + std::to_string(limit - 1));
        if (auto card = used.find(record); card != used.end())
            add(r, who + " is used by " +
                       card_label(card->second, raw.index.slots[card->second - 1].title.text));
        auto [it, fresh] = listed.emplace(record, i);
        if (!fresh)
            add(r, who + " is listed before, as entry " + std::to_string(it->second));
    }
    // The records neither holds, in runs.
    for (long first = 0; first < limit;) {
        auto held = [&](long rec) {
            return used.count(static_cast<int16_t>(rec)) || listed.count(static_cast<int16_t>(rec));
        };
        if (held(first)) {
            ++first;
            continue;
        }
        long last = first;
        while (last + 1 < limit && !held(last + 1))
            ++last;
        add(r, (first == last
                    ? "record " + std::to_string(first) + " is"
                    : "records " + std::to_string(first) + ".." + std::to_string(last) + " are") +
                   " neither a card's nor in the free list");
        first = last + 1;
    }
}

} // namespace

std::string card_label(size_t position, const std::string& cp437_title) {
    return "card " + std::to_string(position) + " ('" + card_text_to_utf8(cp437_title) + "')";
}

size_t free_count_used(const RawFree& free) {
    if (!free.claimed || *free.claimed < 0)
        return 0;
    return std::min(static_cast<size_t>(*free.claimed), free.words.size());
}

CheckReport cards_check(const RawSet& raw, const CardSet& set) {
    CheckReport r;
    r.cards = set_bytes_card_count(raw.index);
    r.free = free_count_used(raw.free);
    check_files(raw, set, &r);
    check_count(raw.index, &r);
    check_free_file(raw.free, &r);
    std::map<int16_t, size_t> used; // record, the first card that holds it
    check_cards(raw, &r, &used);
    check_free_list(raw, &r, used);
    return r;
}

} // namespace exchange
