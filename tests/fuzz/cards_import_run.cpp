// The set lies in C:\PLANOX\CARDFILE and holds "Berg" and "Meier" with a free record between
// them; the importer runs as orva cards import runs it.
#include "cards_import_run.h"

#include "temp_drive.h"

#include "exchange/base/card_text.h"
#include "exchange/set/cards_check.h"
#include "exchange/set/cards_import.h"
#include "exchange/set/set_bytes.h"
#include "exchange/set/set_files.h"
#include "host/dos/faults.h"
#include "tests/kit/card_set.h"
#include "tests/kit/drive.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// Inputs larger than this say nothing new and only take time.
constexpr size_t kMaxInput = 64 * 1024;

// Aborting is how a broken rule reaches the fuzzer, which then keeps the input that caused it.
// Nothing after a call to this runs.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "cards import: %s\n", what.c_str());
    std::abort();
}

fs::path set_folder() {
    return drive_folder('C') / "PLANOX" / "CARDFILE";
}

void write_set() {
    drive_write("PLANOX/CARDFILE/STANDARD.NDX", kit::index_bytes({{"Berg", 0}, {"Meier", 2}}));
    drive_write("PLANOX/CARDFILE/STANDARD.DTA", kit::record_bytes({"b"}) +
                                                    kit::record_bytes({"deleted"}) +
                                                    kit::record_bytes({"m"}));
    drive_write("PLANOX/CARDFILE/STANDARD.FRE", kit::free_bytes({1, 1}));
}

std::array<std::string, 4> set_files() {
    std::array<std::string, 4> files;
    const char* names[] = {"STANDARD.DTA", "STANDARD.NDX", "STANDARD.TMP", "STANDARD.FRE"};
    for (int i = 0; i < 4; ++i)
        files[i] = kit::host_read(set_folder() / names[i]);
    return files;
}

void check_whole(const exchange::CardSet& set, size_t cards) {
    exchange::RawSet raw;
    if (!exchange::set_bytes_read(set, &raw).empty())
        fail("the new set cannot be read");
    exchange::CheckReport report = exchange::cards_check(raw, set);
    if (!report.problems.empty())
        fail("the new set breaks a rule: " + report.problems.front());
    if (report.cards != cards)
        fail("the new set holds " + std::to_string(report.cards) + " cards, not " +
             std::to_string(cards));
}

// The set's files after the import, or the reason it was refused ("" when done).
std::string import(exchange::CardFormat format, uint8_t flags, std::string_view text,
                   exchange::CardSet* set, size_t* added) {
    bool truncate = flags & 1, strict = flags & 2, skip = flags & 4;
    // Flags 0x0A, for example, give strict and encoding 1, Latin-1. The unused value 3 falls back
    // to UTF-8, like 0.
    int encoding = (flags >> 3) & 3;
    exchange::ReadOptions options{truncate, encoding == 1   ? exchange::TextEncoding::Latin1
                                            : encoding == 2 ? exchange::TextEncoding::Cp1252
                                                            : exchange::TextEncoding::Utf8};
    exchange::ParsedCards parsed = exchange::cards_parse(format, text, options);
    if (!parsed.error.empty())
        return parsed.error;
    for (const exchange::CardNotice& n : parsed.left_out)
        if (n.text.empty())
            fail("a notice says nothing");
    // Any non-empty text counts as a refusal for the caller.
    if (strict && !parsed.left_out.empty())
        return "strict";
    exchange::CardsResult stored = exchange::cards_from_utf8(parsed.cards, {truncate, {}});
    if (!stored.problems.empty())
        return stored.problems.front();
    if (!exchange::card_set_locate((set_folder() / "STANDARD.DTA").string(), set).empty())
        fail("the set cannot be named");
    // Removes cards from stored.cards itself, so the number added is taken after this step.
    if (skip && !exchange::cards_drop_existing(*set, &stored.cards).empty())
        fail("the set's cards cannot be read");
    exchange::ImportResult result = exchange::cards_import(set, stored.cards);
    *added = stored.cards.size();
    return result.error;
}

} // namespace

void cards_import_one(exchange::CardFormat format, const uint8_t* data, size_t size) {
    if (size < 1 || size > kMaxInput)
        return;
    drive_reset();
    write_set();
    std::array<std::string, 4> before = set_files();
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    exchange::CardSet set;
    size_t added = 0;
    std::string error = import(format, data[0], text, &set, &added);
    if (!error.empty() && set_files() != before)
        fail("a refused import changed the set: " + error);
    if (error.empty())
        check_whole(set, 2 + added);
    for (const fs::directory_entry& e : fs::directory_iterator(set_folder()))
        if (e.path().filename().string().starts_with(".orva"))
            fail("a work folder stayed: " + e.path().string());
    if (host::dos::dos_open_handles() != 0)
        fail("a file stayed open");
    drive_check_confined();
}

} // namespace fuzz
