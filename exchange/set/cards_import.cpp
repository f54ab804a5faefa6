// The accessory opens the copy first, so whatever it sets right at opening is set right as for
// an insert. Then the new set is made in one pass; card by card, each card is inserted by
// card_insert_title, the accessory's insert without its dialog, which leaves the new card's
// record with seven empty lines; the lines are then put into CARDTREE's line buffers and
// written to that record, as the accessory writes back a card typed in.
#include "exchange/set/cards_import.h"

#include "cardfile/commands.h"
#include "cardfile/index.h"
#include "cardfile/storage.h"
#include "exchange/base/accessory_run.h"
#include "exchange/set/cards_build.h"
#include "exchange/set/cards_check.h"
#include "exchange/set/cards_export.h"
#include "exchange/set/set_bytes.h"
#include "host/dos/config.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace exchange {
namespace {

struct Progress {
    bool opened = false, room = true;
    int before = 0, added = 0;
};

// Opens the set (and with insert, adds the cards one by one).
void open_and_insert(const std::string& dos_path, const std::vector<Card>& cards, bool insert,
                     Progress* p) {
    str_copy(card_path, dos_path.c_str());
    p->opened = card_open_data() && card_open_index();
    if (!p->opened)
        return;
    p->before = card_count;
    p->room = card_count + cards.size() <= static_cast<size_t>(CARD_MAX_COUNT);
    for (size_t k = 0; insert && p->room && k < cards.size(); ++k) {
        char title[CARD_LINE_SIZE] = {};
        std::memcpy(title, cards[k].title.data(), std::min(cards[k].title.size(), kCardTextMax));
        int16_t record = 0;
        if (card_insert_title(title, &record) == 0)
            break;
        cards_put_lines(cards[k].lines);
        card_write_lines(record);
        p->added++;
    }
    card_close_set();
}

std::vector<std::string> titles(const RawSet& raw) {
    std::vector<std::string> out;
    for (size_t k = 0; k < set_bytes_card_count(raw.index); ++k)
        out.push_back(raw.index.slots[k].title.text);
    std::sort(out.begin(), out.end());
    return out;
}

// The copy holds every card the set held and every card added, and breaks no rule the set did
// not break. (A read that fails while the index is opened can make the accessory count fewer
// cards than the file holds, and the inserts would then drop the rest.)
std::string verify_copy(const CardSet& set, const std::filesystem::path& work,
                        const std::vector<Card>& added) {
    CardSet copy = set;
    copy.folder = work;
    card_set_refresh(&copy);
    RawSet before, after;
    if (std::string error = set_bytes_read(set, &before); !error.empty())
        return error;
    if (std::string error = set_bytes_read(copy, &after); !error.empty())
        return error;
    std::vector<std::string> expected = titles(before);
    for (const Card& card : added)
        expected.push_back(card.title);
    std::sort(expected.begin(), expected.end());
    if (titles(after) != expected)
        return "the new index does not hold the " + std::to_string(expected.size()) +
               " cards it should";
    if (cards_check(before, set).problems.empty() && !cards_check(after, copy).problems.empty())
        return "the new set breaks a rule: " + cards_check(after, copy).problems.front();
    return "";
}

} // namespace

std::string cards_drop_existing(const CardSet& set, std::vector<Card>* cards) {
    if (!card_set_exists(set))
        return "";
    std::vector<Card> existing;
    if (std::string error = cards_read(set, &existing); !error.empty())
        return error;
    auto key = [](const Card& c) {
        std::string k = c.title;
        for (const std::string& line : c.lines)
            k += '\0' + line;
        return k;
    };
    std::set<std::string> known;
    for (const Card& c : existing)
        known.insert(key(c));
    std::erase_if(*cards, [&](const Card& c) { return known.count(key(c)) > 0; });
    return "";
}

void cards_put_lines(const std::array<std::string, kCardLines>& lines) {
    for (int line = 0; line < kCardLines; ++line) {
        char* buffer = obj_text_ptr(CARDTREE, static_cast<int16_t>(CARD_LINE1 + line));
        std::memset(buffer, 0, CARD_LINE_SIZE);
        std::memcpy(buffer, lines[line].data(), std::min(lines[line].size(), kCardTextMax));
    }
}

ImportResult cards_import(CardSet* set, const std::vector<Card>& cards, ImportWay way) {
    ImportResult result;
    TempFolder work(set->folder);
    if (work.path.empty()) {
        result.error = "cannot make a folder beside the set to work in";
        return result;
    }
    if (std::string error = card_set_copy(*set, work.path); !error.empty()) {
        result.error = error;
        return result;
    }
    card_set_map_drive(work.path);
    Progress p;
    std::string dos_path = card_set_dos_path(*set);
    bool one_pass = way == ImportWay::OnePass;
    AccessoryRun run = accessory_run([&] { open_and_insert(dos_path, cards, !one_pass, &p); });
    result.before = p.before;
    if (p.opened && !p.room) {
        result.error = "the set holds " + std::to_string(p.before) + " cards; with " +
                       std::to_string(cards.size()) + " more it would pass the " +
                       std::to_string(CARD_MAX_COUNT) + " an index can hold";
        return result;
    }
    if (run.finished && run.alerts.empty() && p.opened && one_pass) {
        host::dos::dos_reset();
        auto file = [&](int16_t kind) { return work.path / set->dos_names[kind]; };
        std::string error;
        if (cards_build(file(CARD_EXT_DTA), file(CARD_EXT_NDX), file(CARD_EXT_FRE), p.before, cards,
                        &error)) {
            if (!error.empty()) {
                result.error = "the cards could not be added, the set is unchanged: " + error;
                return result;
            }
            p.added = static_cast<int>(cards.size());
        } else {
            card_set_map_drive(work.path);
            run = accessory_run([&] { open_and_insert(dos_path, cards, true, &p); });
        }
    }
    if (!run.finished || !run.alerts.empty() || !p.opened ||
        p.added != static_cast<int>(cards.size())) {
        result.error =
            "the cards could not be added, the set is unchanged: " + accessory_failure(run);
        return result;
    }
    host::dos::dos_reset(); // no handle of the work copy stays open
    // Renames and deletions inside the accessory report no failure: the copy is checked
    // before it takes the set's place.
    if (std::string error = verify_copy(*set, work.path, cards); !error.empty()) {
        result.error = "the cards could not be added, the set is unchanged: " + error;
        return result;
    }
    if (std::string error = card_set_replace(set, work.path); !error.empty()) {
        result.error = error;
        return result;
    }
    result.after = p.before + p.added;
    return result;
}

} // namespace exchange
