// Files of a vdir. The temporary file of a write starts with a dot and ends in .tmp, and a file
// being removed is first moved aside to a name with a dot and .gone, so that neither
// vdirsyncer nor a client takes either for an item, should an interrupted sync leave it behind.
#include "exchange/sync/sync_files.h"

#include "exchange/base/files.h"
#include "exchange/base/text_encoding.h"
#include "exchange/sync/sync_plan.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace exchange {
namespace {

namespace fs = std::filesystem;

std::string system_error() {
    return std::strerror(errno);
}

// vdirsyncer names its files by UIDs or hashes; a name that is no UTF-8 (an overlong form or a
// surrogate too, which the state would write as stand-ins) cannot be kept in the state and is
// no item of it.
bool is_utf8(std::string_view s) {
    size_t bad = 0;
    return text_is_utf8(s, &bad);
}

// The name of the file of the folder that a link of it leads to, when it leads to one.
std::optional<std::string> link_within(const fs::path& dir, const fs::path& real_dir,
                                       const std::string& name) {
    std::error_code ec;
    fs::path target = fs::canonical(dir / name, ec);
    if (ec || target.parent_path() != real_dir)
        return std::nullopt;
    return target.filename().string();
}

std::string read_open(int fd, size_t size, std::string* bytes) {
    bytes->resize(size);
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(fd, bytes->data() + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return "it cannot be read: " + system_error();
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    bytes->resize(done);
    return "";
}

// The size, the modification time in nanoseconds and the inode: a file rewritten or replaced
// has another (but for a rewrite to the same size within the same nanosecond).
std::string stamp_of(const struct stat& st) {
    return std::to_string(st.st_size) + " " +
           std::to_string(static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                          st.st_mtim.tv_nsec) +
           " " + std::to_string(st.st_ino);
}

// The bytes and stamp of the file name of the folder dir_fd is open on, or why they are not
// read; a regular file whose stamp is known (non-empty) is only marked skipped. The file is
// opened without following a link and without waiting (a FIFO would), and its type and size
// are checked again on what was opened, which may have been replaced meanwhile.
std::string read_item(int dir_fd, const fs::path& dir, const fs::path& real_dir,
                      const std::string& known, SyncFile* file) {
    struct stat entry;
    const std::string& name = file->name;
    if (::fstatat(dir_fd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return "it cannot be read: " + system_error();
    if (S_ISREG(entry.st_mode) && !known.empty() && stamp_of(entry) == known) {
        file->stamp = known;
        file->skipped = true;
        return "";
    }
    std::string opened = name;
    if (S_ISLNK(entry.st_mode)) {
        std::optional<std::string> target = link_within(dir, real_dir, name);
        if (!target)
            return "it is a link that leads to no file of the folder";
        opened = *target;
        if (::fstatat(dir_fd, opened.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
            return "it cannot be read: " + system_error();
    }
    // A device is not even opened: opening some of them changes them.
    if (!S_ISREG(entry.st_mode))
        return "it is no regular file";
    int fd =
        ::openat(dir_fd, opened.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return "it cannot be read: " + system_error();
    struct stat st;
    std::string why;
    if (::fstat(fd, &st) != 0)
        why = "it cannot be read: " + system_error();
    else if (!S_ISREG(st.st_mode))
        why = "it is no regular file";
    else if (static_cast<uint64_t>(st.st_size) > kSyncItemMost)
        why = "it is larger than " + std::to_string(kSyncItemMost / (1024 * 1024)) +
              " MB, more than any item";
    else
        why = read_open(fd, static_cast<size_t>(st.st_size), &file->bytes);
    // A link's stamp is not its file's: it is read at every run.
    if (why.empty() && opened == name)
        file->stamp = stamp_of(st);
    ::close(fd);
    return why;
}

// Writes bytes to the temporary file of file, through to the disk when flush; "" or what went
// wrong (the temporary file is then gone).
std::string write_temp(const fs::path& file, std::string_view bytes, fs::path* temp,
                       bool flush = true, std::string* stamp = nullptr) {
    *temp = file.parent_path() / ("." + file.filename().string() + ".tmp");
    // Made afresh: what a killed run, or anyone, left under its name (a link out of the folder
    // too) is never written through.
    ::unlink(temp->c_str());
    int fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return "cannot write " + file.string() + ": " + system_error();
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    bool written = done == bytes.size() && (!flush || ::fsync(fd) == 0);
    std::string why = system_error();
    struct stat st;
    if (written && stamp)
        *stamp = ::fstat(fd, &st) == 0 ? stamp_of(st) : "";
    if (::close(fd) != 0 && written) {
        why = system_error();
        written = false;
    }
    if (written)
        return "";
    ::unlink(temp->c_str());
    return "cannot write " + file.string() + ": " + why;
}

// Puts temp in the place of file only while file is as seen (nullptr: while there is none):
// the two change places in one step and the old one is compared then, and put back when it
// had been changed; so a change by someone else before that step is never written over.
// false when file was changed; "" in *error or what went wrong. Where the file system cannot
// exchange two files, file is compared just before temp is renamed over it.
bool put_in_place(const fs::path& temp, const fs::path& file, const std::string* seen,
                  std::string* error) {
    unsigned how = seen ? RENAME_EXCHANGE : RENAME_NOREPLACE;
    bool changed = false;
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, file.c_str(), how) == 0) {
        if (!seen)
            return true; // the temporary file is the file now
        changed = !sync_file_unchanged(temp, seen);
        if (changed)
            ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, file.c_str(), RENAME_EXCHANGE);
    } else if (errno == EEXIST) {
        changed = true;
    } else if (errno == EINVAL || errno == ENOSYS) {
        changed = !sync_file_unchanged(file, seen);
        if (!changed && ::rename(temp.c_str(), file.c_str()) != 0)
            *error = "cannot write " + file.string() + ": " + system_error();
    } else {
        *error = "cannot write " + file.string() + ": " + system_error();
    }
    ::unlink(temp.c_str());
    return !changed;
}

// Moved aside first and compared there, so that a change by someone else before the move is
// put back instead of being removed. false when it was changed.
bool remove_if_unchanged(const fs::path& file, const std::string* seen, std::string* error) {
    fs::path aside = file.parent_path() / ("." + file.filename().string() + ".gone");
    if (::rename(file.c_str(), aside.c_str()) != 0) {
        if (errno != ENOENT)
            *error = "cannot remove " + file.string() + ": " + system_error();
        return true;
    }
    bool unchanged = sync_file_unchanged(aside, seen);
    if (unchanged)
        ::unlink(aside.c_str());
    else
        ::renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE);
    return unchanged;
}

} // namespace

std::string sync_files_read(const fs::path& dir, std::string_view ext, std::vector<SyncFile>* files,
                            const std::unordered_map<std::string, std::string>& known) {
    std::error_code ec;
    fs::path real_dir = fs::canonical(dir, ec);
    fs::directory_iterator it(dir, ec);
    if (ec)
        return "cannot read the folder " + dir.string() + ": " + ec.message();
    int dir_fd = ::open(real_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0)
        return "cannot read the folder " + dir.string() + ": " + system_error();
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        // A folder is no item; anything else named as one is, read or not.
        if (name.starts_with(".") || !name.ends_with(ext) || !is_utf8(name) || it->is_directory(ec))
            continue;
        SyncFile file{name, "", ""};
        auto stamp = known.find(name);
        file.unread =
            read_item(dir_fd, dir, real_dir, stamp == known.end() ? "" : stamp->second, &file);
        if (!file.unread.empty()) {
            file.bytes.clear();
            file.stamp.clear();
        }
        files->push_back(std::move(file));
    }
    ::close(dir_fd);
    if (ec)
        return "cannot read the folder " + dir.string() + ": " + ec.message();
    std::sort(files->begin(), files->end(),
              [](const SyncFile& a, const SyncFile& b) { return a.name < b.name; });
    return "";
}

void sync_file_read(const fs::path& dir, SyncFile* file) {
    std::error_code ec;
    fs::path real_dir = fs::canonical(dir, ec);
    int dir_fd = ::open(real_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    file->bytes.clear();
    file->stamp.clear();
    file->skipped = false;
    file->unread = dir_fd < 0 ? "it cannot be read: " + system_error()
                              : read_item(dir_fd, dir, real_dir, "", file);
    if (dir_fd >= 0)
        ::close(dir_fd);
    if (!file->unread.empty()) {
        file->bytes.clear();
        file->stamp.clear();
    }
}

bool sync_file_unchanged(const fs::path& file, const std::string* seen) {
    std::string bytes;
    if (int error = file_read(file, &bytes))
        return seen == nullptr && error == ENOENT;
    return seen != nullptr && bytes == *seen;
}

std::string sync_file_write(const fs::path& file, std::string_view bytes) {
    fs::path temp;
    if (std::string error = write_temp(file, bytes, &temp); !error.empty())
        return error;
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        std::string why = system_error();
        ::unlink(temp.c_str());
        return "cannot write " + file.string() + ": " + why;
    }
    flush_to_disk(file.parent_path());
    return "";
}

std::string sync_file_name(std::string_view uid, std::string_view ext) {
    bool safe = !uid.empty() && uid.size() <= 200 && uid.front() != '.' &&
                std::all_of(uid.begin(), uid.end(), [](char c) {
                    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '@';
                });
    return (safe ? std::string(uid) : sync_hash(uid)) + std::string(ext);
}

void VdirChanges::write(const std::string& name, std::string bytes, const std::string* seen) {
    changes_.push_back({name, std::move(bytes), seen});
}

void VdirChanges::remove(const std::string& name, const std::string* seen) {
    changes_.push_back({name, std::nullopt, seen});
}

// A file changed twice in a run (a card's file removed and another card's written under the
// same name) is changed once, to what the last change leaves, from what the run saw, at the
// place of the last change.
void VdirChanges::collapse() {
    std::map<std::string, const std::string*> first_seen;
    std::map<std::string, size_t> last;
    for (size_t k = 0; k < changes_.size(); ++k) {
        first_seen.emplace(changes_[k].name, changes_[k].seen);
        last[changes_[k].name] = k;
    }
    std::vector<Change> once;
    for (size_t k = 0; k < changes_.size(); ++k)
        if (last[changes_[k].name] == k) {
            once.push_back(std::move(changes_[k]));
            once.back().seen = first_seen[once.back().name];
        }
    changes_ = std::move(once);
}

std::string VdirChanges::apply(const fs::path& dir, std::set<std::string>* changed_meanwhile) {
    if (changes_.empty())
        return "";
    collapse();
    std::vector<fs::path> temps(changes_.size());
    std::vector<std::string> stamps(changes_.size());
    for (size_t k = 0; k < changes_.size(); ++k) {
        std::string error;
        if (changes_[k].bytes && !(error = write_temp(dir / changes_[k].name, *changes_[k].bytes,
                                                      &temps[k], false, &stamps[k]))
                                      .empty()) {
            for (size_t j = 0; j < k; ++j)
                if (!temps[j].empty())
                    ::unlink(temps[j].c_str());
            return error;
        }
    }
    if (!flush_file_system(dir))
        return "cannot write to " + dir.string() + ": " + system_error();
    std::string error;
    bool placed = false; // a new file put in place since the folder last reached the disk
    for (size_t k = 0; k < changes_.size(); ++k) {
        const Change& c = changes_[k];
        if (!error.empty()) {
            if (!temps[k].empty())
                ::unlink(temps[k].c_str());
            continue;
        }
        if (c.seen && placed) {
            flush_to_disk(dir);
            placed = false;
        }
        bool unchanged = c.bytes ? put_in_place(temps[k], dir / c.name, c.seen, &error)
                                 : remove_if_unchanged(dir / c.name, c.seen, &error);
        if (!unchanged)
            changed_meanwhile->insert(c.name);
        // A rename keeps the temporary file's inode and time: its stamp is the placed file's.
        placed_[c.name] = {unchanged && error.empty() && c.bytes ? sync_hash(*c.bytes) : "",
                           stamps[k]};
        placed = placed || (c.bytes && !c.seen);
    }
    flush_to_disk(dir);
    return error;
}

bool VdirChanges::changed(const std::string& name, const std::string& hash,
                          std::string* stamp) const {
    auto it = placed_.find(name);
    if (it == placed_.end())
        return false;
    *stamp = !hash.empty() && it->second.first == hash ? it->second.second : "";
    return true;
}

} // namespace exchange
