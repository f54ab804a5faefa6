// A new id goes into a temporary file that is flushed and then renamed into place only when no
// id is there yet, so two commands starting at once agree on one id and a crash never leaves a
// part of one.
#include "exchange/cli/installation.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace exchange {
namespace {

namespace fs = std::filesystem;

constexpr size_t kIdDigits = 32;

bool is_id(const std::string& text) {
    return text.size() == kIdDigits &&
           text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string hex(uint64_t high, uint64_t low) {
    char text[kIdDigits + 1];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(high),
                  static_cast<unsigned long long>(low));
    return text;
}

uint64_t fnv1a(const std::string& text, uint64_t hash) {
    for (unsigned char c : text)
        hash = (hash ^ c) * 0x100000001b3ULL;
    return hash;
}

// Stable for the folder on this machine, and different on another machine (the machine's id is
// drawn at random when its system is installed).
std::string derived_id(const fs::path& folder) {
    std::ifstream in("/etc/machine-id");
    std::string machine;
    std::getline(in, machine);
    std::error_code ec;
    fs::path real = folder.empty() ? folder : fs::weakly_canonical(folder, ec);
    std::string seed = machine + "\n" + (ec ? folder : real).string();
    return hex(fnv1a(seed, 0xcbf29ce484222325ULL), fnv1a(seed, 0x84222325cbf29ce4ULL));
}

// 1: the id was read; 0: there is no file; -1: the file is there but holds no id.
int read_id(const fs::path& file, std::string* id) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return 0;
    std::string text;
    std::getline(in, text);
    if (!is_id(text))
        return -1;
    *id = text;
    return 1;
}

// True when the file now holds an id, whoever wrote it.
bool write_id(const fs::path& folder, const std::string& id) {
    std::string temp = (folder / ".installation-id-XXXXXX").string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    std::string line = id + "\n";
    bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                   ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    fs::path file = folder / kInstallationIdFile;
    bool placed = written && ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, file.c_str(),
                                         RENAME_NOREPLACE) == 0;
    bool taken = !placed && errno == EEXIST;
    if (!placed)
        ::unlink(temp.c_str());
    return placed || taken;
}

} // namespace

std::string installation_id(const fs::path& folder, std::string* id) {
    if (folder.empty()) {
        *id = derived_id(folder);
        return "";
    }
    fs::path file = folder / kInstallationIdFile;
    int found = read_id(file, id);
    if (found == 0 && write_id(folder, derived_id(folder)))
        found = read_id(file, id);
    if (found < 0)
        return "the installation's id in " + file.string() +
               " is damaged: remove the file and a new id is made (the UIDs of later exports "
               "differ from earlier ones then)";
    if (found == 0)
        *id = derived_id(folder);
    return "";
}

std::string installation_id_known(const fs::path& folder) {
    std::string id;
    return !folder.empty() && read_id(folder / kInstallationIdFile, &id) == 1 ? id
                                                                              : derived_id(folder);
}

} // namespace exchange
