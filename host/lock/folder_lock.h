// Locks on host folders, so that the program and the commands never write the same files at
// once. A folder's lock is an flock on the file orva.lock in it, which also says who holds it
// ("4711 orva in a window"). The kernel drops the lock with the process, so a program that
// was killed blocks nothing; the file itself stays for the next holder. The program also
// holds orva.run in the same folders for its whole run, so that only one runs on them.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace host::lock {

inline constexpr const char* kLockFileName = "orva.lock";
inline constexpr const char* kProgramLockFileName = "orva.run";
// How long a command waits for a folder that another process holds.
inline constexpr std::chrono::milliseconds kLockWait{3000};

// The locks one process holds on some folders, released when it goes.
class FolderLock {
  public:
    FolderLock() = default;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();
    void release();

    // Lets the folders go for a while, keeping their lock files open to take them again.
    void give_back();
    // Takes the folders given back again, waiting as long as another process holds one; true
    // when another process has held one of them meanwhile (its lock file no longer names this
    // one; a lock file this process cannot write counts as held by another).
    bool take_back();
    bool given_back() const { return given_back_; }

  private:
    friend struct LockTaker;
    std::vector<int> fds_;
    std::string line_;     // what this process wrote into the lock files
    bool all_said_ = true; // every lock file holds line_
    bool given_back_ = false;
};

struct LockResult {
    FolderLock lock;
    std::string error; // "" when every folder is held; else who holds which one
};

// Locks every folder given (duplicates and folders that cannot hold a lock file, such as a
// read-only one, are left out), waiting up to wait for each that another process holds.
// holder says what this process is ("orva sync"); "" says nothing and writes nothing (others
// waiting then name no holder). On failure nothing is held and error reads
// "FOLDER is in use by orva in a window (pid 4711)".
// file is the lock file's name (kProgramLockFileName for the program's own).
LockResult folder_lock(const std::vector<std::filesystem::path>& folders, std::string_view holder,
                       std::chrono::milliseconds wait = kLockWait,
                       std::string_view file = kLockFileName);

// The process that a held lock file in folder names, or 0 when it names none that lives.
int lock_holder_pid(const std::filesystem::path& folder, std::string_view file);

// dir and every folder above it that holds a lock file, nearest first: the folders a program
// may hold that serve a file in dir.
std::vector<std::filesystem::path> lock_folders_above(const std::filesystem::path& dir);

} // namespace host::lock
