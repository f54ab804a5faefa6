// The DOS services of support/dos/dos.h over the drive map, the path mapping and the handle
// table. Each service first counts itself with the fault injector, then does its work on the
// host and reports in DOS terms: sys_error, a DOS error code, never errno.
#include "support/dos/dos.h"

#include "host/core/sound.h"
#include "host/dos/dos_clock.h"
#include "host/dos/drives.h"
#include "host/dos/errors.h"
#include "host/dos/faults.h"
#include "host/dos/handles.h"
#include "host/dos/paths.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace host::dos;

namespace {

constexpr int16_t kSeekSet = 0, kSeekCurrent = 1, kSeekEnd = 2;

int16_t fail_errno() {
    return dos_fail(dos_error_from_errno(errno));
}

// For the services whose result is 1 or 0: the failure, with the code kept for sys_ext_error.
int16_t refuse(int16_t code) {
    dos_fail(code);
    return 0;
}

int open_flags(Access access) {
    switch (access) {
    case Access::read:
        return O_RDONLY;
    case Access::write:
        return O_WRONLY;
    case Access::read_write:
        return O_RDWR;
    }
    return O_RDONLY;
}

// DOS's read-only attribute is the host file's owner write bit, as file servers map it. DOS
// refuses to change such a file whoever asks, so the bit is checked here: the host would let
// root through. A folder without the bit takes no new, removed or renamed entries, likewise.
bool read_only(const struct stat& st) {
    return (st.st_mode & S_IWUSR) == 0;
}

// 0 when entries may be made, removed or renamed in the folder holding host_path.
int16_t folder_change_error(const std::string& host_path) {
    std::string folder = host_path.substr(0, host_path.find_last_of('/') + 1);
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0)
        return dos_error_from_errno(errno);
    return read_only(st) ? DOS_ACCESS_DENIED : 0;
}

// 0 when the existing file at host_path may be deleted.
int16_t entry_change_error(const std::string& host_path) {
    struct stat st;
    if (::lstat(host_path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && read_only(st))
        return DOS_ACCESS_DENIED;
    return folder_change_error(host_path);
}

// Opens the host file of a mapped path and gives it a handle; the DOS result of 3Ch / 3Dh.
// With truncate, the file is emptied once it is known to be no read-only file.
int16_t open_mapped(const MappedPath& path, Access access, int extra_flags, bool truncate) {
    if (!handle_available())
        return dos_fail(DOS_TOO_MANY_FILES);
    if (!path.exists && (extra_flags & O_CREAT))
        if (int16_t error = folder_change_error(path.host))
            return dos_fail(error);
    // Non-blocking, so that a FIFO in a drive's folder is refused below instead of waiting.
    int flags = open_flags(access) | extra_flags | O_CLOEXEC | O_NONBLOCK;
    HostFd fd(::open(path.host.c_str(), flags, 0666));
    if (fd.get() < 0)
        return fail_errno();
    struct stat st;
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return dos_fail(DOS_ACCESS_DENIED);
    if (access != Access::read && read_only(st))
        return dos_fail(DOS_ACCESS_DENIED);
    if (truncate && st.st_size > 0 && ftruncate(fd.get(), 0) != 0)
        return fail_errno();
    OpenFile file{.fd = std::move(fd),
                  .access = access,
                  .dos_path = dos_path_text(path),
                  .host_path = path.host,
                  .device = st.st_dev,
                  .inode = st.st_ino};
    int16_t handle = handle_add(std::move(file));
    dos_succeed();
    return handle;
}

// Whether the file a handle holds is still the one at its path. One removed or replaced
// meanwhile (its folder taken away, say) must not take writes that nobody will ever read.
bool still_in_place(const OpenFile& file) {
    struct stat st;
    return ::stat(file.host_path.c_str(), &st) == 0 && st.st_dev == file.device &&
           st.st_ino == file.inode;
}

// The check before each write, without a walk of the path: a file removed, replaced by a
// rename or gone with its folder has no name left. A file still named but moved elsewhere
// with its folder is noticed at the close, by still_in_place. emscripten's memory file
// system counts no links (a file removed or replaced keeps one), so there the file must
// still be the one at its path.
bool still_named(const OpenFile& file) {
#ifdef __EMSCRIPTEN__
    return still_in_place(file);
#else
    struct stat st;
    return ::fstat(file.fd.get(), &st) == 0 && st.st_nlink > 0;
#endif
}

#ifdef __EMSCRIPTEN__
// The browser's store saves a file whose modification time differs from the saved copy's, by
// the millisecond, so a file rewritten within the same millisecond would not be saved: each
// close or commit of a written file gives it a time later than any given before.
void stamp_written(const OpenFile& file) {
    static int64_t last_ms = 0;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    int64_t ms =
        std::max<int64_t>(int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000, last_ms + 1);
    last_ms = ms;
    struct timespec at;
    at.tv_sec = static_cast<time_t>(ms / 1000);
    at.tv_nsec = static_cast<long>(ms % 1000) * 1'000'000;
    struct timespec times[2] = {at, at};
    utimensat(AT_FDCWD, file.host_path.c_str(), times, 0);
}
#endif

// The file of a handle when it may be used for that access; else nullptr with sys_error set.
OpenFile* usable_file(int16_t handle, Access needed) {
    OpenFile* file = handle_find(handle);
    if (!file) {
        dos_fail(DOS_INVALID_HANDLE);
        return nullptr;
    }
    if (file->access != Access::read_write && file->access != needed) {
        dos_fail(DOS_ACCESS_DENIED);
        return nullptr;
    }
    return file;
}

// Writes as much of buffer as the disk takes; the bytes written, errno set when short.
uint16_t write_all(OpenFile& file, const uint8_t* buffer, uint16_t count) {
    uint16_t done = 0;
    while (done < count) {
        ssize_t n = ::write(file.fd.get(), buffer + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            break;
        }
        done = static_cast<uint16_t>(done + n);
    }
    if (done > 0)
        file.unflushed = true;
    return done;
}

// An injected full disk: what fits is written, the write fails with DOS_DISK_FULL.
uint16_t write_into_full_disk(OpenFile& file, const uint8_t* buffer, uint16_t fits) {
    uint16_t written = write_all(file, buffer, fits);
    dos_fail(DOS_DISK_FULL);
    return written;
}

// DOS writes zero bytes by setting the file's length to the current position.
uint16_t write_nothing(OpenFile& file) {
    off_t position = lseek(file.fd.get(), 0, SEEK_CUR);
    if (position < 0 || ftruncate(file.fd.get(), position) != 0)
        return static_cast<uint16_t>(fail_errno());
    file.unflushed = true;
    dos_succeed();
    return 0;
}

int16_t seek_base(int fd, int16_t method, off_t* base) {
    struct stat st;
    switch (method) {
    case kSeekSet:
        *base = 0;
        return 0;
    case kSeekCurrent:
        *base = lseek(fd, 0, SEEK_CUR);
        return *base < 0 ? dos_error_from_errno(errno) : 0;
    case kSeekEnd:
        if (fstat(fd, &st) != 0)
            return dos_error_from_errno(errno);
        *base = st.st_size;
        return 0;
    default:
        return DOS_INVALID_FUNCTION;
    }
}

// What opening or deleting the mapped path as a file meets: 0, or the DOS error code.
int16_t existing_file_error(const MappedPath& path) {
    if (path.error)
        return path.error;
    if (!path.exists)
        return DOS_FILE_NOT_FOUND;
    if (path.is_dir)
        return DOS_ACCESS_DENIED;
    return 0;
}

} // namespace

int16_t sys_open(const char* name, int16_t mode) {
    int16_t access = mode & 7; // the sharing and inheritance bits above do not matter here
    if (Injected f = fault_begin_call(access != 0); f.error)
        return dos_fail(f.error);
    if (access > 2)
        return dos_fail(DOS_INVALID_ACCESS);
    MappedPath path = map_dos_path(name);
    if (int16_t error = existing_file_error(path))
        return dos_fail(error);
    return open_mapped(path, static_cast<Access>(access), 0, false);
}

int16_t sys_create(const char* name) {
    if (Injected f = fault_begin_call(true); f.error)
        return dos_fail(f.error);
    MappedPath path = map_dos_path(name);
    if (path.error)
        return dos_fail(path.error);
    if (path.is_dir)
        return dos_fail(DOS_ACCESS_DENIED);
    return open_mapped(path, Access::read_write, O_CREAT, true);
}

// The handle is free afterwards even when the final sync fails.
int16_t sys_close(int16_t handle) {
    Injected f = fault_begin_call();
    if (!handle_find(handle))
        return refuse(f.error ? f.error : DOS_INVALID_HANDLE);
    OpenFile file = handle_remove(handle);
    if (f.error)
        return refuse(f.error);
    // The data reaches the disk before the handle goes: a later rename or delete may rely on it.
    const Drive* drive = drive_find(file.dos_path.empty() ? '\0' : file.dos_path[0]);
    bool sync = drive == nullptr || drive->sync_at_close;
    if (file.unflushed && sync && fdatasync(file.fd.get()) != 0)
        return refuse(dos_error_from_errno(errno));
    if (file.unflushed && !still_in_place(file))
        return refuse(DOS_FILE_NOT_FOUND); // what was written is gone with the file
#ifdef __EMSCRIPTEN__
    if (file.unflushed)
        stamp_written(file);
#endif
    if (::close(file.fd.release()) != 0)
        return refuse(dos_error_from_errno(errno));
    dos_succeed();
    return 1;
}

// As the close does before the handle goes; the handle stays open.
int16_t sys_commit(int16_t handle) {
    if (Injected f = fault_begin_call(); f.error)
        return refuse(f.error);
    OpenFile* file = handle_find(handle);
    if (!file)
        return refuse(DOS_INVALID_HANDLE);
    const Drive* drive = drive_find(file->dos_path.empty() ? '\0' : file->dos_path[0]);
    bool sync = drive == nullptr || drive->sync_at_close;
    if (file->unflushed && sync && fdatasync(file->fd.get()) != 0)
        return refuse(dos_error_from_errno(errno));
    if (file->unflushed && !still_in_place(*file))
        return refuse(DOS_FILE_NOT_FOUND);
#ifdef __EMSCRIPTEN__
    if (file->unflushed)
        stamp_written(*file);
#endif
    file->unflushed = false;
    dos_succeed();
    return 1;
}

uint16_t sys_read(int16_t handle, uint16_t count, void* buffer) {
    if (Injected f = fault_begin_call(); f.error)
        return static_cast<uint16_t>(dos_fail(f.error));
    OpenFile* file = usable_file(handle, Access::read);
    if (!file)
        return static_cast<uint16_t>(dos_last_error());
    auto* bytes = static_cast<uint8_t*>(buffer);
    uint16_t done = 0;
    while (done < count) {
        ssize_t n = ::read(file->fd.get(), bytes + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int16_t code = fail_errno();
            return done > 0 ? done : static_cast<uint16_t>(code);
        }
        if (n == 0)
            break;
        done = static_cast<uint16_t>(done + n);
    }
    dos_succeed();
    return done;
}

uint16_t sys_write(int16_t handle, uint16_t count, const void* buffer) {
    Injected f = fault_begin_call(true);
    if (f.error && f.error != DOS_DISK_FULL)
        return static_cast<uint16_t>(dos_fail(f.error));
    OpenFile* file = usable_file(handle, Access::write);
    if (!file)
        return static_cast<uint16_t>(dos_last_error());
    if (!still_named(*file))
        return static_cast<uint16_t>(dos_fail(DOS_FILE_NOT_FOUND));
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    if (f.error)
        return write_into_full_disk(*file, bytes, std::min(count, f.bytes_kept));
    if (count == 0)
        return write_nothing(*file);
    uint16_t written = write_all(*file, bytes, count);
    if (written == count) {
        dos_succeed();
        return written;
    }
    int16_t code = fail_errno();
    return (written > 0 || code == DOS_DISK_FULL) ? written : static_cast<uint16_t>(code);
}

int32_t sys_seek(int16_t handle, int16_t method, int32_t offset) {
    if (Injected f = fault_begin_call(); f.error)
        return dos_fail(f.error);
    OpenFile* file = handle_find(handle);
    if (!file)
        return dos_fail(DOS_INVALID_HANDLE);
    off_t base = 0;
    if (int16_t error = seek_base(file->fd.get(), method, &base))
        return dos_fail(error);
    off_t target = base + offset;
    if (target < 0 || target > INT32_MAX)
        return dos_fail(DOS_SEEK_ERROR);
    if (lseek(file->fd.get(), target, SEEK_SET) < 0)
        return fail_errno();
    dos_succeed();
    return static_cast<int32_t>(target);
}

int16_t sys_delete(const char* name) {
    if (Injected f = fault_begin_call(true); f.error)
        return dos_fail(f.error);
    MappedPath path = map_dos_path(name);
    if (int16_t error = existing_file_error(path))
        return dos_fail(error);
    if (int16_t error = entry_change_error(path.host))
        return dos_fail(error);
    if (unlink(path.host.c_str()) != 0)
        return fail_errno();
    dos_succeed();
    return 0;
}

// Within one drive only; an existing target is refused, as DOS does, read-only or not.
int16_t sys_rename(const char* old_name, const char* new_name) {
    if (Injected f = fault_begin_call(true); f.error)
        return dos_fail(f.error);
    MappedPath from = map_dos_path(old_name);
    if (from.error)
        return dos_fail(from.error);
    MappedPath to = map_dos_path(new_name);
    if (to.error)
        return dos_fail(to.error);
    if (from.drive != to.drive)
        return dos_fail(DOS_NOT_SAME_DEVICE);
    if (!from.exists)
        return dos_fail(DOS_FILE_NOT_FOUND);
    if (to.exists)
        return dos_fail(DOS_ACCESS_DENIED);
    // DOS renames a read-only file, but no folder of ours that is read-only changes.
    for (const MappedPath* end : {&from, &to})
        if (int16_t error = folder_change_error(end->host))
            return dos_fail(error);
    if (rename(from.host.c_str(), to.host.c_str()) != 0)
        return fail_errno();
    dos_succeed();
    return 0;
}

int16_t sys_get_drive() {
    fault_begin_call();
    dos_succeed();
    return static_cast<int16_t>(drive_current() - 'A');
}

int16_t sys_get_dir(int16_t drive, char* buffer) {
    if (Injected f = fault_begin_call(); f.error)
        return dos_fail(f.error);
    char letter = drive == 0 ? drive_current() : static_cast<char>('A' + drive - 1);
    const Drive* d = drive >= 0 && drive <= 26 ? drive_find(letter) : nullptr;
    if (!d)
        return dos_fail(DOS_INVALID_DRIVE);
    buffer[0] = '\0'; // the current directory is the drive's root (host/dos/drives.h)
    dos_succeed();
    return 1;
}

int16_t sys_ext_error() {
    fault_begin_call();
    dos_succeed();
    return dos_last_error();
}

void sys_get_date(int16_t* year, int16_t* month, int16_t* day) {
    fault_begin_call();
    DosDateTime now = clock_now();
    *year = static_cast<int16_t>(now.year);
    *month = static_cast<int16_t>(now.month);
    *day = static_cast<int16_t>(now.day);
    dos_succeed();
}

void sys_get_time(int16_t* hour, int16_t* minute, int16_t* second, int16_t* hundredths) {
    fault_begin_call();
    DosDateTime now = clock_now();
    *hour = static_cast<int16_t>(now.hour);
    *minute = static_cast<int16_t>(now.minute);
    *second = static_cast<int16_t>(now.second);
    *hundredths = static_cast<int16_t>(now.hundredths);
    dos_succeed();
}

int16_t sys_set_date(int16_t field, int16_t value) {
    if (Injected f = fault_begin_call(); f.error)
        return refuse(f.error);
    DosDateTime now = clock_now();
    int date[3] = {now.year, now.month, now.day};
    if (field < SYS_YEAR || field > SYS_DAY)
        return refuse(DOS_INVALID_FUNCTION);
    date[field] = value;
    if (!clock_set_date(date[SYS_YEAR], date[SYS_MONTH], date[SYS_DAY]))
        return refuse(DOS_INVALID_DATA);
    dos_succeed();
    return 1;
}

int16_t sys_set_time(int16_t field, int16_t value) {
    if (Injected f = fault_begin_call(); f.error)
        return refuse(f.error);
    DosDateTime now = clock_now();
    int time[2] = {now.hour, now.minute};
    if (field < SYS_HOUR || field > SYS_MINUTE)
        return refuse(DOS_INVALID_FUNCTION);
    time[field] = value;
    if (!clock_set_time(time[SYS_HOUR], time[SYS_MINUTE], now.second, now.hundredths))
        return refuse(DOS_INVALID_DATA);
    dos_succeed();
    return 1;
}

void sys_beep() {
    host::sound::bell();
}
