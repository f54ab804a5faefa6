// The repair is planned on the bytes (set_bytes), then carried out by the accessory in a copy
// beside the set: card_write_lines for each record that needs its lines written, the new
// index through card_create_temp, card_write_temp and card_replace_index, and the free list
// through card_push_free. Records keep their numbers where they can, so the data file only
// gains records and the kept originals stay readable side by side with the repaired set.
#include "exchange/set/cards_repair.h"

#include "cardfile/commands.h"
#include "cardfile/index.h"
#include "cardfile/storage.h"
#include "exchange/base/accessory_run.h"
#include "exchange/base/card_text.h"
#include "exchange/set/cards_check.h"
#include "exchange/set/cards_import.h"
#include "host/dos/config.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace exchange {
namespace {

namespace fs = std::filesystem;

struct PlannedCard {
    std::string title;
    int16_t record = 0;
    bool write = false; // the lines below go to the record
    std::array<std::string, kCardLines> lines;
    std::string key;
};

struct Plan {
    std::vector<PlannedCard> cards; // in key order
    std::vector<int16_t> free;      // bottom of the stack first
    std::vector<std::string> changes;
    std::string error; // empty when the plan can be carried out
};

std::string key_of(const std::string& title) {
    char key[CARD_KEY_SIZE];
    card_make_key(title.c_str(), key);
    return key;
}

void read_lines(const RawSet& raw, size_t k, PlannedCard* card, int16_t from, Plan* plan) {
    for (int line = 0; line < kCardLines; ++line) {
        RawText t = set_bytes_line(raw, from, line);
        card->lines[line] = t.text;
        if (!t.terminated) {
            card->write = true;
            plan->changes.push_back(card_label(k, card->title) + ": " + card_field_name(line + 1) +
                                    " had no NUL; cut to 30 characters");
        }
    }
}

// The cards in slot order with unique records; cards without a usable record get one later.
std::vector<size_t> plan_records(const RawSet& raw, size_t n, Plan* plan, std::set<int16_t>* used) {
    std::vector<size_t> homeless; // indices into plan->cards
    for (size_t k = 1; k <= n; ++k) {
        const RawEntry& e = raw.index.slots[k - 1];
        PlannedCard card;
        card.title = e.title.text;
        if (!e.title.terminated)
            plan->changes.push_back(card_label(k, card.title) +
                                    ": the title had no NUL; cut to 30 characters");
        int presence = set_bytes_record_presence(raw, e.record);
        bool outside = presence == 0;
        bool shared = !outside && used->count(e.record);
        if (!outside)
            read_lines(raw, k, &card, e.record, plan);
        card.record = e.record;
        if (outside || shared) {
            card.write = true;
            homeless.push_back(plan->cards.size());
            plan->changes.push_back(
                card_label(k, card.title) + ": record " + std::to_string(e.record) +
                (outside ? " lies outside the data file; a new record with empty lines"
                         : " was another card's too; its lines copied to a new record"));
        } else {
            used->insert(e.record);
            if (presence == 1) {
                card.write = true;
                plan->changes.push_back(card_label(k, card.title) + ": record " +
                                        std::to_string(e.record) + " was cut short; written whole");
            }
        }
        card.key = key_of(card.title);
        plan->cards.push_back(std::move(card));
    }
    return homeless;
}

// New records go after every record the data file holds, so that no byte of it is written
// over: a record no card holds may still be the only copy of a card's lines.
// false when the record numbers run out.
bool give_new_records(const RawSet& raw, const std::vector<size_t>& homeless, Plan* plan,
                      std::set<int16_t>* used) {
    size_t in_file = (raw.data.size() + CARD_RECORD_SIZE - 1) / CARD_RECORD_SIZE;
    int next = static_cast<int>(in_file);
    if (!used->empty())
        next = std::max(next, *used->rbegin() + 1);
    for (size_t i : homeless) {
        if (next > CARD_MAX_COUNT)
            return false;
        plan->cards[i].record = static_cast<int16_t>(next);
        used->insert(static_cast<int16_t>(next++));
    }
    return true;
}

// Old free entries that still name a free record of the data file keep their order; every
// other record below the highest one held becomes free after them.
void plan_free(const RawSet& raw, Plan* plan, const std::set<int16_t>& used) {
    std::set<int16_t> kept;
    size_t listed = free_count_used(raw.free);
    for (size_t i = 1; i <= listed; ++i) {
        int16_t r = raw.free.words[i - 1];
        if (set_bytes_record_presence(raw, r) == 0 || used.count(r) || kept.count(r))
            continue;
        kept.insert(r);
        plan->free.push_back(r);
    }
    int highest = -1;
    if (!used.empty())
        highest = *used.rbegin();
    if (!kept.empty())
        highest = std::max<int>(highest, *kept.rbegin());
    size_t added = 0;
    for (int r = 0; r < highest; ++r) {
        if (used.count(static_cast<int16_t>(r)) || kept.count(static_cast<int16_t>(r)))
            continue;
        plan->free.push_back(static_cast<int16_t>(r));
        ++added;
    }
    bool count_wrong = !raw.free.claimed || *raw.free.claimed < 0 ||
                       static_cast<size_t>(*raw.free.claimed) != listed;
    if (kept.size() != listed || added || (raw.free.present && count_wrong))
        plan->changes.push_back("the free list: " + std::to_string(kept.size()) + " of its " +
                                std::to_string(listed) + " records kept, " + std::to_string(added) +
                                " added; it lists " + std::to_string(plan->free.size()));
}

void plan_order(Plan* plan) {
    std::vector<PlannedCard> before = plan->cards;
    std::stable_sort(plan->cards.begin(), plan->cards.end(),
                     [](const PlannedCard& a, const PlannedCard& b) {
                         return card_key_greater(b.key.c_str(), a.key.c_str()) != 0;
                     });
    size_t moved = 0;
    for (size_t i = 0; i < before.size(); ++i)
        moved +=
            before[i].title != plan->cards[i].title || before[i].record != plan->cards[i].record;
    if (moved)
        plan->changes.push_back("the cards put in key order: " + std::to_string(moved) + " moved");
}

Plan make_plan(const RawSet& raw, const CardSet& set) {
    Plan plan;
    if (raw.index_from_temp)
        plan.changes.push_back("the temporary index " + set.dos_names[CARD_EXT_TMP] +
                               " taken as the index");
    else if (raw.temp_present)
        plan.changes.push_back("the temporary index " + set.dos_names[CARD_EXT_TMP] + " dropped");
    size_t n = raw.index.slots.size();
    if (!raw.index.present)
        plan.changes.push_back("there was no index: an empty one made");
    else if (!raw.index.claimed)
        plan.changes.push_back("the index file had no whole header: an empty index made");
    else if (*raw.index.claimed < 0 || static_cast<size_t>(*raw.index.claimed) != n)
        plan.changes.push_back("the index header counted " + std::to_string(*raw.index.claimed) +
                               " cards; the " + std::to_string(n) + " whole slots were read");
    if (raw.index.claimed && (raw.index.size - CARD_SLOT_SIZE) % CARD_SLOT_SIZE != 0)
        plan.changes.push_back("the index file's bytes after its last whole slot dropped");
    std::set<int16_t> used;
    std::vector<size_t> homeless = plan_records(raw, n, &plan, &used);
    if (!give_new_records(raw, homeless, &plan, &used)) {
        plan.error = "the data file leaves no record number for the cards that need one";
        return plan;
    }
    plan_free(raw, &plan, used);
    plan_order(&plan);
    return plan;
}

// On the accessory's thread; true when every step was taken.
bool write_set(const std::string& dos_path, const Plan& plan) {
    str_copy(card_path, dos_path.c_str());
    if (!card_open_data() || !card_open_index())
        return false;
    for (const PlannedCard& card : plan.cards) {
        if (!card.write)
            continue;
        cards_put_lines(card.lines);
        card_write_lines(card.record);
    }
    if (!card_create_temp())
        return false;
    card_write_temp_header(static_cast<int16_t>(plan.cards.size()));
    for (const PlannedCard& card : plan.cards) {
        INDEX_ENTRY entry{};
        std::memcpy(entry.title, card.title.data(), std::min(card.title.size(), kCardTextMax));
        entry.record = card.record;
        card_write_temp(&entry);
    }
    if (!card_replace_index())
        return false;
    for (int16_t r : plan.free)
        if (!card_push_free(r))
            return false;
    card_close_set();
    return true;
}

} // namespace

RepairResult cards_repair(CardSet* set) {
    RepairResult result;
    RawSet raw;
    if (!card_set_exists(*set)) {
        result.error =
            "there is no card file set " + (set->folder / set->dos_names[CARD_EXT_DTA]).string();
        return result;
    }
    if (result.error = set_bytes_read(*set, &raw); !result.error.empty())
        return result;
    if (cards_check(raw, *set).problems.empty())
        return result;
    if (result.error = card_set_writable(*set); !result.error.empty()) {
        result.error += ": it cannot be repaired where it is (cards export can read it)";
        return result;
    }
    Plan plan = make_plan(raw, *set);
    if (!plan.error.empty()) {
        result.error = plan.error;
        return result;
    }
    TempFolder work(set->folder);
    if (work.path.empty()) {
        result.error = "cannot make a folder beside the set to work in: " + work.error;
        return result;
    }
    if (!set->present[CARD_EXT_DTA].empty()) {
        if (std::string why = host_file_copy(set->folder / set->present[CARD_EXT_DTA],
                                             work.path / set->dos_names[CARD_EXT_DTA]);
            !why.empty()) {
            result.error = "cannot copy " + set->present[CARD_EXT_DTA] + ": " + why;
            return result;
        }
    }
    card_set_map_drive(work.path);
    std::string dos_path = card_set_dos_path(*set);
    bool written = false;
    AccessoryRun run = accessory_run([&] { written = write_set(dos_path, plan); });
    host::dos::dos_reset();
    if (!run.finished || !run.alerts.empty() || !written) {
        result.error = "the repaired set could not be written, the set is unchanged: " +
                       accessory_failure(run);
        return result;
    }
    if (result.error = card_set_keep_originals(*set, work.path, &result.kept);
        !result.error.empty())
        return result;
    if (result.error = card_set_replace(set, work.path); !result.error.empty())
        return result;
    result.changes = std::move(plan.changes);
    if (result.changes.empty())
        result.changes.push_back("the index and the free list written anew");
    return result;
}

} // namespace exchange
