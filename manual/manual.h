// What the manual page and the shell's completion are made from: the program's option table
// and every command's, read where --help reads them, so that neither can name an option the
// program does not take or leave out one it does.
#pragma once

#include "app/options_table.h"
#include "exchange/cli/commands.h"

#include <string>
#include <vector>

namespace app::docs {

struct CommandGroup {
    std::string name;               // "cards"
    std::string notes;              // what its --help says beside its commands
    std::vector<OptionDoc> options; // those before the command's name
    std::vector<exchange::CommandDoc> commands;
};

struct Manual {
    std::string version; // "orva 1.0.0"
    std::string about;   // the program's line on what it is
    std::vector<OptionDoc> options;
    std::vector<CommandGroup> groups; // cards, days, sync, as the program's --help names them
};

Manual manual_of_program();

} // namespace app::docs
