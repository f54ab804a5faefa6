// What the item selector lists and how its two lines read: the directory line split into
// folder and wildcard, the folder's entries in the selector's order, the drives above the
// roots, and the selection line's "NAME    EXT" form of a file name. Every folder is read
// through the DOS host's listing, so nothing outside the mapped drives can be shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::aes {

constexpr int kFselMaxEntries = 100;
constexpr char kFselFolderMark = '\x07';

struct FselSpec {
    std::string folder;   // up to and including the last '\' (or the "X:" of a drive); may be ""
    std::string wildcard; // the rest; "*.*" when the line names none
};
FselSpec fsel_split(std::string_view line);

// The folder in the DOS host's own spelling ("C:\PLANOX\CARDFILE\", "C:\" at a root),
// relative names and ".." resolved within the drive; nullopt when it is no existing folder.
std::optional<std::string> fsel_canonical(std::string_view folder);
// The folder above a canonical folder; nullopt at a drive's root.
std::optional<std::string> fsel_parent(std::string_view folder);

struct FselEntry {
    std::string name; // "CARDS.DTA", "CARDFILE", or "C:" for a drive
    bool is_dir = false;
};
struct FselListing {
    int16_t error = 0;      // the DOS error of the listing; no entries then
    bool truncated = false; // more than kFselMaxEntries were there
    std::vector<FselEntry> entries;
};
// Folders first by name, then the files matching wildcard by extension, then by name.
FselListing fsel_list(std::string_view folder, std::string_view wildcard);
FselListing fsel_drives();                           // "A:" ... for every mapped drive, as folders
std::string fsel_entry_text(const FselEntry& entry); // its mark (0x07 for folders) and name

// "CARDS.DTA" <-> "CARDS   DTA": the selection line keeps the name in its 8 places and the
// extension in its 3; the dot is the template's. Longer parts are shortened to fit.
std::string fsel_name_to_field(std::string_view name);
std::string fsel_field_to_name(std::string_view field); // no dot without an extension

} // namespace host::aes
