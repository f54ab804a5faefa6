// orva: ORVA Desk on the host, and its subcommands ("orva cards ...", "orva days ...").
#include "app/output.h"
#include "app/program.h"
#include "exchange/commands.h"
#include "shell/start.h"

#include <cstdio>

int main(int argc, char** argv) {
    int status = exchange::command_named(argc, argv) ? exchange::command_main(argc, argv)
                                                     : app::program_main(argc, argv, acc_start);
    // What the command printed last may fail only now, at the flush or the close.
    if (std::string error = app::output_close(); !error.empty()) {
        std::fprintf(stderr, "orva: %s\n", error.c_str());
        return status == 0 ? 1 : status;
    }
    return status;
}
