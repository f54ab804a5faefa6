// DOS names. A name has at most 8 characters, a dot and at most 3 more, taken from the
// characters DOS allows in names; on the host it is stored in upper case, and host entries
// spelt in either case are found under it.
#include "host/dos/names.h"

#include <array>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace host::dos {
namespace {

constexpr size_t kBaseLength = 8;
constexpr size_t kExtLength = 3;
constexpr std::string_view kNamePunctuation = "$#&@!%()-{}'`_^~";

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool is_name_char(char c, bool wildcards) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    if (wildcards && (c == '*' || c == '?'))
        return true;
    return kNamePunctuation.find(c) != std::string_view::npos;
}

bool is_part(std::string_view part, size_t max_length, bool wildcards) {
    if (part.size() > max_length)
        return false;
    for (char c : part)
        if (!is_name_char(c, wildcards))
            return false;
    return true;
}

// Both halves checked and upper-cased; a trailing dot names no extension, as in DOS.
std::optional<std::string> normalise(std::string_view name, bool wildcards) {
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || !is_part(base, kBaseLength, wildcards) ||
        !is_part(ext, kExtLength, wildcards))
        return std::nullopt;
    std::string out;
    for (char c : base)
        out += upper(c);
    if (!ext.empty()) {
        out += '.';
        for (char c : ext)
            out += upper(c);
    }
    return out;
}

// One part of a name in the blank-padded form of a DOS directory entry, "*" spread into "?".
void fill_field(std::string_view part, size_t length, char* field) {
    size_t i = 0;
    for (char c : part) {
        if (i == length)
            break;
        if (c == '*') {
            while (i < length)
                field[i++] = '?';
            break;
        }
        field[i++] = c;
    }
    while (i < length)
        field[i++] = ' ';
}

std::array<char, kBaseLength + kExtLength> entry_form(std::string_view name) {
    std::array<char, kBaseLength + kExtLength> form{};
    size_t dot = name.find('.');
    std::string_view ext =
        dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    fill_field(name.substr(0, dot), kBaseLength, form.data());
    fill_field(ext, kExtLength, form.data() + kBaseLength);
    return form;
}

} // namespace

std::optional<std::string> dos_name(std::string_view name) {
    return normalise(name, false);
}

std::optional<std::string> dos_pattern(std::string_view pattern) {
    return normalise(pattern, true);
}

bool name_matches(std::string_view name, std::string_view pattern) {
    auto n = entry_form(name);
    auto p = entry_form(pattern);
    for (size_t i = 0; i < n.size(); ++i)
        if (p[i] != '?' && p[i] != n[i])
            return false;
    return true;
}

std::optional<std::string> find_host_entry(const std::string& host_dir, std::string_view dos_form,
                                           struct stat* st) {
    struct stat own;
    if (!st)
        st = &own;
    std::string exact(dos_form);
    if (lstat((host_dir + "/" + exact).c_str(), st) == 0)
        return exact;
    std::unique_ptr<DIR, DirCloser> dir(opendir(host_dir.c_str()));
    if (!dir)
        return std::nullopt;
    std::optional<std::string> found;
    while (dirent* e = readdir(dir.get())) {
        std::string_view host_name = e->d_name;
        if (!found && dos_name(host_name) == dos_form)
            found = std::string(host_name);
    }
    if (found && st != &own && lstat((host_dir + "/" + *found).c_str(), st) != 0)
        return std::nullopt;
    return found;
}

} // namespace host::dos
