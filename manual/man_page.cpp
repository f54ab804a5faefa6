// Every option of the program and of each command is a tagged paragraph under the heading of
// its command, its help as --help gives it, so the page and --help say the same.
#include "manual/man_page.h"

#include <string_view>

namespace app::docs {
namespace {

// Text for roff: a backslash is printed, a minus is the one a shell takes, and a line never
// begins with a control character.
std::string roff(std::string_view text) {
    std::string out;
    bool line_start = true;
    for (char c : text) {
        if (line_start && (c == '.' || c == '\''))
            out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        line_start = c == '\n';
    }
    return out;
}

std::string bold(std::string_view text) {
    return "\\fB" + roff(text) + "\\fR";
}

std::string italic(std::string_view text) {
    return "\\fI" + roff(text) + "\\fR";
}

// "orva cards export [OPTION]... SET": the words to type in bold, the rest in italics.
std::string synopsis(const exchange::CommandDoc& command) {
    std::string words = "orva " + command.group + (command.name.empty() ? "" : " " + command.name);
    std::string line = ".B " + roff(words) + "\n";
    if (command.usage.find("[OPTION]...") != std::string::npos)
        line += "[" + italic("OPTION") + "]...";
    if (!command.operands.empty())
        line += (line.back() == '\n' ? "" : " ") + italic(command.operands);
    return line + "\n.br\n";
}

std::string option_paragraphs(const std::vector<OptionDoc>& options) {
    std::string text;
    for (const OptionDoc& o : options) {
        text += ".TP\n";
        if (o.letter)
            text += bold(std::string("-") + o.letter) + ", ";
        text += bold(o.name);
        if (!o.value.empty())
            text += " " + italic(o.value);
        text += "\n" + roff(o.help) + "\n";
    }
    return text;
}

std::string command_section(const exchange::CommandDoc& command) {
    std::string heading =
        "orva " + command.group + (command.name.empty() ? "" : " " + command.name);
    return ".SS \"" + roff(heading) + "\"\n" + synopsis(command) + ".PP\n" + roff(command.help) +
           ".\n" + option_paragraphs(command.options);
}

std::string group_sections(const CommandGroup& group) {
    std::string text;
    if (!group.notes.empty())
        text += ".SS \"" + roff("orva " + group.name) + "\"\n" + roff(group.notes);
    for (const exchange::CommandDoc& command : group.commands)
        text += command_section(command);
    return text;
}

constexpr std::string_view kDescription =
    "Without a command, orva runs the accessory in a window: the GEM desktop with its menu\n"
    "bar, and in its Desk menu the card file and the calendar with the day planner. With\n"
    "--headless it runs without a window, its input read from a script. With --background\n"
    "the window stays hidden until it is asked for, by the action of an alarm's\n"
    "notification or by starting orva again, and every alarm comes as a desktop\n"
    "notification. The commands read and write the same files from the command line: the\n"
    "card file sets, the day files, and the vdirs they are kept in step with.\n";

struct Tagged {
    std::string_view tag, text;
};

constexpr Tagged kFiles[] = {
    {"~/.local/share/orva",
     "The data folder, unless --data names another; its folder C is drive C:."},
    {"C/PLANOX/CARDFILE/STANDARD.DTA",
     "The standard card file set, with its files .NDX, .FRE and .TMP."},
    {"C/PLANOX/TIMFILE", "The day files and the alarm record."},
    {"installation-id, sync-state.json",
     "In the data folder: the installation's id, which the UIDs are made from, and what both\n"
     "sides held at the last sync."},
    {"orva.lock", "In each drive's folder: held by the program while the card file or the\n"
                  "calendar has a window open, and by the commands that change files, which\n"
                  "wait for it."},
    {"orva.run", "In each drive's folder: held by the program for its whole run."},
    {"share/orva/orva-background.desktop",
     "Beside the installed program: the autostart entry that starts orva --background; copied\n"
     "into ~/.config/autostart it starts it at each login."},
};

constexpr Tagged kEnvironment[] = {
    {"TZ", "The time zone of the times in iCalendar; without it /etc/localtime."},
    {"XDG_RUNTIME_DIR", "Where a second start finds the running program, to show its window."},
};

template <size_t N> std::string tagged_paragraphs(const Tagged (&rows)[N]) {
    std::string text;
    for (const Tagged& row : rows)
        text += ".TP\n" + roff(row.tag) + "\n" + roff(row.text) + "\n";
    return text;
}

constexpr std::string_view kStatus =
    "0 when done (for cards check: the set is sound); 1 when it failed (for cards check: the\n"
    "set is broken; for sync: something was named and left where it is; for the program: a\n"
    "script line failed, no window could open, or another program holds the drives); 2 for a\n"
    "bad command line.\n";

} // namespace

std::string man_page(const Manual& manual) {
    std::string about = manual.about;
    if (!about.empty() && about.back() == '.')
        about.pop_back();
    std::string page = ".\\\" The manual of orva, made from its option tables when it was built.\n";
    page += ".TH ORVA 1 \"\" \"" + roff(manual.version) + "\" \"User Commands\"\n";
    page += ".nh\n.SH NAME\norva \\- " + roff(about) + "\n";
    page += ".SH SYNOPSIS\n.B orva\n[" + italic("OPTION") + "]...\n.br\n";
    for (const CommandGroup& group : manual.groups)
        for (const exchange::CommandDoc& command : group.commands)
            page += synopsis(command);
    page += ".SH DESCRIPTION\n" + roff(kDescription);
    page += ".SH OPTIONS\n" + option_paragraphs(manual.options);
    page += ".SH COMMANDS\n";
    for (const CommandGroup& group : manual.groups)
        page += group_sections(group);
    page += ".SH EXIT STATUS\n" + roff(kStatus);
    page += ".SH ENVIRONMENT\n" + tagged_paragraphs(kEnvironment);
    page += ".SH FILES\n" + tagged_paragraphs(kFiles);
    return page;
}

} // namespace app::docs
