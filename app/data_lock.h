// The lock on the program's data: every folder that serves as one of its drives. The program
// holds it for its whole run; the commands that write day files or card sets take it too, so
// that they never replace files under the program's open handles.
#pragma once

#include "host/lock/folder_lock.h"

#include <string_view>

namespace app {

// Locks the folder of every drive the DOS services map (set up by dos_configure) and the
// folders in also, waiting a few seconds for another process that holds one. holder says
// what this process is.
host::lock::LockResult data_lock(std::string_view holder,
                                 std::vector<std::filesystem::path> also = {});

} // namespace app
