// Setting up the DOS services: which host folder each drive letter is, the current drive and
// the clock's start. The program calls dos_configure once at start-up; until then no drive is
// mapped. The current drive always exists afterwards, with \PLANOX\CARDFILE and
// \PLANOX\TIMFILE in it, as installing the accessory leaves them.
#pragma once

#include "host/dos/dos_clock.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host::dos {

struct DosConfig {
    // The folder holding one folder per drive letter (DIR/C is drive C:); empty for
    // $XDG_DATA_HOME/orva, or ~/.local/share/orva when XDG_DATA_HOME is not set.
    std::string data_dir;
    std::vector<std::pair<char, std::string>> drives; // letter, folder: overrides data_dir's
    std::optional<char> current_drive;                // C when not given
    std::optional<DosClock> clock;                    // the host's local time when not given
    // False for a command that only reads: a missing folder is then an error, and the
    // accessory's folders are left as they are.
    bool make_folders = true;
};

// Resets the DOS services and sets them up; folders that are missing are made (unless
// config.make_folders is false). "" when done,
// else what is wrong, as one line (a bad drive letter, a folder that cannot be made, a clock
// DOS cannot hold); the services are left reset then.
std::string dos_configure(const DosConfig& config);

// The data folder when none is given: $XDG_DATA_HOME/orva, or ~/.local/share/orva when
// XDG_DATA_HOME is not set; nullopt when neither it nor HOME is set.
std::optional<std::filesystem::path> default_data_dir();

// Closes every file and forgets drives, clock offset, errors and faults.
void dos_reset();

} // namespace host::dos
