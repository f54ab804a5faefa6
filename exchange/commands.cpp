// The command line of the subcommands: one table of options, each row saying which commands
// take it, so a misplaced option is an error and not silently ignored. The drive options are
// handed to the program's own option parser, so they mean here what they mean everywhere.
#include "exchange/commands.h"

#include "app/data_lock.h"
#include "app/options.h"
#include "app/output.h"
#include "cardfile/storage.h"
#include "exchange/card_formats.h"
#include "exchange/card_identity.h"
#include "exchange/cards_check.h"
#include "exchange/cards_export.h"
#include "exchange/cards_import.h"
#include "exchange/cards_repair.h"
#include "exchange/command_status.h"
#include "exchange/days.h"
#include "exchange/days_import.h"
#include "exchange/files.h"
#include "exchange/ical.h"
#include "exchange/installation.h"
#include "exchange/sync_command.h"
#include "exchange/vdir.h"
#include "host/dos/config.h"
#include "host/lock/folder_lock.h"

#include <algorithm>
#include <array>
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

using Rows = std::vector<app::OptionRow>;

struct CommandLine {
    bool help = false, version = false;
    std::vector<std::string> operands;
    std::optional<CardFormat> format;
    std::string output;
    bool truncate = false;
    std::optional<uint8_t> replacement;
    TextEncoding encoding = TextEncoding::Utf8;
    std::string data; // the data folder of the card commands
    std::optional<DayDate> from, to;
    std::string cards, contacts, calendar; // orva sync's sides
    bool dry_run = false, vdirsyncer = false;
    bool floating = false, strict = false, skip_existing = false;
    bool completed = false, partial = false; // of orva days import
    app::Options host; // the drive options of orva days, read by the program's own rows
};

// options is a function and not a finished table because the rows are bound to one CommandLine.
// Code that only wants to look at the rows passes one it throws away.
struct Command {
    std::string_view group, name;
    std::string_view operands; // as the usage names them
    size_t at_least, at_most;  // how many operands it takes
    std::string_view help;     // what it does, for "orva GROUP --help"
    Rows (*options)(CommandLine&);
    int (*run)(const CommandLine&);
};

// -h and -V go with every command, and with the group before its command.
Rows help_rows(CommandLine& c) {
    return {
        {"--help", 'h', "", "show this help and end", app::option_flag(c.help)},
        {"--version", 'V', "", "show the program's version and end", app::option_flag(c.version)},
    };
}

app::OptionRow format_row(CommandLine& c) {
    return {"--format", 0, "csv|vcard|vcard3|json", "the format; by default the file's extension",
            [&c](const std::string& v) {
                // An unknown name leaves format unset, and the text returned then becomes the
                // scan's error; an empty text means the value was taken.
                c.format = card_format_named(v);
                return c.format ? "" : "--format wants csv, vcard, vcard3 or json, not '" + v + "'";
            }};
}

app::OptionRow output_row(CommandLine& c) {
    return {"--output", 0, "FILE", "the file to write; standard output without it",
            app::option_text(c.output, "--output")};
}

app::OptionRow date_row(std::string_view name, std::string_view help,
                        std::optional<DayDate>& field) {
    // field is caught by reference, so the date lands in the CommandLine. name is a view, so its
    // characters have to outlive the row, as the literals passed here do.
    return {name, 0, "DATE", help, [&field, name](const std::string& v) {
                field = day_date_parse(v);
                return field ? "" : std::string(name) + " wants a date YYYY-MM-DD, not '" + v + "'";
            }};
}

Rows no_options(CommandLine&) {
    return {};
}

app::OptionRow data_row(CommandLine& c) {
    return {"--data", 0, "DIR", "the data folder, which keeps the installation id",
            app::option_text(c.data, "--data")};
}

// Has its own --output row instead of output_row, since here the option may also name a folder.
Rows export_options(CommandLine& c) {
    return {format_row(c),
            {"--output", 0, "FILE|DIR",
             "the file, or a folder for one vCard a card; else standard output",
             app::option_text(c.output, "--output")},
            data_row(c)};
}

Rows import_options(CommandLine& c) {
    return {
        format_row(c),
        {"--truncate", 0, "", "cut a title or line longer than 30 characters",
         app::option_flag(c.truncate)},
        {"--replace-unknown", 0, "CHAR", "stands in for a character outside code page 437",
         [&c](const std::string& v) {
             c.replacement = cp437_char(v);
             return c.replacement
                        ? std::string()
                        : "--replace-unknown wants one character of code page 437, not '" + v + "'";
         }},
        {"--strict", 0, "", "refuse the import when anything would be left out",
         app::option_flag(c.strict)},
        {"--skip-existing", 0, "", "leave out the cards the set already has",
         app::option_flag(c.skip_existing)},
        {"--encoding", 0, "utf-8|latin1|cp1252", "the bytes of SOURCE; utf-8 by default",
         [&c](const std::string& v) {
             std::optional<TextEncoding> e = text_encoding_named(v);
             // A wrong name falls back to UTF-8 only to leave a valid value behind; the error text
             // returned next ends the command before it is used.
             c.encoding = e.value_or(TextEncoding::Utf8);
             return e ? std::string() : "--encoding wants utf-8, latin1 or cp1252, not '" + v + "'";
         }},
        data_row(c),
    };
}

// The program's own rows for the drives and the clock, so they mean here what they mean there.
Rows drive_options(CommandLine& c) {
    // Four rows of the program's table pass: --current-drive and --clock with a help text of their
    // own, --data and --drive as they are. The others are skipped, so scanning one of them here is
    // an error.
    Rows rows;
    for (app::OptionRow& row : app::options_rows(c.host)) {
        if (row.name == "--current-drive")
            row.help = "the drive whose \\PLANOX\\TIMFILE holds the day files";
        else if (row.name == "--clock")
            row.help = "today's date and time";
        else if (row.name != "--data" && row.name != "--drive")
            continue;
        rows.push_back(std::move(row));
    }
    return rows;
}

Rows days_list_options(CommandLine& c) {
    return drive_options(c);
}

Rows sync_options(CommandLine& c) {
    Rows rows{
        {"--cards", 0, "SET", "the card file set (the drive's STANDARD.DTA by default)",
         app::option_text(c.cards, "--cards")},
        {"--contacts", 0, "DIR", "the contacts vdir the cards are kept in step with",
         app::option_text(c.contacts, "--contacts")},
        {"--calendar", 0, "DIR", "the calendar vdir the day files are kept in step with",
         app::option_text(c.calendar, "--calendar")},
        date_row("--from", "the first day to keep in step", c.from),
        date_row("--to", "the last day to keep in step", c.to),
        {"--dry-run", 0, "", "say what would be done and write nothing",
         app::option_flag(c.dry_run)},
        {"--vdirsyncer", 0, "", "the whole round: vdirsyncer sync [PAIR]..., then this, then again",
         app::option_flag(c.vdirsyncer)},
    };
    for (app::OptionRow& row : drive_options(c))
        rows.push_back(std::move(row));
    return rows;
}

Rows days_export_options(CommandLine& c) {
    Rows rows{
        date_row("--from", "the first day to export", c.from),
        date_row("--to", "the last day to export", c.to),
        output_row(c),
        {"--floating", 0, "", "local times without a time zone", app::option_flag(c.floating)}};
    for (app::OptionRow& row : drive_options(c))
        rows.push_back(std::move(row));
    return rows;
}

Rows days_import_options(CommandLine& c) {
    Rows rows{
        {"--strict", 0, "", "import nothing when anything would be named",
         app::option_flag(c.strict)},
        {"--skip-existing", 0, "", "leave out what a page already holds",
         app::option_flag(c.skip_existing)},
        {"--completed", 0, "", "take completed to-dos into the work list too",
         app::option_flag(c.completed)},
        {"--partial", 0, "", "take what a calendar that is cut short holds whole",
         app::option_flag(c.partial)},
    };
    for (app::OptionRow& row : drive_options(c))
        rows.push_back(std::move(row));
    return rows;
}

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

// Prints text to standard output: kDone, or kFailed naming why it could not.
int print(const std::string& text) {
    std::string error = app::output_print(text);
    return error.empty() ? kDone : command_fail(error, kFailed);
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
    // The lock moves to the caller's variable, which has to live until the set has been replaced;
    // run_import and run_repair keep it for the whole function.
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
    // A folder that does not exist yet is recognised only by its slash: "cards/" means a folder at
    // once, "cards" only when one is there. The test for an empty name guards back().
    std::error_code ec;
    return !output.empty() && (output.back() == '/' || std::filesystem::is_directory(output, ec));
}

// The UID of each card; nothing is written, so an installation without a kept id gets the one
// that will be kept for it.
std::vector<std::string> card_uids(const CommandLine& c, const CardSet& set,
                                   const std::vector<Card>& cards,
                                   const std::vector<int16_t>& records) {
    // uids[i] belongs to cards[i], and records has to run parallel to both. The titles are passed
    // in stored form, before cards_to_utf8, so any other caller has to do the same to arrive at
    // the same UIDs.
    std::filesystem::path data_dir = card_data_dir(c);
    std::string installation = installation_id_known(data_dir);
    std::string scope = card_set_scope(set, data_dir);
    std::vector<std::string> uids;
    for (size_t i = 0; i < cards.size(); ++i)
        uids.push_back(card_uid(installation, scope, {records[i], cards[i].title}));
    return uids;
}

int run_export(const CommandLine& c) {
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
    // Compares names only, without looking at the disk. With data folder /d, a set in /d/C/CARDS
    // gives C/CARDS and is inside; one in /e gives ../e and is not.
    std::filesystem::path inside = set.folder.lexically_relative(data);
    // An empty inside, which means that no relative path could be formed, is ruled out before
    // begin() is read from it.
    if (data_dir.empty() || ec || inside.empty() || *inside.begin() == ".." ||
        !std::filesystem::is_directory(data, ec))
        return;
    std::string id;
    if (std::string error = installation_id(data, &id); !error.empty())
        std::fprintf(stderr, "orva: %s\n", error.c_str());
}

int run_import(const CommandLine& c) {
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
    return print((set.folder / set.dos_names[CARD_EXT_DTA]).string() + ": " +
                 std::to_string(stored.cards.size()) +
                 (stored.cards.size() == 1 ? " card" : " cards") + " added, " +
                 std::to_string(result.after) + " in all; " + std::to_string(known) +
                 " left out; " + named_count(named + (known ? 1 : 0)) + "\n");
}

int run_check(const CommandLine& c) {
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
        return std::max(print(problems), kFailed);
    return print("sound: " + std::to_string(report.cards) + " cards, " +
                 std::to_string(report.free) + " free records\n");
}

int run_repair(const CommandLine& c) {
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
        return print("sound: nothing to repair\n");
    std::string text;
    for (const std::string& line : result.changes)
        text += line + "\n";
    std::string kept;
    for (const std::string& name : result.kept)
        kept += (kept.empty() ? "" : ", ") + name;
    return print(text + "repaired; the original files are kept as " + kept + "\n");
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
    // Without --clock the configuration's own default stays in place.
    if (o.clock)
        config.clock = host::dos::DosClock{o.clock->year, o.clock->month,  o.clock->day,
                                           o.clock->hour, o.clock->minute, o.clock->second};
    return config;
}

int configure_drives(const CommandLine& c, bool make_folders = false) {
    std::string error = host::dos::dos_configure(drive_config(c, make_folders));
    return error.empty() ? kDone : command_fail(error, kBadCommandLine);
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
    return print(day_page_text(page));
}

// The data folder of orva days, "" when there is none.
std::filesystem::path days_data_dir(const CommandLine& c) {
    // The counterpart of card_data_dir for commands whose --data is one of the drive options.
    return c.host.data.empty() ? host::dos::default_data_dir().value_or("")
                               : std::filesystem::path(c.host.data);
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
    return print(std::to_string(result.items) + (result.items == 1 ? " item" : " items") +
                 " put onto " + std::to_string(result.days) + " day " +
                 (result.days == 1 ? "page" : "pages") + "; " + std::to_string(result.left_out) +
                 " left out" + existing + "; " + named_count(result.notices.size()) + "\n");
}

constexpr std::string_view kCardsIntro =
    "SET is a card file set on this computer, named by any of its four files or by its\n"
    "base name, e.g. ~/.local/share/orva/C/PLANOX/CARDFILE/STANDARD.DTA.\n";

// The range spans one hundred years, so two digits stand for exactly one year: with today in 2024
// it runs from 1974 to 2073.
constexpr std::string_view kDaysOutro =
    "A day file names its year by two digits only: it is taken as the year with those\n"
    "digits nearest to today's date, from 50 years back to 49 years ahead.\n";

// Every subcommand: a row here, its options and its run function.
const std::array<Command, 8> kCommands{{
    {"cards", "export", "SET", 1, 1,
     "writes every card in index order, title and seven lines, as UTF-8: CSV\n"
     "with the header title,line1,...,line7, vCard 4.0 (vcard3: 3.0), or a JSON\n"
     "array of {title, lines}; the format defaults to the output file's\n"
     "extension, else CSV; standard output without --output. Each vCard has a\n"
     "UID that stays with its card, FN and N from the title, and a line in the\n"
     "form the import makes of a property (Tel work 0711 4711, Mail a@b.org) as\n"
     "that property; the other lines are its NOTE. --output naming a folder (or\n"
     "ending in /) writes one UID.vcf a card; writing it again changes only the\n"
     "files of changed cards and removes those of cards that are gone",
     export_options, run_export},
    {"cards", "import", "SOURCE SET", 2, 2,
     "adds every card of SOURCE (- reads standard input) as if it were typed\n"
     "in; all cards are added or none. A CSV file has our header or an address\n"
     "book's (Google, Thunderbird, Outlook; separated by , ; or tab); vCards\n"
     "may be 2.1, 3.0 or 4.0. A contact's properties become lines in the order\n"
     "TEL, EMAIL, ADR, ORG, TITLE, URL, IMPP, BDAY, NOTE (Tel work 0711 4711,\n"
     "Mail, Adr, Org, Job, Web, Chat, Born), as many as fit seven lines of 30\n"
     "characters; an address too long for one line goes on two. Everything\n"
     "not kept is named on standard error, one line each, and a summary line\n"
     "counts the cards added, left out and the things named. A title or line longer\n"
     "than 30 characters, or a character outside code page 437, is refused\n"
     "unless --truncate cuts it or --replace-unknown CHAR stands in for it;\n"
     "each cut and replacement is named",
     import_options, run_import},
    {"cards", "check", "SET", 1, 1,
     "reports every rule the set breaks, one line each; status 1 when broken", no_options,
     run_check},
    {"cards", "repair", "SET", 1, 1,
     "writes a sound set from what can be read and keeps the original files\n"
     "beside it as NAME.DT~, NAME.ND~, NAME.FR~ and NAME.TM~; when an earlier\n"
     "repair's originals hold those names, in a new folder NAME.~1, NAME.~2, ...\n"
     "beside the set, so a repair can always be run again. An import, repair or\n"
     "sync that was stopped leaves a work folder .orva-XXXXXX: the next one removes it",
     no_options, run_repair},
    {"days", "list", "[DATE]", 0, 1,
     "the page of a day (today by default; DATE as YYYY-MM-DD) as plain text:\n"
     "the appointment rows with their times and alarm times, the work list,\n"
     "its reminder times, and which alarms were given",
     days_list_options, run_days_list},
    {"days", "export", "", 0, 0,
     "the day files as iCalendar: a VEVENT for each appointment row with a\n"
     "text or an alarm time, lasting up to the next row's time and at most an\n"
     "hour (the planner's rows are hourly), a VALARM for each alarm time, the\n"
     "work list as a VTODO with its reminders; times in this computer's time\n"
     "zone (TZ, else /etc/localtime; UTC when neither names one) unless\n"
     "--floating; standard output without --output. The UIDs stay the same\n"
     "from one export to the next and differ between installations (the data\n"
     "folder's file installation-id)",
     days_export_options, run_days_export},
    {"sync", "", "[PAIR]...", 0, SIZE_MAX,
     "keeps the card set and the day files in step with a contacts and a calendar\n"
     "vdir (folders of .vcf and .ics files, as vdirsyncer keeps them), both ways:\n"
     "what changed on one side goes to the other, what was deleted on one side and\n"
     "not changed on the other is deleted there. Changed on both sides, or deleted\n"
     "on one and changed on the other, is a conflict: both versions are kept, the\n"
     "other side's as a second card or appointment row marked in its text. What\n"
     "cannot be held stays where it is. Each is named; the status is then 1. What\n"
     "both sides held is remembered in sync-state.json in the data folder. An\n"
     "appointment is a row with a text or an alarm time; work lists are not synced.\n"
     "Only the vdirs' own files are read: a link out of a vdir, a FIFO, a device, a\n"
     "file over 10 MB or one that cannot be read is named and left alone. With\n"
     "--vdirsyncer it runs vdirsyncer sync (with the PAIRs named, else all) before\n"
     "and after, so the phone's changes come in first and ours go out at once",
     sync_options, run_sync},
    {"days", "import", "FILE", 1, 1,
     "puts the events and to-dos of the iCalendar FILE (- reads standard\n"
     "input) onto the day pages as the planner holds them: an event's time and\n"
     "summary into a free appointment row of its day, its first display alarm\n"
     "(else audio alarm) as the row's alarm time, a to-do into the work list, its alarms as\n"
     "reminder times; times with a zone at this computer's local time. An\n"
     "event of whole days goes into a row with no time on each day it spans.\n"
     "A repeating event is taken for 366 days from its first start and at most\n"
     "1000 times. What does not fit or is not kept (a twelfth event of a day,\n"
     "a text over 30 characters, a day outside the years the day files name,\n"
     "an end the row does not show, a place, a description, a further alarm,\n"
     "a completed to-do) is named, one line each, and with --strict refused;\n"
     "a summary line counts what was put onto pages, left out and named. The\n"
     "pages change all together or not at all",
     days_import_options, run_days_import},
}};

// Both words have to match exactly. sync is found under an empty name, as its row has no second
// word.
const Command* command_of(std::string_view group, std::string_view name) {
    for (const Command& command : kCommands)
        if (command.group == group && command.name == name)
            return &command;
    return nullptr;
}

// Asks the command's own rows, so there is no second list of options to keep in step with them.
// option is written as typed, "--format" or "-h".
bool takes(const Command& command, std::string_view option) {
    CommandLine unused;
    // The test of the letter keeps rows without one from being compared as a dash followed by a
    // zero byte.
    for (const app::OptionRow& row : command.options(unused))
        if (row.name == option || (row.letter && option == std::string{'-', row.letter}))
            return true;
    return false;
}

// A command of group (or of another group) that takes the option.
const Command* command_taking(std::string_view option, std::string_view group, bool same_group) {
    // With same_group true this looks only within group, with false only outside it. The first
    // match in table order wins, which is enough for a message.
    for (const Command& command : kCommands)
        if ((command.group == group) == same_group && takes(command, option))
            return &command;
    return nullptr;
}

std::string usage_hint(std::string_view group) {
    return " (see orva " + std::string(group) + " --help)";
}

std::string command_hint(const Command& command) {
    return " (see orva " + std::string(command.group) + " " + std::string(command.name) +
           " --help)";
}

// Built from the row, for example "orva cards export [OPTION]... SET"; the option part is left out
// for commands with no options of their own, such as cards check.
std::string usage_line(const Command& command) {
    CommandLine unused;
    std::string line = "orva " + std::string(command.group);
    if (!command.name.empty())
        line += " " + std::string(command.name);
    if (!command.options(unused).empty())
        line += " [OPTION]...";
    if (!command.operands.empty())
        line += " " + std::string(command.operands);
    return line;
}

std::string indented(std::string_view text, size_t by) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        // For the last line find gives npos, which min brings back to the end of the text. The
        // line gets its newline there as well, whether or not the text ended with one.
        size_t end = std::min(text.find('\n', at), text.size());
        out += std::string(by, ' ') + std::string(text.substr(at, end - at)) + "\n";
        at = end + 1;
    }
    return out;
}

std::string command_help(const Command& command) {
    // The rows need a CommandLine to be bound to; no value is ever scanned into this one.
    CommandLine unused;
    return "Usage: " + usage_line(command) + "\n" + indented(command.help, 2) + "\nOptions:\n" +
           app::options_help_lines(command.options(unused)) +
           app::options_help_lines(help_rows(unused)) +
           "\nStatus: 0 done, 1 failed, 2 bad command line.\n";
}

std::string group_help(std::string_view group) {
    std::string usage, commands;
    // One pass fills both parts, so the usage lines and the descriptions follow the same order,
    // that of kCommands.
    for (const Command& command : kCommands) {
        if (command.group != group)
            continue;
        // The seven spaces are as wide as "Usage: ", which lines the later commands up under the
        // first.
        usage += (usage.empty() ? "Usage: " : "       ") + usage_line(command) + "\n";
        std::string name(command.name);
        // The padded name takes the place of the first line's nine blanks, so "export" plus three
        // spaces is followed by its text and the later lines stand below that. A name longer than
        // nine characters would be cut here.
        name.resize(9, ' ');
        std::string text = indented(command.help, 9);
        commands += "\n" + name + text.substr(9);
        CommandLine unused;
        commands += app::options_help_lines(command.options(unused));
    }
    CommandLine unused;
    std::string text = usage + "       orva " + std::string(group) + " COMMAND --help\n\n";
    if (group == "cards")
        text += kCardsIntro;
    text += commands + "\n" + app::options_help_lines(help_rows(unused));
    if (group == "days")
        text += "\n" + std::string(kDaysOutro);
    // The cards group has extra words because its check command uses status 1 for a broken set
    // too.
    return text + "\nStatus: 0 done" + (group == "cards" ? " (check: sound)" : "") + ", 1 failed" +
           (group == "cards" ? " or broken" : "") + ", 2 bad command line.\n";
}

std::vector<std::string> arguments(int argc, const char* const* argv, int first) {
    // The smaller of the two keeps the start from passing the end: with argc 1 and first 2 the
    // result is empty.
    return std::vector<std::string>(argv + std::min(argc, first), argv + argc);
}

// The message for an option the command's table does not hold.
std::string misplaced(const app::OptionScan& scan, const Command& command) {
    std::string hint = command_hint(command);
    // No unknown option means that the scan failed for another reason, and its own message is the
    // best there is.
    if (scan.unknown.empty())
        return scan.error + hint;
    // The same group is asked first. "orva cards check --strict" is told that the option does not
    // go with this command, while "orva cards check --floating" is told that it is for orva days.
    if (command_taking(scan.unknown, command.group, true))
        return scan.unknown + " does not go with this command" + hint;
    if (const Command* other = command_taking(scan.unknown, command.group, false))
        return scan.unknown + " is for orva " + std::string(other->group) + ", not for orva " +
               std::string(command.group) + hint;
    return scan.error + hint;
}

// Reads the command's options and operands from args and runs it.
int run_command(const Command& command, const std::vector<std::string>& args) {
    CommandLine c;
    Rows rows = command.options(c);
    for (app::OptionRow& row : help_rows(c))
        rows.push_back(std::move(row));
    app::OptionScan read = app::options_scan(rows, args);
    if (!read.error.empty())
        return command_fail(misplaced(read, command), kBadCommandLine);
    if (c.help)
        return print(command_help(command));
    if (c.version)
        return print(app::options_version() + "\n");
    c.operands = read.operands;
    if (c.operands.size() < command.at_least || c.operands.size() > command.at_most)
        return command_fail("wrong number of arguments: " + usage_line(command) +
                                command_hint(command),
                            kBadCommandLine);
    return command.run(c);
}

} // namespace

// command_main reads argv[1] unchecked, so it is to be called only after this has returned true.
bool command_named(int argc, const char* const* argv) {
    return argc > 1 && (std::string_view(argv[1]) == "cards" ||
                        std::string_view(argv[1]) == "days" || std::string_view(argv[1]) == "sync");
}

std::string command_help(std::string_view group) {
    return group_help(group);
}

std::vector<CommandDoc> command_docs() {
    std::vector<CommandDoc> docs;
    for (const Command& command : kCommands) {
        CommandLine unused;
        Rows rows = command.options(unused);
        for (app::OptionRow& row : help_rows(unused))
            rows.push_back(std::move(row));
        docs.push_back({std::string(command.group), std::string(command.name), usage_line(command),
                        std::string(command.operands), std::string(command.help),
                        app::options_docs(rows)});
    }
    return docs;
}

std::string command_notes(std::string_view group) {
    if (group == "cards")
        return std::string(kCardsIntro);
    if (group == "days")
        return std::string(kDaysOutro);
    return "";
}

std::vector<app::OptionDoc> command_group_options() {
    CommandLine unused;
    return app::options_docs(help_rows(unused));
}

int command_main(int argc, const char* const* argv) {
    std::string_view group = argv[1];
    std::vector<std::string> args = arguments(argc, argv, 2);
    if (group == "sync")
        return run_command(*command_of("sync", ""), args);
    CommandLine before;
    app::OptionScan scan = app::options_scan(help_rows(before), args, true);
    if (!scan.error.empty()) {
        bool known = !scan.unknown.empty() && command_taking(scan.unknown, group, true);
        return command_fail((known ? "the command comes before its options" : scan.error) +
                                usage_hint(group),
                            kBadCommandLine);
    }
    if (before.help)
        return print(group_help(group));
    if (before.version)
        return print(app::options_version() + "\n");
    if (scan.stopped_at >= args.size())
        return command_fail("a command is missing" + usage_hint(group), kBadCommandLine);
    const std::string& name = args[scan.stopped_at];
    const Command* command = command_of(group, name);
    if (!command)
        return command_fail("'" + name + "' is no command of orva " + std::string(group) +
                                usage_hint(group),
                            kBadCommandLine);
    return run_command(
        *command, std::vector<std::string>(args.begin() + static_cast<long>(scan.stopped_at) + 1,
                                           args.end()));
}

} // namespace exchange
