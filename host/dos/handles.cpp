// The handle table. A slot is either empty or owns an open host file; the standard handles
// 0..4 are never handed out and no call reaches a device through them.
#include "host/dos/handles.h"

#include <array>
#include <cassert>
#include <optional>
#include <unistd.h>

namespace host::dos {
namespace {

struct State {
    std::array<std::optional<OpenFile>, kHandleCount> files;
};

State& state() {
    static State s;
    return s;
}

// Handles 4 and 20 are refused, 5 and 19 accepted; handle_find relies on this before it indexes
// the array.
bool is_file_handle(int16_t handle) {
    return handle >= kFirstFileHandle && handle < kHandleCount;
}

} // namespace

HostFd& HostFd::operator=(HostFd&& other) noexcept {
    // Without this test a self-move would close the descriptor and then keep its stale number.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.release();
    }
    return *this;
}

HostFd::~HostFd() {
    if (fd_ >= 0)
        ::close(fd_);
}

// The -1 left behind stops the destructor from closing a descriptor that now belongs to the
// caller.
int HostFd::release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

void handles_reset() {
    // Assigning empty slots destroys each OpenFile, whose HostFd closes the descriptor; nothing is
    // synced here.
    state() = State{};
}

bool handle_available() {
    for (int16_t h = kFirstFileHandle; h < kHandleCount; ++h)
        if (!state().files[h])
            return true;
    return false;
}

// The lowest free slot wins, so closing 6 while 5 is open makes 6 the next handle given.
int16_t handle_add(OpenFile file) {
    for (int16_t h = kFirstFileHandle; h < kHandleCount; ++h) {
        if (!state().files[h]) {
            state().files[h] = std::move(file);
            return h;
        }
    }
    return -1;
}

// The pointer holds until handle_remove or handles_reset empties the slot.
OpenFile* handle_find(int16_t handle) {
    if (!is_file_handle(handle) || !state().files[handle])
        return nullptr;
    return &*state().files[handle];
}

OpenFile handle_remove(int16_t handle) {
    assert(handle_find(handle));
    OpenFile file = std::move(*state().files[handle]);
    // A moved-from optional still has a value, so without the reset the slot would stay taken.
    state().files[handle].reset();
    return file;
}

int handles_open_count() {
    int count = 0;
    for (const auto& f : state().files)
        count += f.has_value();
    return count;
}

std::vector<std::string> handles_unflushed() {
    std::vector<std::string> paths;
    for (const auto& f : state().files)
        if (f && f->unflushed)
            paths.push_back(f->dos_path);
    return paths;
}

} // namespace host::dos
