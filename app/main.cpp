// orva: ORVA Desk on the host.
#include "app/program.h"
#include "shell/start.h"

int main(int argc, char** argv) { return app::program_main(argc, argv, acc_start); }
