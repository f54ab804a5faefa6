// The program's options and its commands gathered by group.
#include "manual/manual.h"

#include "app/options.h"

namespace app::docs {

Manual manual_of_program() {
    Manual manual{options_version(), options_about(), options_docs(), {}};
    for (const char* group : {"cards", "days", "sync"}) {
        CommandGroup g{
            group, exchange::command_notes(group), exchange::command_group_options(), {}};
        for (const exchange::CommandDoc& command : exchange::command_docs())
            if (command.group == group)
                g.commands.push_back(command);
        manual.groups.push_back(std::move(g));
    }
    return manual;
}

} // namespace app::docs
