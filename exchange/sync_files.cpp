// Files of a vdir. The temporary file of a write starts with a dot and ends in .tmp, so that
// neither vdirsyncer nor a client takes it for an item, should an interrupted sync leave it behind.
#include "exchange/sync_files.h"

#include "exchange/flush.h"

#include "exchange/sync_plan.h"
#include "exchange/text_encoding.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace exchange {
namespace {

namespace fs = std::filesystem;

// Reads the items of a vdir and changes it one file at a time. A sync's changes enter through
// sync_vdir_write and sync_vdir_remove, which pass them over in a dry run or after an earlier
// failure, hand the rest to sync_file_write or sync_file_remove, and count them with sync_wrote.
// Failures travel as texts, the empty string meaning success; system_error builds their ending
// from errno, so it has to be called before another system call can overwrite that.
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

} // namespace

std::string sync_files_read(const fs::path& dir, std::string_view ext,
                            std::vector<SyncFile>* files) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec)
        return "cannot read the folder " + dir.string() + ": " + ec.message();
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.starts_with(".") || !name.ends_with(ext) || !is_utf8(name) ||
            !it->is_regular_file(ec))
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // An empty file sets the fail bit of bytes and not of in, so it passes with no bytes,
        // while one that could not be opened is reported.
        if (!in)
            return "cannot read " + it->path().string();
        files->push_back({name, bytes.str()});
    }
    // An error while stepping turns the iterator into the end one, so a listing broken off halfway
    // is told from a complete one here.
    if (ec)
        return "cannot read the folder " + dir.string() + ": " + ec.message();
    std::sort(files->begin(), files->end(),
              [](const SyncFile& a, const SyncFile& b) { return a.name < b.name; });
    return "";
}

std::string sync_file_write(const fs::path& file, std::string_view bytes) {
    fs::path temp = file.parent_path() / ("." + file.filename().string() + ".tmp");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
    bool written = done == bytes.size() && ::fsync(fd) == 0;
    std::string why = system_error();
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), file.c_str()) != 0) {
        why = written ? system_error() : why;
        ::unlink(temp.c_str());
        return "cannot write " + file.string() + ": " + why;
    }
    flush_to_disk(file.parent_path());
    return "";
}

std::string sync_file_remove(const fs::path& dir, const std::string& name) {
    if (::unlink((dir / name).c_str()) != 0 && errno != ENOENT)
        return "cannot remove " + (dir / name).string() + ": " + system_error();
    flush_to_disk(dir);
    return "";
}

std::string sync_file_name(std::string_view uid, std::string_view ext) {
    // A leading dot would hide the file from sync_files_read, and the next run would take the item
    // for deleted. A slash is not among the allowed characters, so a uid of a/b is named by its
    // hash.
    bool safe = !uid.empty() && uid.size() <= 200 && uid.front() != '.' &&
                std::all_of(uid.begin(), uid.end(), [](char c) {
                    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '@';
                });
    return (safe ? std::string(uid) : sync_hash(uid)) + std::string(ext);
}

void sync_vdir_write(const fs::path& dir, const std::string& name, std::string_view bytes,
                     bool dry_run, std::string* error) {
    if (dry_run || !error->empty())
        return;
    *error = sync_file_write(dir / name, bytes);
}

void sync_vdir_remove(const fs::path& dir, const std::string& name, bool dry_run,
                      std::string* error) {
    if (dry_run || !error->empty())
        return;
    *error = sync_file_remove(dir, name);
}

} // namespace exchange
