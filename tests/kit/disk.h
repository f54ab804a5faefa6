// The files of a drive folder as one value, so that a fault-injection run can lay a state down,
// take one up and compare two. Paths are relative to the drive's root, '/'-separated, in upper case
// as the DOS services name the files they create.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace kit {

using Files = std::map<std::string, std::string>; // relative path -> bytes

Files disk_read(const std::filesystem::path& root);
// Empties root and writes files into it, making the folders on their way.
void disk_write(const std::filesystem::path& root, const Files& files);
// "C:\PLANOX\CARDFILE\X.DTA" -> "PLANOX/CARDFILE/X.DTA".
std::string disk_relative(std::string_view dos_path);

// A fresh temporary folder, removed with everything in it when the value goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace kit
