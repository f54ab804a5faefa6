// Whole files: read in one piece, and what was written brought to the disk before a rename
// or a removal relies on it.
#pragma once

#include <filesystem>
#include <string>

namespace exchange {

// Reads the whole file into *bytes: 0, or the errno of what failed (ENOENT: there is none,
// EISDIR: it is a folder).
int file_read(const std::filesystem::path& path, std::string* bytes);

// fsync of a file, or of a folder (its entries: what was renamed into it or removed from it);
// false when it cannot be opened or flushed, errno then says why.
bool flush_to_disk(const std::filesystem::path& path);

// syncfs of the file system folder is on: one flush for many files written; false as above.
bool flush_file_system(const std::filesystem::path& folder);

} // namespace exchange
