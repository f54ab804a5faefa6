// Path mapping. A DOS path is first resolved in DOS terms (drive, "." and "..", a path without
// a leading backslash from the root, which is every drive's current directory) and only then looked
// up on the host, one component at a time, so that nothing a DOS path names lies outside its
// drive's folder: a symbolic link is followed only when it leads to a place inside that folder.
#include "host/dos/paths.h"

#include "host/dos/drives.h"
#include "host/dos/names.h"
#include "support/dos/dos.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace host::dos {
namespace {

struct Split {
    char drive;
    std::string_view rest;
};

char drive_letter(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

Split split_drive(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':')
        return {path[0], path.substr(2)};
    return {drive_current(), path};
}

// Applies the components of rest to parts; false when one is invalid or climbs above the root.
bool resolve(std::string_view rest, std::vector<std::string>& parts) {
    if (rest.empty())
        return true;
    size_t start = 0;
    for (;;) {
        size_t end = rest.find('\\', start);
        std::string_view part =
            rest.substr(start, end == std::string_view::npos ? rest.npos : end - start);
        if (part == "..") {
            if (parts.empty())
                return false;
            parts.pop_back();
        } else if (part != ".") {
            std::optional<std::string> name = dos_name(part);
            if (!name)
                return false;
            parts.push_back(std::move(*name));
        }
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

// A symbolic link is acceptable only when it resolves to a place inside the drive.
bool confined(const std::string& root, const std::string& host, const struct stat& link_stat) {
    return !S_ISLNK(link_stat.st_mode) || within_drive(root, host);
}

} // namespace

MappedPath map_dos_path(std::string_view dos_path) {
    MappedPath out;
    Split split = split_drive(dos_path);
    Drive* drive = drive_find(split.drive);
    if (!drive) {
        out.error = DOS_INVALID_DRIVE;
        return out;
    }
    out.drive = drive_letter(split.drive);
    std::string_view rest = split.rest;
    if (!rest.empty() && rest[0] == '\\')
        rest.remove_prefix(1);
    if (!resolve(rest, out.parts)) {
        out.error = DOS_PATH_NOT_FOUND;
        return out;
    }
    out.host = drive->root;
    out.exists = out.is_dir = true;
    for (size_t i = 0; i < out.parts.size(); ++i) {
        bool last = i + 1 == out.parts.size();
        struct stat link_stat, target_stat;
        std::optional<std::string> entry = find_host_entry(out.host, out.parts[i], &link_stat);
        std::string next = out.host + "/" + (entry ? *entry : out.parts[i]);
        if (!entry) {
            out.exists = out.is_dir = false;
            out.host = std::move(next);
            out.error = last ? 0 : DOS_PATH_NOT_FOUND;
            return out;
        }
        // Only a link has a target other than itself to look at.
        if (!S_ISLNK(link_stat.st_mode))
            target_stat = link_stat;
        if (!confined(drive->root, next, link_stat) ||
            (S_ISLNK(link_stat.st_mode) && stat(next.c_str(), &target_stat) != 0)) {
            out.error = DOS_PATH_NOT_FOUND;
            return out;
        }
        out.is_dir = S_ISDIR(target_stat.st_mode);
        out.host = std::move(next);
        if (!last && !out.is_dir) {
            out.error = DOS_PATH_NOT_FOUND;
            return out;
        }
    }
    return out;
}

bool within_drive(const std::string& root, const std::string& host) {
    char real[PATH_MAX];
    if (!realpath(host.c_str(), real))
        return false;
    std::string_view r = real;
    return r == root || root == "/" ||
           (r.size() > root.size() && r.starts_with(root) && r[root.size()] == '/');
}

std::string dos_path_text(const MappedPath& path) {
    std::string text{path.drive, ':', '\\'};
    for (size_t i = 0; i < path.parts.size(); ++i) {
        if (i > 0)
            text += '\\';
        text += path.parts[i];
    }
    return text;
}

} // namespace host::dos
