// orva: ORVA Desk on the host, and its subcommands ("orva cards ...", "orva days ...").
#include "app/memory_ceiling.h"
#include "app/program.h"
#include "exchange/commands.h"
#include "shell/start.h"

int main(int argc, char** argv) {
    if (exchange::command_named(argc, argv)) {
        app::memory_ceiling_set();
        return app::memory_ceiling_run(exchange::command_main, argc, argv);
    }
    return app::program_main(argc, argv, acc_start);
}
