// The item selector's directory side. Folder texts always end with '\' so that the
// directory line is the folder followed by the wildcard.
#include "host/aes/forms/fsel_dir.h"

#include "host/core/text.h"
#include "host/dos/dirlist.h"
#include "host/dos/paths.h"

#include <algorithm>

namespace host::aes {
namespace {

// Reads the selector's directory line and turns folders and drives into lists of entries, with no
// state kept between calls. fsel_split cuts the line, fsel_canonical checks the folder with the
// DOS host and closes it with '\', and fsel_list and fsel_parent take that result. The selection
// line's fixed columns are converted to and from file names here as well.
constexpr std::size_t kNameChars = 8, kExtChars = 3;
constexpr const char* kAllFiles = "*.*";

std::string_view extension_of(std::string_view name) {
    std::size_t dot = name.find('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

std::string_view base_of(std::string_view name) {
    return name.substr(0, name.find('.'));
}

bool listed_before(const FselEntry& a, const FselEntry& b) {
    if (a.is_dir != b.is_dir)
        return a.is_dir;
    if (!a.is_dir && extension_of(a.name) != extension_of(b.name))
        return extension_of(a.name) < extension_of(b.name);
    return a.name < b.name;
}

bool is_root(std::string_view folder) {
    return folder.size() == 3 && folder[1] == ':';
}

} // namespace

FselSpec fsel_split(std::string_view line) {
    std::size_t separator = line.rfind('\\');
    if (separator == std::string_view::npos)
        separator = line.size() >= 2 && line[1] == ':' ? 1 : std::string_view::npos;
    FselSpec spec;
    if (separator != std::string_view::npos) {
        spec.folder = std::string(line.substr(0, separator + 1));
        line.remove_prefix(separator + 1);
    }
    spec.wildcard = line.empty() ? kAllFiles : std::string(line);
    return spec;
}

std::optional<std::string> fsel_canonical(std::string_view folder) {
    // The DOS host names a folder without its last '\', except a drive's root.
    if (folder.size() > 1 && folder.back() == '\\' && !is_root(folder))
        folder.remove_suffix(1);
    // An empty folder means the current one. A lone '\' was kept above, since cutting it would
    // turn the root into this case.
    dos::MappedPath mapped = dos::map_dos_path(folder.empty() ? std::string_view(".") : folder);
    if (mapped.error || !mapped.exists || !mapped.is_dir)
        return std::nullopt;
    std::string text = dos::dos_path_text(mapped);
    if (text.back() != '\\')
        text += '\\';
    return text;
}

std::optional<std::string> fsel_parent(std::string_view folder) {
    if (folder.size() <= 3)
        return std::nullopt;
    std::string_view inner = folder.substr(0, folder.size() - 1); // without the last '\'
    return std::string(inner.substr(0, inner.rfind('\\') + 1));
}

FselListing fsel_list(std::string_view folder, std::string_view wildcard) {
    std::vector<dos::DirEntry> found;
    FselListing listing;
    listing.error = dos::list_dir(folder, wildcard, found);
    for (dos::DirEntry& e : found)
        listing.entries.push_back(FselEntry{std::move(e.name), e.is_dir});
    // Sorting comes before the cut, so a long folder keeps its first 100 entries in list order.
    std::sort(listing.entries.begin(), listing.entries.end(), listed_before);
    if (listing.entries.size() > kFselMaxEntries) {
        listing.entries.resize(kFselMaxEntries);
        listing.truncated = true;
    }
    return listing;
}

FselListing fsel_drives() {
    FselListing listing;
    // The inner braces build a text of two characters; parentheses would take the letter as a
    // repeat count.
    for (char letter : dos::mapped_drives())
        listing.entries.push_back(FselEntry{std::string{letter, ':'}, true});
    return listing;
}

std::string fsel_entry_text(const FselEntry& entry) {
    return (entry.is_dir ? kFselFolderMark : ' ') + entry.name;
}

std::string fsel_name_to_field(std::string_view name) {
    std::string base(base_of(name).substr(0, kNameChars));
    std::string_view ext = extension_of(name).substr(0, kExtChars);
    if (ext.empty())
        return base;
    // Padding puts the extension at index 8: CARDS.DTA becomes CARDS, three spaces, DTA.
    base.resize(kNameChars, ' ');
    return base + std::string(ext);
}

std::string fsel_field_to_name(std::string_view field) {
    std::string base = trim_spaces(field.substr(0, std::min(field.size(), kNameChars)));
    std::string ext =
        field.size() > kNameChars ? trim_spaces(field.substr(kNameChars)) : std::string();
    return ext.empty() ? base : base + "." + ext;
}

} // namespace host::aes
