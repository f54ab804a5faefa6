// Fuzz target: a card file set -> the card file's storage, display and index operations. The
// input's files are written as C:\PLANOX\CARDFILE\STANDARD.{NDX,FRE,TMP,DTA}; then, on the
// accessory's thread: card_open_set(0); the slots and data records of the first cards read as
// the display reads them; optionally the card window opened with card_display; a letter tab
// (card_search(0)); card_insert with a typed title; card_delete; the set closed.
// Input: a 10-byte header, then the files:
//   0 files: bit 0 an NDX, 1 a FRE, 2 a TMP, 3 no DTA, 4 a full set: in place of the NDX
//     and FRE given, an index of 32767 cards "Card 00000".."Card 32766" holding records
//     0..32766 and an empty free list
//   1 operations: bit 0 insert, 1 delete, 2 letter tab, 3 open the window, 4-5 the title
//     typed for the insert, 6 dialogs and alerts are answered by their first button (so the
//     delete is confirmed), else by Return
//   2 the letter tab (0..27 for A..N, O..Z)   3 the card in front for display and delete
//   4-5, 6-7, 8-9 the lengths of NDX, FRE and TMP, low byte first; the rest is the DTA
// Every text of the trees must keep its NUL, no handle may stay open, nothing outside the
// drives may change; and a set that was consistent (its data file there, header counts within the
// files, the index in key order, its records and the free list together 0..n-1 each once, no
// TMP) must stay consistent, with one card more after an insert and one less after a confirmed
// delete.
#include "accessory_state.h"
#include "temp_drive.h"

#include "cardfile/commands.h"
#include "cardfile/display.h"
#include "cardfile/index.h"
#include "cardfile/storage.h"
#include "host/dos/drives.h"
#include "host/dos/faults.h"
#include "shell/opening.h"
#include "tests/kit/accessory.h"
#include "tests/kit/card_set.h"
#include "tests/kit/drive.h"
#include "windows/windows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr size_t kHeader = 10;
constexpr int16_t kCardsRead = 16;
// 0x81 (octal 201) and 0xE1 (octal 341) are the code page's u umlaut and sharp s.
const std::array<std::string, 4> kTitles{"Meier, Hans", "M\201ller", "", "Stra\341e 9"};

struct Input {
    uint8_t files = 0, ops = 0, letter = 0, front = 0;
    std::string ndx, fre, tmp, dta;
};

// The files of a set that holds all the cards an index can.
void make_full(Input* in) {
    std::vector<kit::Slot> slots;
    for (int k = 0; k < CARD_MAX_COUNT; ++k) {
        char title[16];
        std::snprintf(title, sizeof title, "Card %05d", k);
        slots.push_back({title, int16_t(k)});
    }
    in->ndx = kit::index_bytes(slots);
    in->fre = kit::free_bytes({0});
    in->files |= 3;
}

Input split(const uint8_t* data, size_t size) {
    Input in{data[0], data[1], data[2], data[3], {}, {}, {}, {}};
    const char* p = reinterpret_cast<const char*>(data) + kHeader;
    size_t left = size - kHeader;
    auto take = [&](size_t at) {
        size_t n = std::min<size_t>(data[at] | data[at + 1] << 8, left);
        std::string bytes(p, n);
        p += n, left -= n;
        return bytes;
    };
    in.ndx = take(4);
    in.fre = take(6);
    in.tmp = take(8);
    in.dta.assign(p, left);
    if (in.files & 16)
        make_full(&in);
    return in;
}

// ---- whether the set is consistent, read from the files' bytes ----

struct ConsistentSet {
    int16_t count = 0;
    std::vector<std::string> titles;
};

// The kit's reader checks the set whole; besides, the card file reads only the counted slots of
// the index (bytes after them do not matter), the free list must be there with its count word,
// and the cards must be in key order. The data file's bytes play no part.
std::optional<ConsistentSet> consistent_set(const std::optional<std::string>& ndx,
                                            const std::optional<std::string>& fre, bool tmp_there) {
    if (!ndx || !fre || ndx->size() < kit::kSlotSize || fre->size() < 2)
        return std::nullopt;
    int count = kit::word_at(*ndx, 0);
    kit::Files files{
        {"S.DTA", ""},
        {"S.NDX", count < 0 ? *ndx : ndx->substr(0, size_t(count + 1) * kit::kSlotSize)},
        {"S.FRE", *fre}};
    if (tmp_there)
        files.emplace("S.TMP", "");
    kit::CardSetRead read = kit::card_set_read(files, "S");
    if (!read.problem.empty())
        return std::nullopt;
    ConsistentSet set;
    set.count = int16_t(count);
    char previous[CARD_KEY_SIZE] = "";
    for (const kit::Card& card : read.cards) {
        char key[CARD_KEY_SIZE];
        card_make_key(card.title.c_str(), key);
        if (card_key_greater(previous, key))
            return std::nullopt;
        std::copy(std::begin(key), std::end(key), std::begin(previous));
        set.titles.push_back(card.title);
    }
    return set;
}

fs::path set_file(const char* ext) {
    return fuzz::drive_folder('C') / "PLANOX" / "CARDFILE" / (std::string("STANDARD.") + ext);
}

std::optional<std::string> read_file(const char* ext) {
    return kit::host_file(set_file(ext));
}

// ---- the run ----

struct Run {
    Input in;
    bool opened = false;
};

Run& run() {
    static Run r;
    return r;
}

int16_t letter_item(uint8_t letter) {
    int16_t k = int16_t(letter % 28);
    return int16_t(k < 14 ? 33 + k : 48 + k - 14); // 47 holds the O..Z items
}

void read_cards_as_the_display_does() {
    INDEX_ENTRY entry;
    for (int32_t k = 1; k <= card_count && k <= kCardsRead; ++k)
        if (card_read_slot(static_cast<int16_t>(k), &entry))
            card_read_lines(entry.record);
}

void body() {
    const Input& in = run().in;
    run().opened = card_open_set(0) != 0;
    if (!run().opened) {
        card_close_set();
        return;
    }
    read_cards_as_the_display_does();
    card_pos = in.front;
    if (in.ops & 8) {
        acc_open_card_window();
        card_display();
    }
    if (in.ops & 4)
        card_letter_tab(letter_item(in.letter));
    if (in.ops & 1)
        card_insert();
    if (in.ops & 2) {
        card_pos = in.front;
        card_delete();
    }
    if (acc_card_win.handle != 0)
        acc_close_window(acc_card_win.handle);
    card_close_set();
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "card set: %s\n", what);
    std::abort();
}

void check_still_consistent(const ConsistentSet& before, const Input& in) {
    std::optional<ConsistentSet> after =
        consistent_set(read_file("NDX"), read_file("FRE"), fs::exists(set_file("TMP")));
    if (!after)
        fail("a consistent set is no longer consistent");
    int expected = before.count;
    bool room = expected < CARD_MAX_COUNT; // a full index takes no card: the user is told
    if ((in.ops & 1) && room)
        ++expected;
    if ((in.ops & 2) && (in.ops & 0x40) && expected > 0)
        --expected;
    if (after->count != expected)
        fail("the number of cards is not what the insert and the delete leave");
    const std::string& title = kTitles[(in.ops >> 4) & 3];
    if ((in.ops & 1) && room && !(in.ops & 2) &&
        std::find(after->titles.begin(), after->titles.end(), title) == after->titles.end())
        fail("the inserted card is not in the index");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader)
        return 0;
    fuzz::accessory_reset();
    // A throwaway disk: a sync at each close would cost far more than the input's own work.
    host::dos::drive_find('C')->sync_at_close = false;
    Input& in = run().in;
    in = split(data, size);
    const std::string dir = "PLANOX/CARDFILE/STANDARD.";
    if (in.files & 1)
        fuzz::drive_write(dir + "NDX", in.ndx);
    if (in.files & 2)
        fuzz::drive_write(dir + "FRE", in.fre);
    if (in.files & 4)
        fuzz::drive_write(dir + "TMP", in.tmp);
    if (!(in.files & 8))
        fuzz::drive_write(dir + "DTA", in.dta);
    // Without its data file there is no set, whatever lies beside it.
    std::optional<ConsistentSet> before =
        (in.files & 8)
            ? std::nullopt
            : consistent_set((in.files & 1) ? std::optional(in.ndx) : std::nullopt,
                             (in.files & 2) ? std::optional(in.fre) : std::nullopt, in.files & 4);
    kit::Hurry hurry;
    hurry.typed = kTitles[(in.ops >> 4) & 3];
    hurry.click_first = in.ops & 0x40;
    kit::hurried_run(body, hurry);
    fuzz::accessory_check_texts();
    if (host::dos::dos_open_handles() != 0)
        fail("a file stayed open");
    if (before)
        check_still_consistent(*before, in);
    fuzz::drive_check_confined();
    return 0;
}
