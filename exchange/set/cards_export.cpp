// The accessory reads the set: card_next_slot gives each index entry in turn, card_read_lines the
// seven lines of its data record into CARDTREE's line buffers, from where they are copied.
#include "exchange/set/cards_export.h"

#include "cardfile/commands.h"
#include "cardfile/storage.h"
#include "exchange/base/accessory_run.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"

namespace exchange {
namespace {

std::string text_of(int16_t object) {
    return obj_text_ptr(CARDTREE, object);
}

} // namespace

bool cards_read_open(std::vector<Card>* cards, std::vector<int16_t>* records) {
    cards->reserve(cards->size() + static_cast<size_t>(card_count));
    card_begin_scan(1);
    // k counts in 32 bits: it passes 32767 when the index is full.
    for (int32_t k = 1; k <= card_count; ++k) {
        INDEX_ENTRY entry;
        const uint8_t* slot = card_next_slot();
        if (slot == nullptr)
            return false;
        card_decode_slot(slot, &entry);
        if (records)
            records->push_back(entry.record);
        card_read_lines(entry.record);
        Card card;
        card.title = entry.title;
        for (int line = 0; line < kCardLines; ++line)
            card.lines[line] = text_of(static_cast<int16_t>(CARD_LINE1 + line));
        cards->push_back(std::move(card));
    }
    return true;
}

std::string cards_read_mapped(const CardSet& set, std::vector<Card>* cards,
                              std::vector<int16_t>* records) {
    std::string dos_path = card_set_dos_path(set);
    bool opened = false;
    AccessoryRun run = accessory_run([&] {
        str_copy(card_path, dos_path.c_str());
        opened = card_open_data() && card_open_index() && cards_read_open(cards, records);
        card_close_set();
    });
    if (!run.finished || !run.alerts.empty() || !opened) {
        cards->clear();
        if (records)
            records->clear();
        return "cannot read the card file set: " + accessory_failure(run);
    }
    return "";
}

std::string cards_read(const CardSet& set, std::vector<Card>* cards,
                       std::vector<int16_t>* records) {
    if (!card_set_exists(set))
        return "there is no card file set " + (set.folder / set.dos_names[CARD_EXT_DTA]).string();
    std::filesystem::path temp;
    if (std::string error = temp_folder_parent(&temp); !error.empty())
        return error;
    TempFolder copy(temp, "a reading of the card file set");
    if (copy.path.empty())
        return "cannot make a folder in " + temp.string() + ": " + copy.error;
    if (std::string error = card_set_copy(set, copy.path); !error.empty())
        return error;
    card_set_map_drive(copy.path);
    return cards_read_mapped(set, cards, records);
}

} // namespace exchange
