// The accessory's state between fuzz inputs: every input starts the real accessory afresh,
// as the program does, on a freshly reset host.
#include "accessory_state.h"

#include "temp_drive.h"

#include "shell/start.h"
#include "support/trees/trees.h"
#include "tests/kit/accessory.h"
#include "tests/kit/host_reset.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

void accessory_check_texts() {
    for (int16_t i = 0; i < RSC_OBJECT_COUNT; ++i) {
        uint16_t type = RSC_OBJECTS[i].ob_type & 0xFF;
        if (type != G_TEXT && type != G_BOXTEXT && type != G_FTEXT && type != G_FBOXTEXT)
            continue;
        const TEDINFO* ted = ob_tedinfo(RSC_OBJECTS[i]);
        if (strnlen(ted->te_ptext, size_t(ted->te_txtlen)) >= size_t(ted->te_txtlen)) {
            std::fprintf(stderr, "accessory: object %d of the trees has no NUL within its text\n",
                         i);
            std::abort();
        }
    }
}

void accessory_reset() {
    kit::host_reset();
    drive_reset();
    kit::hurried_run(acc_init_without_day);
}

} // namespace fuzz
