// The command line of the subcommands: one table of options, each row saying which commands
// take it, so a misplaced option is an error and not silently ignored. The drive options are
// handed to the program's own option parser, so they mean here what they mean everywhere.
#include "exchange/commands.h"

#include "app/options.h"
#include "cardfile/storage.h"
#include "exchange/card_formats.h"
#include "exchange/cards_check.h"
#include "exchange/cards_export.h"
#include "exchange/cards_import.h"
#include "exchange/cards_repair.h"
#include "exchange/days.h"
#include "exchange/ical.h"
#include "host/dos/config.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

namespace exchange {
namespace {

constexpr int kDone = 0, kFailed = 1, kBadCommandLine = 2;

enum Verb : unsigned {
    kExport = 1,
    kImport = 2,
    kCheck = 4,
    kRepair = 8,
    kList = 16,
    kDaysExport = 32,
};

struct CommandLine {
    unsigned verb = 0;
    bool help = false;
    std::vector<std::string> operands;
    std::optional<CardFormat> format;
    std::string output;
    bool truncate = false;
    std::optional<uint8_t> replacement;
    std::optional<DayDate> from, to;
    std::vector<std::string> host_options; // for app::options_parse
};

using Setter = std::string (*)(CommandLine&, const std::string& value); // error or ""

struct OptionRow {
    std::string_view name;
    bool takes_value;
    unsigned verbs;
    Setter set;
};

std::string set_format(CommandLine& c, const std::string& v) {
    c.format = card_format_named(v);
    return c.format ? "" : "--format wants csv, vcard or json, not '" + v + "'";
}

std::string set_date(std::optional<DayDate>& field, std::string_view option, const std::string& v) {
    field = day_date_parse(v);
    return field ? "" : std::string(option) + " wants a date YYYY-MM-DD, not '" + v + "'";
}

const std::array kOptions{
    OptionRow{"--format", true, kExport | kImport, set_format},
    OptionRow{"--output", true, kExport | kDaysExport,
              [](CommandLine& c, const std::string& v) {
                  c.output = v;
                  return v.empty() ? std::string("--output wants a file") : std::string();
              }},
    OptionRow{"--truncate", false, kImport,
              [](CommandLine& c, const std::string&) {
                  c.truncate = true;
                  return std::string();
              }},
    OptionRow{"--replace-unknown", true, kImport,
              [](CommandLine& c, const std::string& v) {
                  c.replacement = cp437_char(v);
                  return c.replacement
                             ? std::string()
                             : "--replace-unknown wants one character of code page 437, not '" + v +
                                   "'";
              }},
    OptionRow{"--from", true, kDaysExport,
              [](CommandLine& c, const std::string& v) { return set_date(c.from, "--from", v); }},
    OptionRow{"--to", true, kDaysExport,
              [](CommandLine& c, const std::string& v) { return set_date(c.to, "--to", v); }},
};

// The program's options that set up the drives and the clock.
const std::array<std::string, 4> kHostOptions{"--data", "--drive", "--current-drive", "--clock"};

unsigned verb_named(std::string_view group, std::string_view word) {
    if (group == "cards") {
        if (word == "export")
            return kExport;
        if (word == "import")
            return kImport;
        if (word == "check")
            return kCheck;
        if (word == "repair")
            return kRepair;
    } else if (word == "list") {
        return kList;
    } else if (word == "export") {
        return kDaysExport;
    }
    return 0;
}

std::string usage_hint(std::string_view group) {
    return " (see orva " + std::string(group) + " --help)";
}

// "" or what is wrong.
std::string parse(int argc, const char* const* argv, CommandLine* c) {
    std::string_view group = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help") {
            c->help = true;
            continue;
        }
        if (!arg.starts_with("--") || arg == "-") {
            if (c->verb == 0) {
                c->verb = verb_named(group, arg);
                if (c->verb == 0)
                    return "'" + arg + "' is no command of orva " + std::string(group) +
                           usage_hint(group);
            } else {
                c->operands.push_back(arg);
            }
            continue;
        }
        if (c->verb == 0)
            return "the command comes before its options" + usage_hint(group);
        size_t eq = arg.find('=');
        std::string name = arg.substr(0, eq);
        bool inline_value = eq != std::string::npos;
        auto take_value = [&](std::string* value) {
            if (inline_value)
                *value = arg.substr(eq + 1);
            else if (i + 1 < argc)
                *value = argv[++i];
            else
                return false;
            return true;
        };
        if (std::find(kHostOptions.begin(), kHostOptions.end(), name) != kHostOptions.end()) {
            if (group != "days")
                return name + " is for orva days; a card file set is named by its path" +
                       usage_hint(group);
            std::string value;
            if (!take_value(&value))
                return name + " wants a value";
            c->host_options.push_back(name);
            c->host_options.push_back(value);
            continue;
        }
        const OptionRow* row = nullptr;
        for (const OptionRow& r : kOptions)
            if (r.name == name)
                row = &r;
        if (!row)
            return "unknown option '" + arg + "'" + usage_hint(group);
        if (!(row->verbs & c->verb))
            return name + " does not go with this command" + usage_hint(group);
        std::string value;
        if (row->takes_value && !take_value(&value))
            return name + " wants a value";
        if (!row->takes_value && inline_value)
            return name + " takes no value";
        if (std::string error = row->set(*c, value); !error.empty())
            return error;
    }
    return "";
}

std::string check_operands(const CommandLine& c, std::string_view group) {
    size_t wanted = c.verb == kImport ? 2 : (c.verb == kDaysExport ? 0 : 1);
    size_t at_most = c.verb == kList ? 1 : wanted;
    size_t at_least = c.verb == kList ? 0 : wanted;
    if (c.operands.size() < at_least || c.operands.size() > at_most)
        return "wrong number of arguments" + usage_hint(group);
    return "";
}

int fail(const std::string& message, int status) {
    std::fprintf(stderr, "orva: %s\n", message.c_str());
    return status;
}

// Writes text to file (through a temporary file beside it, renamed at the end, so an existing
// file is never left half written), or to standard output for "" or "-".
std::string write_output(const std::string& file, const std::string& text) {
    if (file.empty() || file == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? "" : "cannot write to standard output";
    }
    std::string temp = file + ".orva-tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temp);
            return "cannot write " + file;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return "cannot write " + file;
    }
    return "";
}

bool read_input(const std::string& file, std::string* text) {
    std::ostringstream all;
    if (file == "-") {
        all << std::cin.rdbuf();
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in || std::filesystem::is_directory(file))
            return false;
        all << in.rdbuf();
    }
    *text = all.str();
    return true;
}

int locate(const std::string& argument, CardSet* set) {
    std::string error = card_set_locate(argument, set);
    return error.empty() ? kDone : fail(error, kBadCommandLine);
}

int run_export(const CommandLine& c) {
    CardSet set;
    if (int status = locate(c.operands[0], &set))
        return status;
    if (!card_set_exists(set))
        return fail("there is no card file set " + c.operands[0], kBadCommandLine);
    CardFormat format = c.format.value_or(card_format_of_file(c.output).value_or(CardFormat::Csv));
    std::vector<Card> cards;
    if (std::string error = cards_read(set, &cards); !error.empty())
        return fail(error, kFailed);
    std::string error = write_output(c.output, cards_format(format, cards_to_utf8(cards)));
    return error.empty() ? kDone : fail(error, kFailed);
}

int run_import(const CommandLine& c) {
    const std::string& source = c.operands[0];
    std::optional<CardFormat> format = c.format ? c.format : card_format_of_file(source);
    if (!format)
        return fail("say which format " + source + " is in: --format csv, vcard or json",
                    kBadCommandLine);
    std::string text;
    if (!read_input(source, &text))
        return fail("cannot read " + source, kBadCommandLine);
    ParsedCards parsed = cards_parse(*format, text, c.truncate);
    if (!parsed.error.empty())
        return fail(source + ": " + parsed.error + "; nothing was imported", kFailed);
    TextPolicy policy{c.truncate, c.replacement};
    CardsResult stored = cards_from_utf8(parsed.cards, policy);
    if (!stored.problems.empty()) {
        for (const std::string& p : stored.problems)
            std::fprintf(stderr, "orva: %s: %s\n", source.c_str(), p.c_str());
        return fail("nothing was imported (--truncate and --replace-unknown CHAR get past this)",
                    kFailed);
    }
    CardSet set;
    if (int status = locate(c.operands[1], &set))
        return status;
    ImportResult result = cards_import(&set, stored.cards);
    if (!result.error.empty())
        return fail(result.error, kFailed);
    std::printf("%s: %zu %s added, %d in all\n", (set.folder / set.dos_names[CARD_EXT_DTA]).c_str(),
                stored.cards.size(), stored.cards.size() == 1 ? "card" : "cards", result.after);
    return kDone;
}

int run_check(const CommandLine& c) {
    CardSet set;
    if (int status = locate(c.operands[0], &set))
        return status;
    if (!card_set_exists(set) && set.present[CARD_EXT_TMP].empty())
        return fail("there is no card file set " + c.operands[0], kBadCommandLine);
    RawSet raw;
    if (std::string error = set_bytes_read(set, &raw); !error.empty())
        return fail(error, kFailed);
    CheckReport report = cards_check(raw, set);
    for (const std::string& p : report.problems)
        std::printf("%s\n", p.c_str());
    if (!report.problems.empty())
        return kFailed;
    std::printf("sound: %zu cards, %zu free records\n", report.cards, report.free);
    return kDone;
}

int run_repair(const CommandLine& c) {
    CardSet set;
    if (int status = locate(c.operands[0], &set))
        return status;
    RepairResult result = cards_repair(&set);
    if (!result.error.empty())
        return fail(result.error, kFailed);
    if (result.changes.empty()) {
        std::printf("sound: nothing to repair\n");
        return kDone;
    }
    for (const std::string& line : result.changes)
        std::printf("%s\n", line.c_str());
    std::string kept;
    for (const std::string& name : result.kept)
        kept += (kept.empty() ? "" : ", ") + name;
    std::printf("repaired; the original files are kept as %s\n", kept.c_str());
    return kDone;
}

// Sets up the DOS services from the drive options, as the program does at start-up.
int configure_drives(const CommandLine& c) {
    std::vector<const char*> args{"orva"};
    for (const std::string& s : c.host_options)
        args.push_back(s.c_str());
    app::ParsedOptions parsed = app::options_parse(static_cast<int>(args.size()), args.data());
    if (!parsed.error.empty())
        return fail(parsed.error, kBadCommandLine);
    const app::Options& o = parsed.options;
    host::dos::DosConfig config;
    config.data_dir = o.data;
    config.drives = o.drives;
    config.current_drive = o.current_drive;
    if (o.clock)
        config.clock = host::dos::DosClock{o.clock->year, o.clock->month,  o.clock->day,
                                           o.clock->hour, o.clock->minute, o.clock->second};
    std::string error = host::dos::dos_configure(config);
    return error.empty() ? kDone : fail(error, kBadCommandLine);
}

int run_days_list(const CommandLine& c) {
    if (int status = configure_drives(c))
        return status;
    DayDate date = days_today();
    if (!c.operands.empty()) {
        std::optional<DayDate> given = day_date_parse(c.operands[0]);
        if (!given)
            return fail("the date wants the form YYYY-MM-DD, not '" + c.operands[0] + "'",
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
        return fail(error, kFailed);
    std::fputs(day_page_text(page).c_str(), stdout);
    return kDone;
}

int run_days_export(const CommandLine& c) {
    if (c.from && c.to && *c.to < *c.from)
        return fail("--to " + day_date_text(*c.to) + " comes before --from " +
                        day_date_text(*c.from),
                    kBadCommandLine);
    if (int status = configure_drives(c))
        return status;
    std::vector<DayDate> dates;
    if (std::string error = days_with_files(&dates); !error.empty())
        return fail(error, kFailed);
    std::erase_if(dates,
                  [&](const DayDate& d) { return (c.from && d < *c.from) || (c.to && d > *c.to); });
    std::vector<DayPage> pages;
    if (std::string error = days_read_all(dates, &pages); !error.empty())
        return fail(error, kFailed);
    IcalText ical = ical_format(pages, std::time(nullptr));
    for (const std::string& w : ical.warnings)
        std::fprintf(stderr, "orva: %s\n", w.c_str());
    std::string error = write_output(c.output, ical.text);
    return error.empty() ? kDone : fail(error, kFailed);
}

} // namespace

bool command_named(int argc, const char* const* argv) {
    return argc > 1 &&
           (std::string_view(argv[1]) == "cards" || std::string_view(argv[1]) == "days");
}

const char* command_help_cards() {
    return "Usage: orva cards export SET [--format csv|vcard|json] [--output FILE]\n"
           "       orva cards import SOURCE SET [--format csv|vcard|json] [--truncate]\n"
           "                         [--replace-unknown CHAR]\n"
           "       orva cards check SET\n"
           "       orva cards repair SET\n"
           "\n"
           "SET is a card file set on this computer, named by any of its four files or by its\n"
           "base name, e.g. ~/.local/share/orva/C/PLANOX/CARDFILE/STANDARD.DTA.\n"
           "\n"
           "export   writes every card in index order, title and seven lines, as UTF-8: CSV\n"
           "         with the header title,line1,...,line7, vCard 4.0 (FN the title, NOTE the\n"
           "         lines), or a JSON array of {title, lines}; the format defaults to the\n"
           "         output file's extension, else CSV; standard output without --output\n"
           "import   adds every card of SOURCE (- reads standard input) as if it were typed\n"
           "         in; all cards are added or none. A title or line longer than 30\n"
           "         characters, or a character outside code page 437, is refused unless\n"
           "         --truncate cuts it or --replace-unknown CHAR stands in for it\n"
           "check    reports every rule the set breaks, one line each; status 1 when broken\n"
           "repair   writes a sound set from what can be read and keeps the original files\n"
           "         beside it as NAME.DT~, NAME.ND~, NAME.FR~ and NAME.TM~\n"
           "\n"
           "Status: 0 done (check: sound), 1 failed or broken, 2 bad command line.\n";
}

const char* command_help_days() {
    return "Usage: orva days list [DATE] [DRIVE OPTION]...\n"
           "       orva days export [--from DATE] [--to DATE] [--output FILE] [DRIVE OPTION]...\n"
           "\n"
           "list     the page of a day (today by default; DATE as YYYY-MM-DD) as plain text:\n"
           "         the appointment rows with their times and alarm times, the work list,\n"
           "         its reminder times, and which alarms were given\n"
           "export   the day files as iCalendar: a VEVENT for each appointment row with a\n"
           "         text or an alarm time, a VALARM for each alarm time, the work list as a\n"
           "         VTODO with its reminders; standard output without --output\n"
           "\n"
           "A day file names its year by two digits only: it is taken as the year with those\n"
           "digits nearest to today's date, from 50 years back to 49 years ahead.\n"
           "\n"
           "Drive options, as for orva itself:\n"
           "  --data DIR               folder holding one folder per drive (DIR/C is drive C:)\n"
           "  --drive X=DIR            drive X: is the folder DIR (may be given again)\n"
           "  --current-drive X        the drive whose \\PLANOX\\TIMFILE holds the day files\n"
           "  --clock YYYY-MM-DDTHH:MM[:SS]  today's date and time\n"
           "\n"
           "Status: 0 done, 1 failed, 2 bad command line.\n";
}

int command_main(int argc, const char* const* argv) {
    std::string_view group = argv[1];
    CommandLine c;
    std::string error = parse(argc, argv, &c);
    if (!error.empty())
        return fail(error, kBadCommandLine);
    if (c.help) {
        std::fputs(group == "cards" ? command_help_cards() : command_help_days(), stdout);
        return kDone;
    }
    if (c.verb == 0)
        return fail("a command is missing" + usage_hint(group), kBadCommandLine);
    if (error = check_operands(c, group); !error.empty())
        return fail(error, kBadCommandLine);
    switch (c.verb) {
    case kExport:
        return run_export(c);
    case kImport:
        return run_import(c);
    case kCheck:
        return run_check(c);
    case kRepair:
        return run_repair(c);
    case kList:
        return run_days_list(c);
    case kDaysExport:
        return run_days_export(c);
    }
    return kBadCommandLine;
}

} // namespace exchange
