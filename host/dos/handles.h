// The handle table: DOS's 20 handles of a program, 0..4 taken by the standard devices, so the
// files the accessory opens get 5..19. Each entry owns its host file descriptor.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace host::dos {

constexpr int16_t kHandleCount = 20;
constexpr int16_t kFirstFileHandle = 5;

enum class Access { read, write, read_write };

// An owned host file descriptor, closed when it goes.
class HostFd {
  public:
    HostFd() = default;
    explicit HostFd(int fd) : fd_(fd) {}
    HostFd(HostFd&& other) noexcept : fd_(other.release()) {}
    HostFd& operator=(HostFd&& other) noexcept;
    HostFd(const HostFd&) = delete;
    HostFd& operator=(const HostFd&) = delete;
    ~HostFd();
    int get() const { return fd_; }
    int release();

  private:
    int fd_ = -1;
};

struct OpenFile {
    HostFd fd;
    Access access = Access::read;
    std::string dos_path;   // "C:\PLANOX\TIMFILE\00010124"
    bool unflushed = false; // written since it was opened: the data may not be on the disk yet
    std::string host_path;  // where it was opened, with the file's identity there then
    dev_t device = 0;
    ino_t inode = 0;
};

void handles_reset(); // closes every file

bool handle_available();
// The handle now owning file, or -1 when all are taken (the descriptor is closed then).
int16_t handle_add(OpenFile file);
OpenFile* handle_find(int16_t handle); // nullptr unless handle is an open file
// Takes the file out of the table; the caller flushes and closes it.
OpenFile handle_remove(int16_t handle);

int handles_open_count();
std::vector<std::string> handles_unflushed(); // DOS paths of the files with unflushed writes

} // namespace host::dos
