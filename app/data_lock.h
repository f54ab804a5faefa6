// The locks on the program's data: every folder that serves as one of its drives. The data
// lock keeps the program and the commands that write day files or card sets from writing the
// same files at once: a command holds it for its run, the program while its accessory may
// touch the files (see data_gate.h). The program lock is the program's alone, for its whole
// run, so that one program at a time runs on a data folder.
#pragma once

#include "host/lock/folder_lock.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace app {

// Locks the folder of every drive the DOS services map (set up by dos_configure) and the
// folders in also, waiting a few seconds for another process that holds one. holder says
// what this process is.
host::lock::LockResult data_lock(std::string_view holder,
                                 std::vector<std::filesystem::path> also = {});

// Takes the program lock of the same folders, waiting up to wait for a program that holds
// one.
host::lock::LockResult program_lock(std::string_view holder, std::chrono::milliseconds wait);

// The process that holds the program lock, or 0 when none is known.
int program_lock_holder();

} // namespace app
