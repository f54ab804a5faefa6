// The program's command line. Parsing is pure: it never touches the host modules, so the
// subcommands share its rows (the drive options mean the same everywhere).
#pragma once

#include "app/options_table.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct ClockSetting {
    int year, month, day, hour, minute, second;
};

struct Options {
    bool help = false, version = false;
    bool headless = false;
    bool background = false; // the window starts hidden; its alarms come as notifications
    std::string script;      // "-": standard input
    std::string data;        // folder of the drives
    std::vector<std::pair<char, std::string>> drives; // drive letter (upper case), folder
    std::optional<char> current_drive;
    std::optional<ClockSetting> clock;
    int planes = 4;
    int scale = 0; // 0: the largest that fits the display
    bool mute = false;
    std::string sound_log;
    bool no_notify = false; // alerts that open unseen stay in the window
};

struct ParsedOptions {
    Options options;
    std::string error; // empty when the command line is good
};

// The rows of every option, setting fields of o (which must outlive them).
std::vector<OptionRow> options_rows(Options& o);

// argv[0] is the program's name and is skipped.
ParsedOptions options_parse(int argc, const char* const* argv);

// "YYYY-MM-DDTHH:MM[:SS]" with a date DOS can hold (1980..2099); nullopt otherwise.
std::optional<ClockSetting> options_parse_clock(const std::string& text);

std::string options_help();            // the text --help prints
std::string options_about();           // its line on what the program is
std::vector<OptionDoc> options_docs(); // the program's options as --help lists them
std::string options_version();         // "orva 1.0.0"

} // namespace app
