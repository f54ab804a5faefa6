// Folder locks through flock(2). flock belongs to the open file, so two locks taken in one
// process conflict as two processes' do, and the lock goes when the last descriptor closes,
// which the kernel does for a process that ends in any way.
#include "host/lock/folder_lock.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace host::lock {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kPoll{50};

// A descriptor of the folder's lock file, or -1 when the folder cannot hold one.
int open_lock_file(const fs::path& folder) {
    fs::path file = folder / kLockFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM))
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    return fd;
}

// What the file says of its holder: "orva in a window (pid 4711)", or "" while it has not
// written it yet.
std::string holder_of(int fd) {
    char text[256];
    ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return "";
    std::string line(text, static_cast<size_t>(n));
    line = line.substr(0, line.find('\n'));
    size_t blank = line.find(' ');
    if (blank == std::string::npos || blank == 0)
        return "";
    // A holder that says nothing of itself leaves the line of an earlier one, ended since.
    pid_t pid = static_cast<pid_t>(std::atol(line.substr(0, blank).c_str()));
    if (pid <= 0 || (::kill(pid, 0) != 0 && errno != EPERM))
        return "";
    return line.substr(blank + 1) + " (pid " + line.substr(0, blank) + ")";
}

// A holder that cannot say who it is (a read-only lock file) still holds the lock; those who
// wait for it then name it less well.
void say_holder(int fd, std::string_view holder) {
    if (holder.empty())
        return;
    std::string line = std::to_string(::getpid()) + " " + std::string(holder) + "\n";
    bool said = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, line.data(), line.size(), 0) > 0;
    static_cast<void>(said);
}

// Locks fd, trying until deadline: "" once held, else who holds it.
std::string take(int fd, Clock::time_point deadline) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return "";
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return std::string("nobody known: the lock cannot be taken: ") + std::strerror(errno);
        if (Clock::now() >= deadline) {
            std::string holder = holder_of(fd);
            return holder.empty() ? "another program" : holder;
        }
        std::this_thread::sleep_for(kPoll);
    }
}

} // namespace

struct LockTaker {
    static void add(FolderLock& lock, int fd) { lock.fds_.push_back(fd); }
};

FolderLock::FolderLock(FolderLock&& other) noexcept : fds_(std::move(other.fds_)) {
    other.fds_.clear();
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        release();
        fds_ = std::move(other.fds_);
        other.fds_.clear();
    }
    return *this;
}

FolderLock::~FolderLock() {
    release();
}

void FolderLock::release() {
    for (int fd : fds_)
        ::close(fd);
    fds_.clear();
}

LockResult folder_lock(const std::vector<fs::path>& folders, std::string_view holder,
                       std::chrono::milliseconds wait) {
    std::vector<fs::path> unique;
    for (const fs::path& folder : folders) {
        std::error_code ec;
        fs::path real = fs::weakly_canonical(folder, ec);
        if (!ec && std::find(unique.begin(), unique.end(), real) == unique.end())
            unique.push_back(real);
    }
    LockResult result;
    const Clock::time_point deadline = Clock::now() + wait;
    for (const fs::path& folder : unique) {
        int fd = open_lock_file(folder);
        if (fd < 0)
            continue;
        if (std::string busy = take(fd, deadline); !busy.empty()) {
            ::close(fd);
            result.lock.release();
            result.error = folder.string() + " is in use by " + busy;
            return result;
        }
        say_holder(fd, holder);
        LockTaker::add(result.lock, fd);
    }
    return result;
}

std::vector<fs::path> lock_folders_above(const fs::path& dir) {
    std::vector<fs::path> found;
    std::error_code ec;
    fs::path at = fs::weakly_canonical(dir, ec);
    if (ec)
        return found;
    for (;;) {
        if (fs::exists(at / kLockFileName, ec))
            found.push_back(at);
        if (!at.has_parent_path() || at.parent_path() == at)
            break;
        at = at.parent_path();
    }
    return found;
}

} // namespace host::lock
