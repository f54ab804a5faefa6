// The program's subcommands that move cards and days to and from common formats and look
// after card file sets: "orva cards ..." and "orva days ...".
#pragma once

#include <string>
#include <string_view>

namespace exchange {

// Whether argv names a subcommand (its first argument is "cards" or "days").
bool command_named(int argc, const char* const* argv);

// Runs it: 0 when done (for check: the set is consistent), 1 when it failed or the set is broken,
// 2 for a bad command line. Every subcommand reads its options through the program's own
// option table (app/options_table.h): -h/--help, -V/--version and "--" everywhere.
int command_main(int argc, const char* const* argv);

// The text "orva cards --help" or "orva days --help" prints.
std::string command_help(std::string_view group);

} // namespace exchange
