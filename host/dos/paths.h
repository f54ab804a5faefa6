// The one mapping of a DOS path ("C:\PLANOX\CARDFILE\STANDARD.DTA", "C:X.DTA", "\PLANOX",
// "STANDARD.DTA") to the host path inside its drive's folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host::dos {

struct MappedPath {
    int16_t error = 0;              // 0, or the DOS code: 3 path not found, 15 invalid drive
    char drive = 0;                 // upper case
    std::vector<std::string> parts; // the DOS components below the drive's root, upper case
    std::string host;               // the named entry on the host, which need not exist
    bool exists = false;
    bool is_dir = false;
};

// Resolves "." and ".." within the drive and looks up each component case-insensitively.
// Error 3 for a component that is no DOS name, a folder on the way that is missing, and any
// path that would leave the drive's folder, by ".." or by a symbolic link; 15 for an unmapped
// drive. A missing last component is no error: host then names it in upper case.
MappedPath map_dos_path(std::string_view dos_path);

// Whether a host path, its symbolic links followed, lies inside the drive's folder root.
bool within_drive(const std::string& root, const std::string& host);

// "C:\PLANOX\CARDFILE" for the drive and parts of a mapped path ("C:\" at the root).
std::string dos_path_text(const MappedPath& path);

} // namespace host::dos
