// The id of an installation: 32 hexadecimal digits, kept in the file "installation-id" of the
// data folder, so that the UIDs the exports make differ from one installation to the next and
// stay the same from one export to the next. The id a folder gets is made from the machine's
// id and the folder's path, so a command that only reads, before any id is kept, gives the
// very id that is kept later; once kept, it stays when the folder is moved or copied.
#pragma once

#include <filesystem>
#include <string>

namespace exchange {

constexpr const char* kInstallationIdFile = "installation-id";

// The id of the installation whose data folder is folder (an existing folder), made and kept
// there when it has none yet. A folder that cannot be written (a read-only mount) gets an id
// made from the machine's id and the folder's path instead, the same at every call, and so
// does an empty path (no data folder), from the machine's id alone, writing nothing. "" or what
// is wrong (a damaged id file), with *id set when "".
std::string installation_id(const std::filesystem::path& folder, std::string* id);

// The id installation_id gives for folder (which need not exist), without writing anything:
// the kept one, or the one that would be kept. A damaged id file counts as none.
std::string installation_id_known(const std::filesystem::path& folder);

} // namespace exchange
