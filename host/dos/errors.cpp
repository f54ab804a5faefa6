// The error flag and the code of the last failure. Host errno values never pass the DOS
// boundary: dos_error_from_errno is the only place that knows them.
#include "host/dos/errors.h"

#include "support/dos/dos.h"

#include <cerrno>

int16_t sys_error = 0;

namespace host::dos {
namespace {

struct State {
    int16_t last_error = 0;
};

State& state() {
    static State s;
    return s;
}

} // namespace

int16_t dos_error_from_errno(int err) {
    switch (err) {
    case ENOENT:
        return DOS_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return DOS_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
        return DOS_TOO_MANY_FILES;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY:
    case EROFS: // a read-only mount: its files are read-only files to DOS
        return DOS_ACCESS_DENIED;
    case EBADF:
        return DOS_INVALID_HANDLE;
    case ENOMEM:
        return DOS_NO_MEMORY;
    case EXDEV:
        return DOS_NOT_SAME_DEVICE;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return DOS_DISK_FULL; // a file the disk cannot hold
    default:
        return DOS_GENERAL_FAILURE;
    }
}

int16_t dos_fail(int16_t code) {
    sys_error = 1;
    state().last_error = code;
    return code;
}

void dos_succeed() {
    sys_error = 0;
}

int16_t dos_last_error() {
    return state().last_error;
}

void errors_reset() {
    sys_error = 0;
    state() = State{};
}

} // namespace host::dos
