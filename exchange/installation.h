// The id of an installation: 32 hexadecimal digits, drawn at random once and kept in the file
// "installation-id" of the data folder, so that the UIDs the exports make differ from one
// installation to the next and stay the same from one export to the next.
#pragma once

#include <filesystem>
#include <string>

namespace exchange {

constexpr const char* kInstallationIdFile = "installation-id";

// The id of the installation whose data folder is folder (an existing folder), made and kept
// there when it has none yet. A folder that cannot be written (a read-only mount) gets an id
// made from the machine's id and the folder's path instead, the same at every call. "" or what
// is wrong (a damaged id file), with *id set when "".
std::string installation_id(const std::filesystem::path& folder, std::string* id);

} // namespace exchange
