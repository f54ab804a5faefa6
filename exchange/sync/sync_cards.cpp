// Cards leave the index as the accessory's Delete takes them out (a new index without their
// slots, their records given back to the free list), all of a run's in one new index. A card
// comes in as card_insert_title and card_write_lines bring in a card typed in. A card whose
// title stays keeps its record and only its lines are written; a new title inserts it anew and
// deletes the old card.
//
// No record given back in a run is taken again in it: the new cards (in the one pass that
// gives the set inserting them one by one would give, one by one where that build does not
// apply) take the records free before the run or records past the end, and only then do
// cards leave the index. So the data file of the run read under the old index shows every
// card of the old set, in its old form or with its new lines, and never one card's title over
// another's lines: whichever of the set's files a kill leaves new, no card is mistaken for
// another.
#include "exchange/sync/sync_cards.h"

#include "cardfile/commands.h"
#include "cardfile/index.h"
#include "cardfile/storage.h"
#include "exchange/base/accessory_run.h"
#include "exchange/set/cards_build.h"
#include "exchange/set/cards_export.h"
#include "exchange/set/cards_import.h"
#include "host/dos/config.h"
#include "support/objtext/objtext.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace exchange {
namespace {

namespace fs = std::filesystem;

// The cards with their records, as the card file reads them.
std::vector<SetCard> set_cards(std::vector<Card>&& cards, const std::vector<int16_t>& records) {
    std::vector<SetCard> out;
    out.reserve(cards.size());
    for (size_t k = 0; k < cards.size(); ++k)
        out.push_back({records[k], std::move(cards[k])});
    return out;
}

// On the accessory's thread, with the set open: false when the index ends before its count.
bool read_open_set(std::vector<SetCard>* cards) {
    std::vector<Card> read;
    std::vector<int16_t> records;
    bool whole = cards_read_open(&read, &records);
    *cards = set_cards(std::move(read), records);
    return whole;
}

// The set mapped as drive S: through the accessory; "" or the failure.
std::string read_mapped(const CardSet& set, std::vector<SetCard>* cards) {
    std::vector<Card> read;
    std::vector<int16_t> records;
    std::string error = cards_read_mapped(set, &read, &records);
    *cards = set_cards(std::move(read), records);
    return error;
}

// The cards of those records out of the index in one new index, as the Card menu's Delete
// taking them out one after the other would leave it: the same slots in the same order, the
// records given back to the free list in the order named. false when one is not in the index
// or is named twice.
bool delete_records(const std::vector<int16_t>& records) {
    std::vector<bool> named(CARD_MAX_COUNT + 1);
    for (int16_t record : records) {
        if (record < 0 || named[static_cast<size_t>(record)])
            return false;
        named[static_cast<size_t>(record)] = true;
    }
    int16_t old_count = card_count;
    if (records.size() > static_cast<size_t>(old_count) || !card_create_temp())
        return false;
    card_write_temp_header(static_cast<int16_t>(old_count - static_cast<int16_t>(records.size())));
    bool copied = true;
    for (int16_t record : records)
        copied = copied && card_push_free(record);
    size_t left_out = 0;
    card_begin_scan(1);
    for (int32_t k = 1; copied && k <= old_count; ++k) {
        const uint8_t* slot = card_next_slot();
        copied = slot != nullptr;
        if (!copied)
            break;
        INDEX_ENTRY entry;
        card_decode_slot(slot, &entry);
        if (entry.record >= 0 && named[static_cast<size_t>(entry.record)])
            ++left_out;
        else
            card_write_temp_slot(slot);
    }
    if (!copied || left_out != records.size()) {
        card_discard_temp();
        return false;
    }
    return card_replace_index() != 0;
}

bool insert_card(const Card& card, int16_t* record) {
    char title[CARD_LINE_SIZE] = {};
    std::memcpy(title, card.title.data(), std::min(card.title.size(), kCardTextMax));
    if (card_insert_title(title, record) == 0)
        return false;
    cards_put_lines(card.lines);
    return card_write_lines(*record) != 0;
}

// The rewrites whose title stays, in place; the others are left to an insert and a delete,
// their indices into changes.rewrite put into *retitled. The titles come from the set as read
// (before), so a rewrite costs no search of the index. false when a card is not found.
bool rewrite_in_place(const std::vector<SetCard>& before, const CardChanges& changes,
                      std::vector<int16_t>* rewritten, std::vector<size_t>* retitled) {
    std::unordered_map<int16_t, const std::string*> title_at;
    for (const SetCard& c : before)
        title_at.emplace(c.record, &c.card.title);
    for (size_t k = 0; k < changes.rewrite.size(); ++k) {
        const SetCard& card = changes.rewrite[k];
        auto title = title_at.find(card.record);
        if (title == title_at.end())
            return false;
        rewritten->push_back(card.record);
        if (*title->second != card.card.title) {
            retitled->push_back(k);
            continue;
        }
        cards_put_lines(card.card.lines);
        if (!card_write_lines(card.record))
            return false;
    }
    return true;
}

bool insert_all(const std::vector<Card>& cards, std::vector<int16_t>* added) {
    for (const Card& card : cards) {
        int16_t record = 0;
        if (!insert_card(card, &record))
            return false;
        added->push_back(record);
    }
    return true;
}

// The cards of those records out of the set of the work folder; *count: the cards it holds
// then. "" or what went wrong.
std::string remove_cards(const CardSet& set, const fs::path& work,
                         const std::vector<int16_t>& records, int16_t* count) {
    if (records.empty())
        return "";
    card_set_map_drive(work);
    std::string dos_path = card_set_dos_path(set);
    bool done = false;
    AccessoryRun run = accessory_run([&] {
        str_copy(card_path, dos_path.c_str());
        done = card_open_data() && card_open_index() && delete_records(records);
        *count = card_count;
        card_close_set();
    });
    host::dos::dos_reset();
    if (!run.finished || !run.alerts.empty() || !done)
        return run.alerts.empty() ? "a card to delete is not in it" : accessory_failure(run);
    return "";
}

// The new cards into the set of the work folder, which counts count cards: "" or what went
// wrong.
std::string add_cards(const CardSet& set, const fs::path& work, int16_t count,
                      const std::vector<Card>& cards, std::vector<int16_t>* added) {
    auto file = [&](int kind) { return work / set.dos_names[kind]; };
    std::string error;
    if (cards_build(file(CARD_EXT_DTA), file(CARD_EXT_NDX), file(CARD_EXT_FRE), count, cards,
                    &error, added))
        return error;
    card_set_map_drive(work);
    std::string dos_path = card_set_dos_path(set);
    bool done = false;
    AccessoryRun run = accessory_run([&] {
        str_copy(card_path, dos_path.c_str());
        done = card_open_data() && card_open_index() && insert_all(cards, added);
        card_close_set();
    });
    host::dos::dos_reset();
    if (!run.finished || !run.alerts.empty() || !done)
        return run.alerts.empty() ? "it has no room for the cards" : accessory_failure(run);
    return "";
}

std::vector<std::string> texts(const std::vector<SetCard>& cards) {
    std::vector<std::string> out;
    for (const SetCard& c : cards)
        out.push_back(std::to_string(c.record) + "\n" + sync_card_text(c.card));
    std::sort(out.begin(), out.end());
    return out;
}

// What the set must hold once the changes are made, by record and texts.
std::vector<std::string> expected_texts(const std::vector<SetCard>& before,
                                        const CardChanges& changes,
                                        const std::vector<int16_t>& rewritten,
                                        const std::vector<int16_t>& added) {
    std::vector<SetCard> after;
    for (const SetCard& c : before) {
        bool gone = std::find(changes.remove.begin(), changes.remove.end(), c.record) !=
                    changes.remove.end();
        for (const SetCard& r : changes.rewrite)
            gone = gone || r.record == c.record;
        if (!gone)
            after.push_back(c);
    }
    for (size_t k = 0; k < changes.rewrite.size(); ++k)
        after.push_back({rewritten[k], changes.rewrite[k].card});
    for (size_t k = 0; k < changes.add.size(); ++k)
        after.push_back({added[k], changes.add[k]});
    return texts(after);
}

} // namespace

std::string sync_card_text(const Card& card) {
    std::string text = card.title;
    for (const std::string& line : card.lines)
        text += "\n" + line;
    return text;
}

std::string sync_cards_read(const CardSet& set, std::vector<SetCard>* cards) {
    if (!card_set_exists(set))
        return "";
    std::vector<Card> read;
    std::vector<int16_t> records;
    std::string error = cards_read(set, &read, &records);
    host::dos::dos_reset();
    *cards = set_cards(std::move(read), records);
    return error;
}

std::string sync_cards_apply(CardSet* set, const CardChanges& changes,
                             std::vector<int16_t>* rewritten, std::vector<int16_t>* added) {
    TempFolder work(set->folder, "a sync");
    if (work.path.empty())
        return "cannot make a folder beside the set to work in";
    if (std::string error = card_set_copy(*set, work.path); !error.empty())
        return error;
    card_set_map_drive(work.path);
    std::string dos_path = card_set_dos_path(*set);
    std::vector<SetCard> before;
    std::vector<size_t> retitled;
    bool opened = false, done = false;
    int16_t count = 0;
    AccessoryRun run = accessory_run([&] {
        str_copy(card_path, dos_path.c_str());
        opened = card_open_data() && card_open_index() && read_open_set(&before);
        if (opened) {
            count = card_count;
            done = count + changes.add.size() - changes.remove.size() <=
                       static_cast<size_t>(CARD_MAX_COUNT) &&
                   rewrite_in_place(before, changes, rewritten, &retitled);
        }
        card_close_set();
    });
    host::dos::dos_reset();
    if (!run.finished || !run.alerts.empty() || !opened || !done)
        return "the card set could not be changed, it is as it was: " +
               (run.alerts.empty() && opened ? std::string("it has no room for the cards")
                                             : accessory_failure(run));
    std::vector<Card> fresh = changes.add;
    std::vector<int16_t> gone = changes.remove;
    for (size_t k : retitled) {
        fresh.push_back(changes.rewrite[k].card);
        gone.push_back(changes.rewrite[k].record);
    }
    // Only a set too full to take the new cards beside the old ones gives records back first.
    bool room = count + fresh.size() <= static_cast<size_t>(CARD_MAX_COUNT);
    std::vector<int16_t> records;
    std::string error = room ? "" : remove_cards(*set, work.path, gone, &count);
    if (error.empty())
        error = add_cards(*set, work.path, count, fresh, &records);
    if (error.empty() && room)
        error = remove_cards(*set, work.path, gone, &count);
    if (!error.empty())
        return "the card set could not be changed, it is as it was: " + error;
    added->assign(records.begin(), records.begin() + static_cast<long>(changes.add.size()));
    for (size_t j = 0; j < retitled.size(); ++j)
        (*rewritten)[retitled[j]] = records[changes.add.size() + j];
    // Renames inside the accessory report no failure: the copy is read back before it takes
    // the set's place.
    CardSet copy = *set;
    copy.folder = work.path;
    card_set_refresh(&copy);
    card_set_map_drive(work.path);
    std::vector<SetCard> after;
    error = read_mapped(copy, &after);
    host::dos::dos_reset();
    if (!error.empty() || texts(after) != expected_texts(before, changes, *rewritten, *added))
        return "the card set could not be changed, it is as it was: the new set does not hold "
               "the cards it should";
    return card_set_replace(set, work.path);
}

} // namespace exchange
