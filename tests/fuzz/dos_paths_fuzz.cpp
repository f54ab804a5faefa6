// Fuzz target: DOS path names -> the DOS services (sys_create, sys_open, sys_delete,
// sys_rename) and the path mapping, over the temporary drives of temp_drive.h. The input is one
// request a line: an operation letter, an optional blank, then the path ("c C:\PLANOX\X.DTA");
// rename takes two paths split by a tab.
//   c create and write   o open, read and close   d delete   r rename
//   any other letter: map the path only
// Every mapped path must name a host entry inside its drive, no handle may stay open, and after
// the input nothing outside the drive folders may have changed.
#include "temp_drive.h"

#include "host/dos/config.h"
#include "host/dos/drives.h"
#include "host/dos/faults.h"
#include "host/dos/paths.h"
#include "support/dos/dos.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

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
