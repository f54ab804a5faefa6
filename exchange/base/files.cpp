#include "exchange/base/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace exchange {

int file_read(const std::filesystem::path& path, std::string* bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return EISDIR;
    }
    bytes->clear();
    if (st.st_size > 0)
        bytes->reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    int error = 0;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        bytes->append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return error;
}

namespace {

// flush(fd) on path opened with flags; errno as the open or the flush left it.
bool flush_with(const std::filesystem::path& path, int flags, int (*flush)(int)) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0)
        return false;
    bool ok = flush(fd) == 0;
    int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

} // namespace

bool flush_to_disk(const std::filesystem::path& path) {
    return flush_with(path, 0, ::fsync);
}

bool flush_file_system(const std::filesystem::path& folder) {
    return flush_with(folder, O_DIRECTORY, ::syncfs);
}

} // namespace exchange
