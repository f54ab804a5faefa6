// Card file sets as host files. The names of the four files are made by the accessory's own
// card_set_extension, so a set is named here exactly as the accessory names it; the host's DOS
// name rules decide whether a name can be a set's at all.
#include "exchange/set/set_files.h"

#include "exchange/base/files.h"

#include "cardfile/storage.h"
#include "host/dos/config.h"
#include "host/dos/drives.h"
#include "host/dos/handles.h"
#include "host/dos/names.h"
#include "support/objtext/objtext.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace exchange {
namespace {

namespace fs = std::filesystem;

// The DOS name of one kind of file of the set whose file is name.
std::string kind_name(const std::string& name, int16_t kind) {
    std::string path = std::string(1, kSetDrive) + ":\\" + name;
    if (path.size() >= CARD_PATH_SIZE - 4)
        return "";
    str_copy(card_path, path.c_str());
    card_set_extension(kind);
    return std::string(card_path + 3);
}

std::string tilde_name(const std::string& host_name) {
    return host_name.substr(0, host_name.size() - 1) + "~";
}

std::string host_name_in_set(const CardSet& set, int kind) {
    return set.present[kind].empty() ? set.dos_names[kind] : set.present[kind];
}

std::string rename_file(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return ec ? "cannot move " + from.filename().string() + " to " + to.string() + ": " +
                    ec.message()
              : "";
}

constexpr std::string_view kWorkPrefix = ".orva-";
constexpr size_t kWorkSuffix = 6; // what mkdtemp puts for XXXXXX
constexpr int kMakeAttempts = 5;
constexpr const char* kKeptFolder = "KEPT"; // in a work folder: the originals being kept
constexpr int kKeptFolders = 9999;

constexpr const char* kRunFile = ".run"; // in a work folder: the run that made it

bool is_work_folder_name(const std::string& name) {
    return name.size() == kWorkPrefix.size() + kWorkSuffix && name.starts_with(kWorkPrefix);
}

std::string run_of(const fs::path& work) {
    std::string run;
    if (FILE* f = std::fopen((work / kRunFile).c_str(), "r")) {
        char text[64] = {};
        run = std::string(text, std::fread(text, 1, sizeof text - 1, f));
        std::fclose(f);
    }
    // A run killed before it could say who it was had not begun to work in its folder.
    return run.empty() ? "a run" : run;
}

// Each work folder in parent that no live run holds: before removes what it must keep from
// it first. "" or, when one is held and busy is given, busy's message.
std::string clear_work_in(const fs::path& parent,
                          const std::function<void(const fs::path&)>& before,
                          const std::string& busy, std::vector<std::string>* notes) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(parent, ec)) {
        std::string name = e.path().filename().string();
        if (!is_work_folder_name(name) || !e.is_directory(ec) || e.is_symlink(ec))
            continue;
        int fd = ::open(e.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            if (busy.empty())
                continue;
            return busy + " (in " + name + "); try again when it has ended";
        }
        before(e.path());
        std::string left_by = ", left by " + run_of(e.path()) + " that was stopped";
        fs::remove_all(e.path(), ec);
        ::close(fd);
        notes->push_back(ec ? "cannot remove " + e.path().string() + left_by + ": " + ec.message()
                            : "removed " + e.path().string() + left_by);
    }
    return "";
}

// A repair killed while it moved the kept originals beside the set, one rename each, left the
// rest in its work folder: they are moved after the others while their names are free. When
// none of the set's kept names is beside it, the repair had not begun to move them and had
// not touched the set: its copies go with the work folder.
void finish_keeping(const CardSet& set, const fs::path& staging, std::vector<std::string>* notes) {
    std::error_code ec;
    bool begun = false, free = true;
    std::vector<std::string> rest;
    for (int kind = 0; kind < kSetFiles; ++kind) {
        std::string name = tilde_name(host_name_in_set(set, kind));
        bool left = fs::exists(staging / name, ec);
        bool beside = fs::exists(set.folder / name, ec);
        if (left) {
            rest.push_back(name);
            free = free && !beside;
        } else {
            begun = begun || beside;
        }
    }
    if (!begun || !free)
        return;
    for (const std::string& name : rest)
        if (rename_file(staging / name, set.folder / name).empty())
            notes->push_back("put " + name + " beside the originals that a stopped repair kept");
    flush_to_disk(set.folder);
}

} // namespace

std::string card_set_locate(const std::string& argument, CardSet* set) {
    fs::path given(argument);
    std::string name = given.filename().string();
    if (name.empty() || name == "." || name == "..")
        return "'" + argument + "' names no card file set: give a file or base name";
    std::error_code ec;
    fs::path folder =
        fs::absolute(given.parent_path().empty() ? fs::path(".") : given.parent_path(), ec);
    if (ec || !fs::is_directory(folder, ec))
        return "the folder of '" + argument + "' does not exist";
    set->folder = fs::canonical(folder, ec);
    if (ec)
        return "cannot use the folder of '" + argument + "': " + ec.message();
    for (int kind = 0; kind < kSetFiles; ++kind) {
        std::string dos = kind_name(name, static_cast<int16_t>(kind));
        std::optional<std::string> checked = dos.empty() ? std::nullopt : host::dos::dos_name(dos);
        if (!checked)
            return "'" + name +
                   "' cannot name a card file set: the accessory needs a DOS name "
                   "of up to 8 characters before the extension";
        set->dos_names[kind] = *checked;
    }
    card_set_refresh(set);
    return "";
}

void card_set_refresh(CardSet* set) {
    for (int kind = 0; kind < kSetFiles; ++kind) {
        std::optional<std::string> host =
            host::dos::find_host_entry(set->folder.string(), set->dos_names[kind]);
        std::error_code ec;
        set->present[kind] =
            host && fs::is_regular_file(set->folder / *host, ec) ? *host : std::string();
    }
}

bool card_set_exists(const CardSet& set) {
    return !set.present[CARD_EXT_DTA].empty();
}

// The lock is taken on the folder itself once it is made. A cleanup of another run may come
// between the two and remove the folder: then a fresh one is made.
TempFolder::TempFolder(const fs::path& parent, std::string_view run) {
    for (int attempt = 0; attempt < kMakeAttempts && path.empty(); ++attempt) {
        std::string pattern = (parent / (std::string(kWorkPrefix) + "XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            error = std::strerror(errno);
            return;
        }
        int fd = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat held, there;
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
            ::stat(pattern.c_str(), &there) == 0 && held.st_ino == there.st_ino &&
            held.st_dev == there.st_dev) {
            path = pattern;
            lock_fd_ = fd;
            if (FILE* f = std::fopen((path / kRunFile).c_str(), "w")) {
                std::fwrite(run.data(), 1, run.size(), f);
                std::fclose(f);
            }
        } else {
            error = "another run took it over";
            if (fd >= 0)
                ::close(fd);
        }
    }
}

TempFolder::~TempFolder() {
    if (path.empty())
        return;
    std::error_code ec;
    fs::remove_all(path, ec);
    ::close(lock_fd_);
}

std::string card_set_writable(const CardSet& set) {
    std::error_code ec;
    auto read_only = [&](const fs::path& path) {
        return (fs::status(path, ec).permissions() & fs::perms::owner_write) == fs::perms::none;
    };
    if (read_only(set.folder))
        return "the folder " + set.folder.string() + " is read-only";
    for (int kind = 0; kind < kSetFiles; ++kind)
        if (!set.present[kind].empty() && read_only(set.folder / set.present[kind]))
            return set.present[kind] + " is read-only";
    return "";
}

std::string temp_folder_parent(fs::path* parent) {
    std::error_code ec;
    *parent = fs::temp_directory_path(ec);
    if (ec) {
        const char* named = std::getenv("TMPDIR");
        return std::string("the temporary folder ") + (named ? named : "") +
               " (TMPDIR) is not there: " + ec.message() +
               "; name a folder that exists in TMPDIR, or leave it unset";
    }
    return "";
}

void work_folders_clear(const fs::path& parent, std::vector<std::string>* notes) {
    clear_work_in(
        parent, [](const fs::path&) {}, "", notes);
}

void temp_work_clear() {
    fs::path temp;
    std::vector<std::string> notes;
    if (temp_folder_parent(&temp).empty())
        work_folders_clear(temp, &notes);
}

std::string card_set_clear_work(const CardSet& set, std::vector<std::string>* notes) {
    return clear_work_in(
        set.folder, [&](const fs::path& work) { finish_keeping(set, work / kKeptFolder, notes); },
        "another import, repair or sync is at work in " + set.folder.string(), notes);
}

// Byte by byte through the file handles, so that a failure is the write's own: the library's
// copy reports a full disk as an input/output error.
std::string host_file_copy(const fs::path& from, const fs::path& to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (in < 0 || ::fstat(in, &st) != 0) {
        std::string why = std::strerror(errno);
        if (in >= 0)
            ::close(in);
        return why;
    }
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    std::string why = out < 0 ? std::strerror(errno) : "";
    char buffer[1 << 16];
    while (why.empty()) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            why = n < 0 ? std::strerror(errno) : "";
            break;
        }
        for (ssize_t done = 0; why.empty() && done < n;) {
            ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno != EINTR)
                why = std::strerror(errno);
            done += w > 0 ? w : 0;
        }
    }
    ::close(in);
    if (out >= 0 && ::close(out) != 0 && why.empty())
        why = std::strerror(errno);
    if (!why.empty() && out >= 0)
        ::unlink(to.c_str());
    return why;
}

std::string card_set_copy(const CardSet& set, const fs::path& folder) {
    for (int kind = 0; kind < kSetFiles; ++kind) {
        if (set.present[kind].empty())
            continue;
        if (std::string why =
                host_file_copy(set.folder / set.present[kind], folder / set.dos_names[kind]);
            !why.empty())
            return "cannot copy " + set.present[kind] + ": " + why;
        // The copy is ours to work on, also when the set's files are read-only.
        std::error_code ec;
        fs::permissions(folder / set.dos_names[kind],
                        fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
        if (ec)
            return "cannot copy " + set.present[kind] + ": " + ec.message();
    }
    return "";
}

// Drives and handles only: a fault a test arms for the DOS calls to come stays armed.
void card_set_map_drive(const fs::path& folder) {
    host::dos::handles_reset();
    host::dos::drives_reset();
    host::dos::drive_map(kSetDrive, fs::canonical(folder).string());
    // The folder is a copy: what is kept of it is flushed before it replaces the set.
    host::dos::drive_find(kSetDrive)->sync_at_close = false;
    host::dos::drive_set_current(kSetDrive);
}

std::string card_set_dos_path(const CardSet& set) {
    return std::string(1, kSetDrive) + ":\\" + set.dos_names[CARD_EXT_DTA];
}

std::string card_set_keep_originals(const CardSet& set, const fs::path& work,
                                    std::vector<std::string>* kept) {
    fs::path staging = work / kKeptFolder;
    std::error_code ec;
    fs::create_directory(staging, ec);
    if (ec)
        return "cannot make a folder to keep the originals in: " + ec.message();
    std::vector<std::string> names;
    for (int kind = 0; kind < kSetFiles; ++kind) {
        if (set.present[kind].empty())
            continue;
        std::string name = tilde_name(set.present[kind]);
        std::string why = host_file_copy(set.folder / set.present[kind], staging / name);
        if (why.empty() && !flush_to_disk(staging / name))
            why = std::strerror(errno);
        if (!why.empty())
            return "cannot keep the original " + set.present[kind] + ": " + why;
        names.push_back(name);
    }
    flush_to_disk(staging);
    bool beside = std::none_of(names.begin(), names.end(), [&](const std::string& name) {
        return fs::exists(set.folder / name, ec) || ec;
    });
    if (beside) {
        for (const std::string& name : names) {
            if (std::string error = rename_file(staging / name, set.folder / name); !error.empty())
                return error;
            kept->push_back(name);
        }
        flush_to_disk(set.folder);
        return "";
    }
    std::string base = fs::path(host_name_in_set(set, CARD_EXT_DTA)).stem().string();
    for (int n = 1; n <= kKeptFolders; ++n) {
        std::string folder = base + ".~" + std::to_string(n);
        if (fs::exists(set.folder / folder, ec) || ec)
            continue;
        if (std::string error = rename_file(staging, set.folder / folder); !error.empty())
            return error;
        flush_to_disk(set.folder);
        for (const std::string& name : names)
            kept->push_back(folder + "/" + name);
        return "";
    }
    return "no free name to keep the originals under: " + base + ".~1 to .~" +
           std::to_string(kKeptFolders) + " are all taken";
}

std::string card_set_replace(CardSet* set, const fs::path& work) {
    std::error_code ec;
    for (int kind = 0; kind < kSetFiles; ++kind)
        if (fs::exists(work / set->dos_names[kind], ec) &&
            !flush_to_disk(work / set->dos_names[kind]))
            return "cannot write " + set->dos_names[kind] + " to the disk: " + std::strerror(errno);
    const fs::path& dir = set->folder;
    auto in_set = [&](int kind) { return dir / host_name_in_set(*set, kind); };
    std::string error = rename_file(work / set->dos_names[CARD_EXT_DTA], in_set(CARD_EXT_DTA));
    if (error.empty())
        error = rename_file(work / set->dos_names[CARD_EXT_NDX], in_set(CARD_EXT_TMP));
    if (!error.empty())
        return error;
    flush_to_disk(dir);
    if (!set->present[CARD_EXT_NDX].empty())
        fs::remove(dir / set->present[CARD_EXT_NDX], ec);
    if (ec)
        return "cannot remove the old index " + set->present[CARD_EXT_NDX] + ": " + ec.message();
    flush_to_disk(dir);
    // A set without a free-list file has an empty free list.
    if (fs::exists(work / set->dos_names[CARD_EXT_FRE], ec))
        error = rename_file(work / set->dos_names[CARD_EXT_FRE], in_set(CARD_EXT_FRE));
    else if (!set->present[CARD_EXT_FRE].empty() && !fs::remove(in_set(CARD_EXT_FRE), ec))
        error = "cannot remove the old free list " + set->present[CARD_EXT_FRE] + ": " +
                (ec ? ec.message() : "it is gone");
    if (error.empty())
        error = rename_file(in_set(CARD_EXT_TMP), in_set(CARD_EXT_NDX));
    flush_to_disk(dir);
    card_set_refresh(set);
    return error;
}

} // namespace exchange
