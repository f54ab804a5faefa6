// The subcommands' runs, each given its command line as the option table read it; each returns
// the command's status (kDone, kFailed, kBadCommandLine) and has said why when it is not 0.
#pragma once

#include "exchange/cli/command_line.h"

namespace exchange {

int run_cards_export(const CommandLine& c);
int run_cards_import(const CommandLine& c);
int run_cards_check(const CommandLine& c);
int run_cards_repair(const CommandLine& c);
int run_days_list(const CommandLine& c);
int run_days_export(const CommandLine& c);
int run_days_import(const CommandLine& c);
int run_sync(const CommandLine& c);

} // namespace exchange
