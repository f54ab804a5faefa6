// A small accessory that exercises the platform: two Desk entries, each opening a window with
// every frame part; it answers the window messages, shows the last event in its window and
// writes every event it sees to TESTACC.LOG on the current drive, for scripts to compare.
#pragma once

[[noreturn]] void testacc_start();
