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
int open_lock_file(const fs::path& folder, std::string_view name) {
    fs::path file = folder / name;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM))
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    return fd;
}

std::string file_text(int fd) {
    char text[256];
    ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    return n <= 0 ? "" : std::string(text, static_cast<size_t>(n));
}

struct Holder {
    pid_t pid = 0;
    std::string what; // "orva in a window"
};

// What the file says of its holder, pid 0 while it has not written it yet.
Holder holder_in(int fd) {
    std::string line = file_text(fd);
    line = line.substr(0, line.find('\n'));
    size_t blank = line.find(' ');
    if (blank == std::string::npos || blank == 0)
        return {};
    // A holder that says nothing of itself leaves the line of an earlier one, ended since.
    pid_t pid = static_cast<pid_t>(std::atol(line.substr(0, blank).c_str()));
    if (pid <= 0 || (::kill(pid, 0) != 0 && errno != EPERM))
        return {};
    return Holder{pid, line.substr(blank + 1)};
}

// "orva in a window (pid 4711)", or "" while the holder has not said who it is.
std::string holder_of(int fd) {
    Holder h = holder_in(fd);
    return h.pid == 0 ? "" : h.what + " (pid " + std::to_string(h.pid) + ")";
}

// A holder that cannot say who it is (a read-only lock file) still holds the lock; those who
// wait for it then name it less well. false when the line could not be written.
bool say(int fd, const std::string& line) {
    if (line.empty())
        return true;
    return ::ftruncate(fd, 0) == 0 &&
           ::pwrite(fd, line.data(), line.size(), 0) == static_cast<ssize_t>(line.size());
}

std::string holder_line(std::string_view holder) {
    return holder.empty() ? "" : std::to_string(::getpid()) + " " + std::string(holder) + "\n";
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
    static void add(FolderLock& lock, int fd, const std::string& line) {
        lock.all_said_ = say(fd, line) && lock.all_said_;
        lock.line_ = line;
        lock.fds_.push_back(fd);
    }
};

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fds_(std::move(other.fds_)), line_(std::move(other.line_)), all_said_(other.all_said_),
      given_back_(other.given_back_) {
    other.fds_.clear();
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        release();
        fds_ = std::move(other.fds_);
        line_ = std::move(other.line_);
        all_said_ = other.all_said_;
        given_back_ = other.given_back_;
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
    given_back_ = false;
}

void FolderLock::give_back() {
    if (given_back_)
        return;
    for (int fd : fds_)
        ::flock(fd, LOCK_UN);
    given_back_ = true;
}

// Another holder writes its own line into the file (or, saying nothing of itself, may leave
// ours): what this process wrote is still there only when no holder that says who it is came
// between. A holder that says nothing is one that writes nothing (a dry run).
bool FolderLock::take_back() {
    if (!given_back_)
        return false;
    bool others = !all_said_ || line_.empty();
    for (int fd : fds_) {
        take(fd, Clock::time_point::max());
        if (file_text(fd) != line_) {
            others = true;
            all_said_ = say(fd, line_) && all_said_;
        }
    }
    given_back_ = false;
    return others;
}

LockResult folder_lock(const std::vector<fs::path>& folders, std::string_view holder,
                       std::chrono::milliseconds wait, std::string_view file) {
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
        int fd = open_lock_file(folder, file);
        if (fd < 0)
            continue;
        if (std::string busy = take(fd, deadline); !busy.empty()) {
            ::close(fd);
            result.lock.release();
            result.error = folder.string() + " is in use by " + busy;
            return result;
        }
        LockTaker::add(result.lock, fd, holder_line(holder));
    }
    return result;
}

int lock_holder_pid(const fs::path& folder, std::string_view file) {
    int fd = ::open((folder / file).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return 0;
    Holder h = holder_in(fd);
    ::close(fd);
    return h.pid;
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
