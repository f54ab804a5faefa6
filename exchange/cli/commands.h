// The program's subcommands that move cards and days to and from common formats and look
// after card file sets: "orva cards ..." and "orva days ...".
#pragma once

#include "app/options_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// Whether argv names a subcommand (its first argument is "cards" or "days").
bool command_named(int argc, const char* const* argv);

// Runs it: 0 when done (for check: the set is consistent), 1 when it failed or the set is broken,
// 2 for a bad command line. Every subcommand reads its options through the program's own
// option table (app/options_table.h): -h/--help, -V/--version and "--" everywhere.
int command_main(int argc, const char* const* argv);

// The text "orva cards --help" or "orva days --help" prints.
std::string command_help(std::string_view group);

// A command as its --help describes it, for the manual and the shell's completion.
struct CommandDoc {
    std::string group, name;             // "cards", "export"; sync has no name
    std::string usage;                   // "orva cards export [OPTION]... SET"
    std::string operands;                // "SET", "[DATE]", "" for none
    std::string help;                    // what it does, in lines as its --help shows them
    std::vector<app::OptionDoc> options; // every option it takes, -h and -V last
};

// Every command, in the order of the groups' --help.
std::vector<CommandDoc> command_docs();

// What "orva GROUP --help" says of the group beside its commands ("" for none).
std::string command_notes(std::string_view group);

// The options a group takes before its command's name: -h and -V.
std::vector<app::OptionDoc> command_group_options();

} // namespace exchange
