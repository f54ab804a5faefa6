// Directory listing. Only what the DOS services could open is listed: host entries whose names
// are no DOS names, links that lead out of the drive, and anything that is neither a folder
// nor a plain file are left out; two host spellings of one DOS name are listed once.
#include "host/dos/dirlist.h"

#include "host/dos/drives.h"
#include "host/dos/names.h"
#include "host/dos/paths.h"
#include "support/dos/dos.h"

#include <dirent.h>
#include <memory>
#include <set>
#include <sys/stat.h>

namespace host::dos {
namespace {

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

// "C:\PLANOX\" names the folder "C:\PLANOX"; the root keeps its backslash.
std::string_view without_trailing_backslash(std::string_view dir) {
    bool root = dir == "\\" || (dir.size() == 3 && dir[1] == ':' && dir[2] == '\\');
    if (!root && !dir.empty() && dir.back() == '\\')
        dir.remove_suffix(1);
    return dir;
}

} // namespace

int16_t list_dir(std::string_view dos_dir, std::string_view pattern, std::vector<DirEntry>& out) {
    out.clear();
    std::optional<std::string> wildcard = dos_pattern(pattern);
    if (!wildcard)
        return DOS_PATH_NOT_FOUND;
    MappedPath dir = map_dos_path(without_trailing_backslash(dos_dir));
    if (dir.error)
        return dir.error;
    std::unique_ptr<DIR, DirCloser> host_dir(dir.is_dir ? opendir(dir.host.c_str()) : nullptr);
    if (!host_dir)
        return DOS_PATH_NOT_FOUND;
    const std::string& root = drive_find(dir.drive)->root;
    std::set<std::string> seen;
    while (dirent* e = readdir(host_dir.get())) {
        std::optional<std::string> name = dos_name(e->d_name);
        if (!name || seen.count(*name))
            continue;
        std::string host = dir.host + "/" + e->d_name;
        struct stat st;
        if (lstat(host.c_str(), &st) != 0)
            continue;
        if (S_ISLNK(st.st_mode) && (!within_drive(root, host) || stat(host.c_str(), &st) != 0))
            continue;
        bool is_dir = S_ISDIR(st.st_mode);
        if (!is_dir && !(S_ISREG(st.st_mode) && name_matches(*name, *wildcard)))
            continue;
        seen.insert(*name);
        out.push_back(DirEntry{std::move(*name), is_dir});
    }
    return 0;
}

std::vector<char> mapped_drives() {
    return drive_letters();
}

} // namespace host::dos
