// The shell stand-ins of shell_fake.h.

#include "tests/kit/shell_fake.h"

#include "shell/start.h"

WINDOW_STATE acc_card_win;
WINDOW_STATE acc_office_win;
int16_t acc_menubar_shown;
int16_t acc_msg[8];

namespace fake {

void reset_shell() {
    acc_card_win = WINDOW_STATE{};
    acc_office_win = WINDOW_STATE{};
    acc_menubar_shown = 0;
    for (int16_t& word : acc_msg)
        word = 0;
}

} // namespace fake

// A handle of 0 is no open window: nothing is drawn, as in the shell.
void acc_redraw(int16_t handle, OBJECT*, int16_t start, GRECT clip) {
    if (handle == 0)
        return;
    fake::note("acc_redraw", {handle, start, clip.g_x, clip.g_y, clip.g_w, clip.g_h});
    fake::state.redraws.push_back(clip);
}
