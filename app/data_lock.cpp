// The drives' folders are what the program writes into; a card set or day file a command
// touches lies in one of them, so the commands find the same locks from their paths.
#include "app/data_lock.h"

#include "host/dos/drives.h"

namespace app {
namespace {

std::vector<std::filesystem::path> drive_folders(std::vector<std::filesystem::path> also = {}) {
    std::vector<std::filesystem::path> folders = std::move(also);
    for (char letter : host::dos::drive_letters())
        folders.emplace_back(host::dos::drive_find(letter)->root);
    return folders;
}

} // namespace

host::lock::LockResult data_lock(std::string_view holder, std::vector<std::filesystem::path> also) {
    return host::lock::folder_lock(drive_folders(std::move(also)), holder);
}

host::lock::LockResult program_lock(std::string_view holder, std::chrono::milliseconds wait) {
    return host::lock::folder_lock(drive_folders(), holder, wait, host::lock::kProgramLockFileName);
}

int program_lock_holder() {
    for (const std::filesystem::path& folder : drive_folders())
        if (int pid = host::lock::lock_holder_pid(folder, host::lock::kProgramLockFileName))
            return pid;
    return 0;
}

} // namespace app
