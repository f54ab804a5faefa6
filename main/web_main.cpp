// orva in a WebAssembly build: ORVA Desk in a browser tab, or its headless scripts under node.
// The commands stay out of this build. main ends through exit: under ASYNCIFY, what main
// returns after a switch of stacks is lost, and the run would end with status 0.
#include "app/program.h"
#include "shell/start.h"

#include <cstdlib>

int main(int argc, char** argv) {
    std::exit(app::program_main(argc, argv, acc_start));
}
