// Card file sets as host files. The names of the four files are made by the accessory's own
// card_set_extension, so a set is named here exactly as the accessory names it; the host's DOS
// name rules decide whether a name can be a set's at all.
#include "exchange/set_files.h"

#include "cardfile/storage.h"
#include "host/dos/config.h"
#include "host/dos/drives.h"
#include "host/dos/handles.h"
#include "host/dos/names.h"
#include "support/objtext/objtext.h"

#include <cstdlib>
#include <fcntl.h>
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

bool flush_to_disk(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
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
    return !set.present[CARD_EXT_DTA].empty() || !set.present[CARD_EXT_NDX].empty();
}

TempFolder::TempFolder(const fs::path& parent) {
    std::string pattern = (parent / ".orva-XXXXXX").string();
    if (::mkdtemp(pattern.data()))
        path = pattern;
}

TempFolder::~TempFolder() {
    if (path.empty())
        return;
    std::error_code ec;
    fs::remove_all(path, ec);
}

std::string card_set_copy(const CardSet& set, const fs::path& folder) {
    for (int kind = 0; kind < kSetFiles; ++kind) {
        if (set.present[kind].empty())
            continue;
        std::error_code ec;
        fs::copy_file(set.folder / set.present[kind], folder / set.dos_names[kind], ec);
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

std::string card_set_keep_originals(const CardSet& set, std::vector<std::string>* kept) {
    std::error_code ec;
    for (int kind = 0; kind < kSetFiles; ++kind)
        if (!set.present[kind].empty() &&
            fs::exists(set.folder / tilde_name(set.present[kind]), ec))
            return tilde_name(set.present[kind]) +
                   " is in the way (the originals of an earlier repair?): move it elsewhere first";
    for (int kind = 0; kind < kSetFiles; ++kind) {
        if (set.present[kind].empty())
            continue;
        fs::path copy = set.folder / tilde_name(set.present[kind]);
        fs::copy_file(set.folder / set.present[kind], copy, ec);
        if (ec || !flush_to_disk(copy))
            return "cannot keep the original " + set.present[kind] + " as " +
                   copy.filename().string() + (ec ? ": " + ec.message() : "");
        kept->push_back(copy.filename().string());
    }
    return "";
}

std::string card_set_replace(CardSet* set, const fs::path& work) {
    std::error_code ec;
    for (int kind = 0; kind < kSetFiles; ++kind)
        if (fs::exists(work / set->dos_names[kind], ec) &&
            !flush_to_disk(work / set->dos_names[kind]))
            return "cannot write " + set->dos_names[kind] + " to the disk";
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
        error = "cannot remove the old free list " + set->present[CARD_EXT_FRE];
    if (error.empty())
        error = rename_file(in_set(CARD_EXT_TMP), in_set(CARD_EXT_NDX));
    flush_to_disk(dir);
    card_set_refresh(set);
    return error;
}

} // namespace exchange
