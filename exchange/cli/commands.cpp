// The command line of the subcommands: one table of options, each row saying which commands
// take it, so a misplaced option is an error and not silently ignored, and the table of the
// commands with their help, which the manual and the completion are made from too. The drive
// options are handed to the program's own option parser, so they mean here what they mean
// everywhere. What each command does is in command_runs.
#include "exchange/cli/commands.h"

#include "app/options.h"
#include "exchange/base/card_text.h"
#include "exchange/base/text_encoding.h"
#include "exchange/cli/command_runs.h"
#include "exchange/cli/command_status.h"
#include "exchange/days/days.h"
#include "exchange/formats/card_formats.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace exchange {
namespace {

using Rows = std::vector<app::OptionRow>;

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
             c.encoding = e.value_or(TextEncoding::Utf8);
             return e ? std::string() : "--encoding wants utf-8, latin1 or cp1252, not '" + v + "'";
         }},
        data_row(c),
    };
}

// The program's own rows for the drives and the clock, so they mean here what they mean there.
Rows drive_options(CommandLine& c) {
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

constexpr std::string_view kCardsIntro =
    "SET is a card file set on this computer, named by any of its four files or by its\n"
    "base name, e.g. ~/.local/share/orva/C/PLANOX/CARDFILE/STANDARD.DTA.\n";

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
     export_options, run_cards_export},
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
     import_options, run_cards_import},
    {"cards", "check", "SET", 1, 1,
     "reports every rule the set breaks, one line each; status 1 when broken", no_options,
     run_cards_check},
    {"cards", "repair", "SET", 1, 1,
     "writes a sound set from what can be read and keeps the original files\n"
     "beside it as NAME.DT~, NAME.ND~, NAME.FR~ and NAME.TM~; when an earlier\n"
     "repair's originals hold those names, in a new folder NAME.~1, NAME.~2, ...\n"
     "beside the set, so a repair can always be run again. An import, repair or\n"
     "sync that was stopped leaves a work folder .orva-XXXXXX: the next one removes it",
     no_options, run_cards_repair},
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
     "not changed on the other is deleted there. A card or an appointment changed\n"
     "here is written into the contact or event of its file, which keeps all it\n"
     "does not show (a photo, the vCard's version; a place, a zone, other alarms);\n"
     "a change there to what it does not show is carried here without a conflict.\n"
     "A contact larger than a card comes in part, the rest kept in its file. An\n"
     "appointment is a row with a text or an alarm time; each time of a repeating\n"
     "event in range is a row, one changed here goes back as a changed time of the\n"
     "series, one cleared as an EXDATE; an event of whole days is a row on each of\n"
     "its days. Each work-list line is a to-do due that day; a to-do with a date\n"
     "comes into its day's work list, a line cleared marks its to-do completed. The\n"
     "same thing changed on both sides, or deleted on one and changed on the other,\n"
     "is a conflict: both versions are kept, the other side's as a second card or\n"
     "appointment row marked in its text. What cannot be held stays where it is.\n"
     "Each is named (what is left alone or shown in part at the first sync that\n"
     "meets it); the status is then 1. What both sides held is remembered in\n"
     "sync-state.json in the data folder. Only the vdirs' own files are read: a\n"
     "link out of a vdir, a FIFO, a device, a file over 10 MB or one that cannot be\n"
     "read is named and left alone. With --vdirsyncer it runs vdirsyncer sync (with\n"
     "the PAIRs named, else all) before and after, so the phone's changes come in\n"
     "first and ours go out at once",
     sync_options, run_sync},
    {"days", "import", "FILE", 1, 1,
     "puts the events and to-dos of the iCalendar FILE (- reads standard\n"
     "input) onto the day pages as the planner holds them: an event's time and\n"
     "summary into a free appointment row of its day, its first display alarm\n"
     "(else audio alarm) that goes off on its day as the row's alarm time, a\n"
     "to-do into the work list, its alarms as reminder times; times with a\n"
     "zone at this computer's local time. An\n"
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

const Command* command_of(std::string_view group, std::string_view name) {
    for (const Command& command : kCommands)
        if (command.group == group && command.name == name)
            return &command;
    return nullptr;
}

bool takes(const Command& command, std::string_view option) {
    CommandLine unused;
    for (const app::OptionRow& row : command.options(unused))
        if (row.name == option || (row.letter && option == std::string{'-', row.letter}))
            return true;
    return false;
}

// A command of group (or of another group) that takes the option.
const Command* command_taking(std::string_view option, std::string_view group, bool same_group) {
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
        size_t end = std::min(text.find('\n', at), text.size());
        out += std::string(by, ' ') + std::string(text.substr(at, end - at)) + "\n";
        at = end + 1;
    }
    return out;
}

std::string command_help(const Command& command) {
    CommandLine unused;
    return "Usage: " + usage_line(command) + "\n" + indented(command.help, 2) + "\nOptions:\n" +
           app::options_help_lines(command.options(unused)) +
           app::options_help_lines(help_rows(unused)) +
           "\nStatus: 0 done, 1 failed, 2 bad command line.\n";
}

std::string group_help(std::string_view group) {
    std::string usage, commands;
    for (const Command& command : kCommands) {
        if (command.group != group)
            continue;
        usage += (usage.empty() ? "Usage: " : "       ") + usage_line(command) + "\n";
        std::string name(command.name);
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
    return text + "\nStatus: 0 done" + (group == "cards" ? " (check: sound)" : "") + ", 1 failed" +
           (group == "cards" ? " or broken" : "") + ", 2 bad command line.\n";
}

std::vector<std::string> arguments(int argc, const char* const* argv, int first) {
    return std::vector<std::string>(argv + std::min(argc, first), argv + argc);
}

// The message for an option the command's table does not hold.
std::string misplaced(const app::OptionScan& scan, const Command& command) {
    std::string hint = command_hint(command);
    if (scan.unknown.empty())
        return scan.error + hint;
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
        return command_print(command_help(command));
    if (c.version)
        return command_print(app::options_version() + "\n");
    c.operands = read.operands;
    if (c.operands.size() < command.at_least || c.operands.size() > command.at_most)
        return command_fail("wrong number of arguments: " + usage_line(command) +
                                command_hint(command),
                            kBadCommandLine);
    return command.run(c);
}

} // namespace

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
        return command_print(group_help(group));
    if (before.version)
        return command_print(app::options_version() + "\n");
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
