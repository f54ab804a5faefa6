// orva_testacc: the program with the test accessory in place of ORVA Desk.
#include "app/program.h"
#include "tests/testacc/testacc.h"

int main(int argc, char** argv) {
    return app::program_main(argc, argv, testacc_start);
}
