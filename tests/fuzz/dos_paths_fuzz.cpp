// Fuzz target: DOS path names -> the DOS services (sys_create, sys_open, sys_delete,
// sys_rename, sys_get_dir, the change of directory) and the path mapping, over the temporary
// drives of temp_drive.h. The input is one request a line: an operation letter, an optional
// blank, then the path ("c C:\PLANOX\X.DTA"); rename takes two paths split by a tab.
//   c create and write   o open, read and close   d delete   r rename   g change dir, get dir
//   any other letter: map the path only
// Every mapped path must name a host entry inside its drive, no handle may stay open, the
// directory of sys_get_dir must fit its 64 bytes, and after the input nothing outside the
// drive folders may have changed.
#include "temp_drive.h"

#include "host/dos/config.h"
#include "host/dos/drives.h"
#include "host/dos/faults.h"
#include "host/dos/paths.h"
#include "support/dos/dos.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr size_t kDirBuffer = 64;

[[noreturn]] void fail(std::string_view path, const char* what) {
    std::fprintf(stderr, "DOS path '%.*s': %s\n", int(path.size()), path.data(), what);
    std::abort();
}

void check_mapping(const std::string& path) {
    host::dos::MappedPath m = host::dos::map_dos_path(path);
    if (m.error)
        return;
    const host::dos::Drive* drive = host::dos::drive_find(m.drive);
    if (!drive)
        fail(path, "mapped onto a drive that is not mapped");
    const std::string& root = drive->root;
    if (m.host != root && !(m.host.starts_with(root) && m.host[root.size()] == '/'))
        fail(path, "mapped outside its drive's folder");
    if (m.exists && !host::dos::within_drive(root, m.host))
        fail(path, "mapped onto an entry that resolves outside its drive");
}

void create(const std::string& path) {
    int16_t handle = sys_create(path.c_str());
    if (sys_error)
        return;
    sys_write(handle, static_cast<uint16_t>(path.size()), path.data());
    sys_close(handle);
}

void open_read(const std::string& path, int16_t mode) {
    int16_t handle = sys_open(path.c_str(), mode);
    if (sys_error)
        return;
    char buffer[16];
    sys_read(handle, sizeof buffer, buffer);
    sys_close(handle);
}

void get_dir(const std::string& path) {
    host::dos::dos_change_dir(path);
    int16_t drive = (path.size() >= 2 && path[1] == ':') ? int16_t((path[0] & 0x1F)) : 0;
    for (int16_t d : {int16_t(0), drive}) {
        // Exactly the 64 bytes DOS promises, on the heap so that a longer write is seen.
        auto buffer = std::make_unique<char[]>(kDirBuffer);
        if (sys_get_dir(d, buffer.get()) == 1 && strnlen(buffer.get(), kDirBuffer) == kDirBuffer)
            fail(path, "sys_get_dir gave no NUL within 64 bytes");
    }
}

void run(std::string_view line) {
    if (line.empty())
        return;
    char op = line[0];
    line.remove_prefix(1);
    if (!line.empty() && line[0] == ' ')
        line.remove_prefix(1);
    std::string path(line.substr(0, line.find('\t')));
    check_mapping(path);
    switch (op) {
    case 'c':
        create(path);
        break;
    case 'o':
        open_read(path, static_cast<int16_t>(path.size() % 4));
        break;
    case 'd':
        sys_delete(path.c_str());
        break;
    case 'g':
        get_dir(path);
        break;
    case 'r': {
        size_t tab = line.find('\t');
        std::string to(tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1));
        check_mapping(to);
        sys_rename(path.c_str(), to.c_str());
        break;
    }
    default:
        break;
    }
    if (host::dos::dos_open_handles() != 0)
        fail(path, "a handle stayed open");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::drive_reset();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty()) {
        size_t end = input.find('\n');
        run(input.substr(0, end));
        if (end == std::string_view::npos)
            break;
        input.remove_prefix(end + 1);
    }
    fuzz::drive_check_confined();
    return 0;
}
