// make_day_files DATA_DIR: writes the sample day pages into DATA_DIR/C/PLANOX/TIMFILE.
#include "day_pages.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_day_files DATA_DIR\n");
        return 2;
    }
    std::string error = days_fixture::write_sample_days(argv[1]);
    if (!error.empty())
        std::fprintf(stderr, "make_day_files: %s\n", error.c_str());
    return error.empty() ? 0 : 1;
}
