// A temporary folder as the DOS services' drives, and host files read and written whole.
#pragma once

#include "host/dos/config.h"
#include "tests/kit/disk.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kit {

// A host file's bytes; nullopt when it cannot be opened (host_read: "" then).
std::optional<std::string> host_file(const std::filesystem::path& file);
std::string host_read(const std::filesystem::path& file);
// Writes a host file whole, making the folders on its way when they are missing; false when it
// cannot be written.
bool host_write(const std::filesystem::path& file, std::string_view bytes);

// Sets the DOS services up on data_dir (its folder C is drive C:) unless config names another
// data folder; the rest of config as given: drive C current, \PLANOX\CARDFILE and \PLANOX\TIMFILE
// made, the DOS clock from the host's local time unless config sets it. "" when done, else
// what the services refused.
std::string drive_configure(const std::filesystem::path& data_dir,
                            host::dos::DosConfig config = {});
// The same on the virtual host clock, started again at 0, so that times are repeatable.
std::string drive_start(const std::filesystem::path& data_dir, host::dos::DosConfig config = {});
// The configuration that differs from the default only in the DOS clock's start.
host::dos::DosConfig clock_at(const host::dos::DosClock& start);

// A fresh temporary folder for the DOS services' drives. start() serves it; when the value goes,
// the services are reset, the host clock is real again and the folder is removed.
class TempDrive {
  public:
    TempDrive() = default;
    ~TempDrive();
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    std::string start(host::dos::DosConfig config = {}) const {
        return drive_start(dir_.path(), std::move(config));
    }
    // Sets the services up again, the clock going on as it is.
    std::string configure(host::dos::DosConfig config = {}) const {
        return drive_configure(dir_.path(), std::move(config));
    }

    const std::filesystem::path& data_dir() const { return dir_.path(); }
    std::filesystem::path drive(char letter = 'C') const {
        return dir_.path() / std::string(1, letter);
    }
    // The host paths of drive C's card file and day file folders, or of a file in them.
    std::filesystem::path cardfile(std::string_view name = {}) const;
    std::filesystem::path timfile(std::string_view name = {}) const;

  private:
    TempDir dir_;
};

} // namespace kit
