// The runs of orva cards and orva days, and orva sync's handing over to its own command: each
// locates what it works on, takes the lock where it writes, and says what it did.
#include "exchange/cli/command_runs.h"

#include "app/data_lock.h"
#include "app/output.h"
#include "cardfile/storage.h"
#include "exchange/base/files.h"
#include "exchange/cli/command_status.h"
#include "exchange/cli/installation.h"
#include "exchange/cli/sync_command.h"
#include "exchange/days/days.h"
#include "exchange/days/days_import.h"
#include "exchange/days/ical.h"
#include "exchange/formats/card_formats.h"
#include "exchange/formats/vdir.h"
#include "exchange/set/card_identity.h"
#include "exchange/set/cards_check.h"
#include "exchange/set/cards_export.h"
#include "exchange/set/cards_import.h"
#include "exchange/set/cards_repair.h"
#include "host/dos/config.h"
#include "host/lock/folder_lock.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string_view>

namespace exchange {
namespace {

// "FILE:LINE", or FILE alone when the line is not known.
std::string where_in(const std::string& source, size_t line) {
    return line ? source + ":" + std::to_string(line) : source;
}

// The end of an import's summary: how many lines on standard error named something.
std::string named_count(size_t named) {
    return std::to_string(named) + (named == 1 ? " thing named" : " things named");
}

// Writes text to the file, or to standard output for "" or "-"; "" or what went wrong.
std::string write_output(const std::string& file, const std::string& text) {
    return file.empty() || file == "-" ? app::output_print(text) : app::output_to_file(file, text);
}

// The whole of file, "-" for standard input; "" or what went wrong.
std::string read_input(const std::string& file, std::string* text) {
    std::ostringstream all;
    if (file == "-") {
        all << std::cin.rdbuf();
        *text = all.str();
        return "";
    }
    int error = file_read(file, text);
    if (error == EISDIR)
        return "cannot read " + file + ": it is a folder";
    return error ? "cannot read " + file + ": " + std::strerror(error) : "";
}

int locate(const std::string& argument, CardSet* set) {
    std::string error = card_set_locate(argument, set);
    return error.empty() ? kDone : command_fail(error, kBadCommandLine);
}

// What killed imports, repairs and syncs left beside the set and in the temporary folder goes
// before a new one begins.
int clear_work(const CardSet& set) {
    temp_work_clear();
    std::vector<std::string> notes;
    std::string error = card_set_clear_work(set, &notes);
    for (const std::string& note : notes)
        std::fprintf(stderr, "orva: %s\n", note.c_str());
    return error.empty() ? kDone : command_fail(error, kFailed);
}

// Waits for a program that holds the folders of the set; "" once this command holds them.
std::string lock_set(const CardSet& set, std::string_view holder, host::lock::FolderLock* lock) {
    host::lock::LockResult taken =
        host::lock::folder_lock(host::lock::lock_folders_above(set.folder), holder);
    *lock = std::move(taken.lock);
    return taken.error.empty() ? "" : taken.error + "; try again when it has ended";
}

// The data folder the card commands name, or the default one; empty when there is none.
std::filesystem::path card_data_dir(const CommandLine& c) {
    if (!c.data.empty())
        return c.data;
    return host::dos::default_data_dir().value_or(std::filesystem::path());
}

// A vdir is written when the output is a folder (or ends with '/').
bool output_is_folder(const std::string& output) {
    std::error_code ec;
    return !output.empty() && (output.back() == '/' || std::filesystem::is_directory(output, ec));
}

// The UID of each card; nothing is written, so an installation without a kept id gets the one
// that will be kept for it.
std::vector<std::string> card_uids(const CommandLine& c, const CardSet& set,
                                   const std::vector<Card>& cards,
                                   const std::vector<int16_t>& records) {
    std::filesystem::path data_dir = card_data_dir(c);
    std::string installation = installation_id_known(data_dir);
    std::string scope = card_set_scope(set, data_dir);
    std::vector<std::string> uids;
    for (size_t i = 0; i < cards.size(); ++i)
        uids.push_back(card_uid(installation, scope, {records[i], cards[i].title}));
    return uids;
}

// Reports everything the cards could not take; how many lines that was.
size_t tell_left_out(const std::string& source, const std::vector<CardNotice>& left_out) {
    for (const CardNotice& n : left_out)
        std::fprintf(stderr, "orva: %s: %s\n", where_in(source, n.line).c_str(), n.text.c_str());
    return left_out.size();
}

// A command that writes a set inside the data folder keeps the installation id there; a
// failure only means the id is kept later.
void keep_installation_id(const CommandLine& c, const CardSet& set) {
    std::filesystem::path data_dir = card_data_dir(c);
    std::error_code ec;
    std::filesystem::path data = std::filesystem::weakly_canonical(data_dir, ec);
    std::filesystem::path inside = set.folder.lexically_relative(data);
    if (data_dir.empty() || ec || inside.empty() || *inside.begin() == ".." ||
        !std::filesystem::is_directory(data, ec))
        return;
    std::string id;
    if (std::string error = installation_id(data, &id); !error.empty())
        std::fprintf(stderr, "orva: %s\n", error.c_str());
}

// Sets up the DOS services from the drive options, as the program does at start-up, but makes
// no folder: a command that only reads finds the drives as they are, or fails.
host::dos::DosConfig drive_config(const CommandLine& c, bool make_folders) {
    const app::Options& o = c.host;
    host::dos::DosConfig config;
    config.data_dir = o.data;
    config.drives = o.drives;
    config.current_drive = o.current_drive;
    config.make_folders = make_folders;
    if (o.clock)
        config.clock = host::dos::DosClock{o.clock->year, o.clock->month,  o.clock->day,
                                           o.clock->hour, o.clock->minute, o.clock->second};
    return config;
}

int configure_drives(const CommandLine& c, bool make_folders = false) {
    std::string error = host::dos::dos_configure(drive_config(c, make_folders));
    return error.empty() ? kDone : command_fail(error, kBadCommandLine);
}

// The data folder of orva days, "" when there is none.
std::filesystem::path days_data_dir(const CommandLine& c) {
    return c.host.data.empty() ? host::dos::default_data_dir().value_or("")
                               : std::filesystem::path(c.host.data);
}

} // namespace

int run_cards_export(const CommandLine& c) {
    CardSet set;
    if (int status = locate(c.operands[0], &set))
        return status;
    if (!card_set_exists(set))
        return command_fail("there is no card file set " + c.operands[0], kBadCommandLine);
    bool vdir = output_is_folder(c.output);
    CardFormat format = c.format.value_or(
        vdir ? CardFormat::Vcard : card_format_of_file(c.output).value_or(CardFormat::Csv));
    if (vdir && !card_format_is_vcard(format))
        return command_fail(
            "a folder as --output takes --format vcard or vcard3: one file per card",
            kBadCommandLine);
    std::vector<Card> cards;
    std::vector<int16_t> records;
    if (std::string error = cards_read(set, &cards, &records); !error.empty())
        return command_fail(error, kFailed);
    std::vector<std::string> uids;
    if (card_format_is_vcard(format))
        uids = card_uids(c, set, cards, records);
    std::vector<Card> utf8 = cards_to_utf8(cards);
    if (vdir) {
        std::vector<VdirFile> files;
        for (size_t i = 0; i < utf8.size(); ++i)
            files.push_back({uids[i], cards_format(format, {utf8[i]}, {uids[i]})});
        VdirResult written = vdir_write(c.output, files);
        return written.error.empty() ? kDone : command_fail(written.error, kFailed);
    }
    std::string error = write_output(c.output, cards_format(format, utf8, uids));
    return error.empty() ? kDone : command_fail(error, kFailed);
}

int run_cards_import(const CommandLine& c) {
    const std::string& source = c.operands[0];
    std::optional<CardFormat> format = c.format ? c.format : card_format_of_file(source);
    if (!format)
        return command_fail("say which format " + source + " is in: --format csv, vcard or json",
                            kBadCommandLine);
    std::string text;
    if (std::string error = read_input(source, &text); !error.empty())
        return command_fail(error, kBadCommandLine);
    ParsedCards parsed = cards_parse(*format, text, {c.truncate, c.encoding});
    if (!parsed.error.empty())
        return command_fail(source + ": " + parsed.error + "; nothing was imported", kFailed);
    size_t named = tell_left_out(source, parsed.left_out);
    TextPolicy policy{c.truncate, c.replacement};
    CardsResult stored = cards_from_utf8(parsed.cards, policy);
    auto where = [&](size_t card) {
        return card < parsed.lines.size() ? where_in(source, parsed.lines[card]) : source;
    };
    for (size_t i = 0; i < stored.changes.size(); ++i)
        std::fprintf(stderr, "orva: %s: %s\n", where(stored.change_cards[i]).c_str(),
                     stored.changes[i].c_str());
    named += stored.changes.size();
    if (named > 0 && c.strict)
        return command_fail(
            "nothing was imported: with --strict every property has to fit its card", kFailed);
    if (!stored.problems.empty()) {
        for (size_t i = 0; i < stored.problems.size(); ++i)
            std::fprintf(stderr, "orva: %s: %s\n", where(stored.problem_cards[i]).c_str(),
                         stored.problems[i].c_str());
        return command_fail(
            "nothing was imported (--truncate and --replace-unknown CHAR get past this)", kFailed);
    }
    CardSet set;
    if (int status = locate(c.operands[1], &set))
        return status;
    host::lock::FolderLock lock;
    if (std::string busy = lock_set(set, "orva cards import", &lock); !busy.empty())
        return command_fail(busy + "; nothing was imported", kFailed);
    if (std::string error = card_set_writable(set); !error.empty())
        return command_fail(error + "; nothing was imported", kFailed);
    if (int status = clear_work(set))
        return status;
    size_t given = stored.cards.size(), known = 0;
    if (c.skip_existing) {
        if (std::string error = cards_drop_existing(set, &stored.cards); !error.empty())
            return command_fail(error, kFailed);
        if ((known = given - stored.cards.size()))
            std::fprintf(stderr, "orva: %s: %zu %s already in the set, left out\n", source.c_str(),
                         known, known == 1 ? "card is" : "cards are");
    }
    keep_installation_id(c, set);
    ImportResult result = cards_import(&set, stored.cards);
    if (!result.error.empty())
        return command_fail(result.error, kFailed);
    return command_print((set.folder / set.dos_names[CARD_EXT_DTA]).string() + ": " +
                         std::to_string(stored.cards.size()) +
                         (stored.cards.size() == 1 ? " card" : " cards") + " added, " +
                         std::to_string(result.after) + " in all; " + std::to_string(known) +
                         " left out; " + named_count(named + (known ? 1 : 0)) + "\n");
}

int run_cards_check(const CommandLine& c) {
    CardSet set;
    if (int status = locate(c.operands[0], &set))
        return status;
    // As for the card file, a set is there when its data file is; what an interrupted
    // deletion or creation left beside none is no set.
    if (set.present[CARD_EXT_DTA].empty())
        return command_fail("there is no card file set " + c.operands[0], kBadCommandLine);
    RawSet raw;
    if (std::string error = set_bytes_read(set, &raw); !error.empty())
        return command_fail(error, kFailed);
    CheckReport report = cards_check(raw, set);
    std::string problems;
    for (const std::string& p : report.problems)
        problems += p + "\n";
    if (!report.problems.empty())
        return std::max(command_print(problems), kFailed);
    return command_print("sound: " + std::to_string(report.cards) + " cards, " +
                         std::to_string(report.free) + " free records\n");
}

int run_cards_repair(const CommandLine& c) {
    CardSet set;
    if (int status = locate(c.operands[0], &set))
        return status;
    host::lock::FolderLock lock;
    if (std::string busy = lock_set(set, "orva cards repair", &lock); !busy.empty())
        return command_fail(busy, kFailed);
    if (int status = clear_work(set))
        return status;
    RepairResult result = cards_repair(&set);
    if (!result.error.empty())
        return command_fail(result.error, kFailed);
    if (result.changes.empty())
        return command_print("sound: nothing to repair\n");
    std::string text;
    for (const std::string& line : result.changes)
        text += line + "\n";
    std::string kept;
    for (const std::string& name : result.kept)
        kept += (kept.empty() ? "" : ", ") + name;
    return command_print(text + "repaired; the original files are kept as " + kept + "\n");
}

int run_days_list(const CommandLine& c) {
    if (int status = configure_drives(c))
        return status;
    DayDate date = days_today();
    if (!c.operands.empty()) {
        std::optional<DayDate> given = day_date_parse(c.operands[0]);
        if (!given)
            return command_fail("the date wants the form YYYY-MM-DD, not '" + c.operands[0] + "'",
                                kBadCommandLine);
        date = *given;
    }
    int file_year = day_year_nearest(date.year % 100, days_today().year);
    if (file_year != date.year)
        std::fprintf(stderr,
                     "orva: day files name their year by two digits: the page of %s is "
                     "the one of %04d-%02d-%02d\n",
                     day_date_text(date).c_str(), file_year, date.month, date.day);
    DayPage page;
    if (std::string error = days_read(date, &page); !error.empty())
        return command_fail(error, kFailed);
    return command_print(day_page_text(page));
}

int run_days_export(const CommandLine& c) {
    if (c.from && c.to && *c.to < *c.from)
        return command_fail("--to " + day_date_text(*c.to) + " comes before --from " +
                                day_date_text(*c.from),
                            kBadCommandLine);
    if (int status = configure_drives(c))
        return status;
    std::vector<DayDate> dates;
    if (std::string error = days_with_files(&dates); !error.empty())
        return command_fail(error, kFailed);
    std::erase_if(dates,
                  [&](const DayDate& d) { return (c.from && d < *c.from) || (c.to && d > *c.to); });
    std::vector<DayPage> pages;
    if (std::string error = days_read_all(dates, &pages); !error.empty())
        return command_fail(error, kFailed);
    IcalOptions options;
    options.stamp = std::time(nullptr);
    std::string note;
    options.zone = c.floating ? IcalZone{} : ical_host_zone(&note);
    if (!note.empty())
        std::fprintf(stderr, "orva: %s\n", note.c_str());
    // Nothing is written: an installation without a kept id gets the one that will be kept.
    options.installation = installation_id_known(days_data_dir(c));
    IcalText ical = ical_format(pages, options);
    for (const std::string& w : ical.warnings)
        std::fprintf(stderr, "orva: %s\n", w.c_str());
    std::string error = write_output(c.output, ical.text);
    return error.empty() ? kDone : command_fail(error, kFailed);
}

int run_sync(const CommandLine& c) {
    SyncCommand sync{
        c.cards,      c.contacts, c.calendar, c.from, c.to, c.dry_run, drive_config(c, !c.dry_run),
        c.vdirsyncer, c.operands};
    return sync_command(sync);
}

int run_days_import(const CommandLine& c) {
    const std::string& source = c.operands[0];
    std::string text;
    if (std::string error = read_input(source, &text); !error.empty())
        return command_fail(error, kBadCommandLine);
    if (int status = configure_drives(c, true))
        return status;
    host::lock::LockResult lock = app::data_lock("orva days import");
    if (!lock.error.empty())
        return command_fail(lock.error + "; try again when it has ended; nothing was imported",
                            kFailed);
    // What killed runs left in the temporary folder goes first.
    temp_work_clear();
    DaysImportResult result =
        days_import(text, DaysImportOptions{c.strict, c.skip_existing, c.completed, c.partial});
    for (const DayNotice& n : result.notices)
        std::fprintf(stderr, "orva: %s: %s\n", where_in(source, n.line).c_str(), n.text().c_str());
    if (!result.error.empty())
        return command_fail(source + ": " + result.error, kFailed);
    // The installation's id is kept with the day files it names, so that it stays when the
    // data folder moves.
    std::error_code ec;
    std::string id;
    if (std::filesystem::path data = days_data_dir(c); std::filesystem::is_directory(data, ec))
        if (std::string error = installation_id(data, &id); !error.empty())
            std::fprintf(stderr, "orva: %s\n", error.c_str());
    std::string existing =
        result.existing ? " (" + std::to_string(result.existing) + " already on their pages)" : "";
    return command_print(std::to_string(result.items) + (result.items == 1 ? " item" : " items") +
                         " put onto " + std::to_string(result.days) + " day " +
                         (result.days == 1 ? "page" : "pages") + "; " +
                         std::to_string(result.left_out) + " left out" + existing + "; " +
                         named_count(result.notices.size()) + "\n");
}

} // namespace exchange
