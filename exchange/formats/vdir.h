// A folder of vCards, one file NAME.vcf for each, as address-book programs and their sync
// tools read them. Writing it again touches only the files whose text changed, and removes
// the files this program wrote earlier whose cards are gone; files of other programs stay.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace exchange {

struct VdirFile {
    std::string name; // the file's name without ".vcf": the card's UID
    std::string text;
};

struct VdirResult {
    std::string error; // empty when done
    size_t written = 0, removed = 0, unchanged = 0;
};

// Makes folder when missing (not its parents). Each changed file is written to a temporary
// file in the folder, all of them are flushed to the disk at once, and each then takes its
// name, so every file is whole at every moment.
VdirResult vdir_write(const std::filesystem::path& folder, const std::vector<VdirFile>& files);

} // namespace exchange
