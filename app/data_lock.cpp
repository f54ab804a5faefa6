// The drives' folders are what the program writes into; a card set or day file a command
// touches lies in one of them, so the commands find the same locks from their paths.
#include "app/data_lock.h"

#include "host/dos/drives.h"

namespace app {

host::lock::LockResult data_lock(std::string_view holder, std::vector<std::filesystem::path> also) {
    std::vector<std::filesystem::path> folders = std::move(also);
    for (char letter : host::dos::drive_letters())
        folders.emplace_back(host::dos::drive_find(letter)->root);
    return host::lock::folder_lock(folders, holder);
}

} // namespace app
