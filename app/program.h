// The program around an accessory: reads the command line, sets up the host (drives, clock,
// screen, sound), runs the accessory in the chosen front end and gives the exit status.
#pragma once

namespace app {

// 0 after a clean end, or when a program already runs on the data (it showed its window at
// this start's request, or this start was one in the background); 1 when a script line failed, no
// window could open or another process holds the drives' folders (see data_lock), 2 for a bad
// command line (an option, a value, a folder or file it names that cannot serve). accessory is the
// accessory's entry point; it never returns.
int program_main(int argc, const char* const* argv, void (*accessory)());

} // namespace app
