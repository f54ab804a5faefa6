#include "exchange/flush.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace exchange {

bool flush_to_disk(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

bool flush_file_system(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::syncfs(fd) == 0;
    int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

} // namespace exchange
