// A vdir: a folder with one item per file (.vcf for contacts, .ics for calendars), as
// vdirsyncer and the clients that read its folders keep them. Files are written whole through
// a temporary file and a rename, so a reader never meets half an item.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace exchange {

struct SyncFile {
    std::string name; // the file's name in the folder
    std::string bytes;
    std::string unread;     // why its bytes were not read (then empty), "" when they were
    std::string stamp = {}; // size, modification time and inode as the run found the file
    bool skipped = false;   // its stamp was the one the run was told: taken as unchanged, not read
};

// The largest item file that is read: no single contact or appointment comes near it.
constexpr size_t kSyncItemMost = 10 * 1024 * 1024;

// Every file of the folder whose name ends in ext (".vcf"), sorted by name; hidden files are
// left out, and so are names that are no UTF-8. Only regular files of the folder itself are
// read, and a link only to one of them: a link out of the folder, a FIFO, a device, a file
// larger than kSyncItemMost or one that cannot be read comes with the reason in unread and
// without its bytes. A regular file whose stamp is the one known gives for its name is
// skipped and not read. "" or what went wrong (the folder missing or unreadable).
std::string sync_files_read(const std::filesystem::path& dir, std::string_view ext,
                            std::vector<SyncFile>* files,
                            const std::unordered_map<std::string, std::string>& known = {});

// Reads the file of the folder that file names (a skipped one, when it is needed), as
// sync_files_read reads it.
void sync_file_read(const std::filesystem::path& dir, SyncFile* file);

// Writes bytes to the file through a temporary file beside it that is renamed over it; the
// file and the folder reach the disk before it returns. "" or what went wrong.
std::string sync_file_write(const std::filesystem::path& file, std::string_view bytes);

// A file name for an item of that uid: the uid when it is a safe name, else a hash of it.
std::string sync_file_name(std::string_view uid, std::string_view ext);

// Whether the file holds just what a sync read of it: seen, its bytes then, or nullptr when
// it was not there.
bool sync_file_unchanged(const std::filesystem::path& file, const std::string* seen);

// The changes of a sync run to a vdir, made together at its end: every new file is written
// to its temporary file, and all of them reach the disk with one flush; then, in the order
// given, each is put in place or each removal made, only while the file is still as the run
// read it (seen, as for sync_file_unchanged); the folder reaches the disk before the first
// file that was there is replaced or removed, and at the end.
class VdirChanges {
  public:
    void write(const std::string& name, std::string bytes, const std::string* seen);
    void remove(const std::string& name, const std::string* seen);

    // Makes the changes in dir. *changed_meanwhile receives the files someone else changed in
    // the meantime, which are left as they are. "" or what went wrong (the changes before it
    // are made, those after it are not).
    std::string apply(const std::filesystem::path& dir, std::set<std::string>* changed_meanwhile);

    // Whether apply changed the file; *stamp then receives the stamp of the file it put in
    // place when that holds bytes of that hash, else "".
    bool changed(const std::string& name, const std::string& hash, std::string* stamp) const;

  private:
    void collapse();

    struct Change {
        std::string name;
        std::optional<std::string> bytes; // none: a removal
        const std::string* seen;
    };
    std::vector<Change> changes_;
    std::map<std::string, std::pair<std::string, std::string>> placed_; // hash and stamp
};

} // namespace exchange
