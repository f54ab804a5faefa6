// Host files read and written with single system calls, and the DOS services served on a folder.
#include "tests/kit/drive.h"

#include "host/core/clock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace kit {

namespace fs = std::filesystem;

std::optional<std::string> host_file(const fs::path& file) {
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, size_t(n));
    close(fd);
    return bytes;
}

std::string host_read(const fs::path& file) {
    return host_file(file).value_or("");
}

bool host_write(const fs::path& file, std::string_view bytes) {
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 && errno == ENOENT) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    bool written = fd >= 0;
    for (size_t at = 0; written && at < bytes.size();) {
        ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
        written = n > 0;
        at += written ? size_t(n) : 0;
    }
    return fd >= 0 && close(fd) == 0 && written;
}

std::string drive_configure(const fs::path& data_dir, host::dos::DosConfig config) {
    if (config.data_dir.empty())
        config.data_dir = data_dir.string();
    return host::dos::dos_configure(config);
}

std::string drive_start(const fs::path& data_dir, host::dos::DosConfig config) {
    host::clock::use_virtual(true);
    return drive_configure(data_dir, std::move(config));
}

host::dos::DosConfig clock_at(const host::dos::DosClock& start) {
    host::dos::DosConfig config;
    config.clock = start;
    return config;
}

TempDrive::~TempDrive() {
    host::dos::dos_reset();
    host::clock::use_virtual(false);
}

namespace {

fs::path in_folder(fs::path folder, std::string_view name) {
    return name.empty() ? folder : folder / name;
}

} // namespace

fs::path TempDrive::cardfile(std::string_view name) const {
    return in_folder(drive() / "PLANOX" / "CARDFILE", name);
}

fs::path TempDrive::timfile(std::string_view name) const {
    return in_folder(drive() / "PLANOX" / "TIMFILE", name);
}

} // namespace kit
