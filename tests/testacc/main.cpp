// orva_testacc: the program with the test accessory in place of ORVA Desk.
#include "app/program.h"
#include "tests/testacc/testacc.h"

#include <cstdlib>

// Through exit, which a WebAssembly build needs: there what main returns is lost.
int main(int argc, char** argv) {
    std::exit(app::program_main(argc, argv, testacc_start));
}
