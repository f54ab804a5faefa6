// orva: ORVA Desk on the host, and its subcommands ("orva cards ...", "orva days ...").
#include "app/memory_ceiling.h"
#include "app/output.h"
#include "app/program.h"
#include "exchange/cli/commands.h"
#include "shell/start.h"

#include <cstdio>

namespace {

int run(int argc, char** argv) {
    if (exchange::command_named(argc, argv)) {
        app::memory_ceiling_set();
        return app::memory_ceiling_run(exchange::command_main, argc, argv);
    }
    return app::program_main(argc, argv, acc_start);
}

} // namespace

int main(int argc, char** argv) {
    int status = run(argc, argv);
    // What the command printed last may fail only now, at the flush or the close.
    if (std::string error = app::output_close(); !error.empty()) {
        std::fprintf(stderr, "orva: %s\n", error.c_str());
        return status == 0 ? 1 : status;
    }
    return status;
}
