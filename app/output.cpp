// The writes go to the file descriptors themselves, looping over short writes and EINTR, so
// the reason of a failure is the errno of the call that failed, not what stdio made of it.
#include "app/output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace app {
namespace {

namespace fs = std::filesystem;

std::string reason(int error) {
    return std::strerror(error);
}

// Every byte of text to fd; 0 or the errno of the failing write.
int write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

// A file system that cannot sync at all (EINVAL) has nothing more to bring to the disk.
int sync_fd(int fd) {
    return ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
}

// The path a chain of symbolic links ends at (path itself when it is none); the end need not
// exist. 0 or the errno that stopped the walk.
int follow_links(fs::path path, fs::path* end) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            *end = path;
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(st.st_mode)) {
            *end = path;
            return 0;
        }
        std::error_code ec;
        fs::path target = fs::read_symlink(path, ec);
        if (ec)
            return ec.value();
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return ELOOP;
}

int write_into(const fs::path& target, std::string_view text) {
    int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = write_all(fd, text);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

mode_t new_file_mode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The temporary file beside target takes the old file's permissions and, where this process
// may give them, its owners.
int replace(const fs::path& target, const struct stat* old, std::string_view text) {
    std::string temp = target.string() + ".orva-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = ::fchmod(fd, old ? old->st_mode & 07777 : new_file_mode()) == 0 ? 0 : errno;
    if (old && error == 0 && ::fchown(fd, old->st_uid, old->st_gid) != 0 && errno != EPERM)
        error = errno;
    if (error == 0)
        error = write_all(fd, text);
    if (error == 0)
        error = sync_fd(fd);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return error;
    }
    int dir = ::open(target.parent_path().empty() ? "." : target.parent_path().c_str(),
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return errno;
    error = sync_fd(dir);
    ::close(dir);
    return error;
}

} // namespace

std::string output_print(std::string_view text) {
    int error = std::fflush(stdout) == 0 ? write_all(STDOUT_FILENO, text) : errno;
    return error == 0 ? "" : "cannot write to standard output: " + reason(error);
}

std::string output_close() {
    int error = std::fflush(stdout) == 0 ? 0 : errno;
    struct stat st;
    if (error == 0 && ::fstat(STDOUT_FILENO, &st) == 0 && S_ISREG(st.st_mode))
        error = sync_fd(STDOUT_FILENO);
    // A closed standard output has nothing to lose.
    if (std::fclose(stdout) != 0 && error == 0 && errno != EBADF)
        error = errno;
    return error == 0 ? "" : "cannot write to standard output: " + reason(error);
}

std::string output_to_file(const std::string& path, std::string_view text) {
    fs::path target;
    int error = follow_links(path, &target);
    struct stat st;
    bool exists = error == 0 && ::stat(target.c_str(), &st) == 0;
    if (error == 0 && !exists && errno != ENOENT)
        error = errno;
    if (error == 0 && exists && S_ISDIR(st.st_mode))
        return "cannot write " + path + ": it is a folder";
    if (error == 0)
        error = exists && !S_ISREG(st.st_mode) ? write_into(target, text)
                                               : replace(target, exists ? &st : nullptr, text);
    return error == 0 ? "" : "cannot write " + path + ": " + reason(error);
}

} // namespace app
