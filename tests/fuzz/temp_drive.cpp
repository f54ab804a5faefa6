// The temporary disk of the fuzz targets. Resetting it empties the drives rather than making
// a new folder, so that a long run does not litter the temporary folder.
#include "temp_drive.h"

#include "host/core/clock.h"
#include "host/dos/config.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

namespace fuzz {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCanary = "canary";
constexpr const char* kCanaryText = "outside every drive\n";

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "temp drive: %s\n", what.c_str());
    std::abort();
}

fs::path& base_path() {
    static fs::path path;
    return path;
}

void remove_base() {
    std::error_code ec;
    fs::remove_all(base_path(), ec);
}

// Made at first use: the temporary folder with the outside canary; removed at exit.
const fs::path& base() {
    if (base_path().empty()) {
        std::string pattern = (fs::temp_directory_path() / "orva-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            fail("cannot make a temporary folder");
        base_path() = pattern;
        std::atexit(remove_base);
        fs::create_directories(base_path() / "outside");
        std::ofstream(base_path() / "outside" / kCanary, std::ios::binary) << kCanaryText;
    }
    return base_path();
}

std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
        names.insert(e.path().filename().string());
    return names;
}

std::string read_all(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void empty_folder(const fs::path& dir) {
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    if (ec)
        fail("cannot make " + dir.string());
}

} // namespace

fs::path drive_folder(char letter) {
    return base() / "root" / std::string(1, letter);
}

void drive_reset() {
    empty_folder(drive_folder('C'));
    empty_folder(drive_folder('D'));
    std::error_code ec;
    fs::create_directory_symlink(base() / "outside", drive_folder('C') / "LINK", ec);
    fs::create_directory_symlink("PLANOX", drive_folder('C') / "INLINK", ec);
    host::clock::use_virtual(true);
    host::dos::DosConfig config;
    config.data_dir = (base() / "root").string();
    config.clock = host::dos::DosClock{1987, 3, 14, 9, 0, 0};
    if (std::string error = host::dos::dos_configure(config); !error.empty())
        fail(error);
}

void drive_write(const std::string& relative, const std::string& bytes) {
    std::ofstream out(drive_folder('C') / relative, std::ios::binary);
    out << bytes;
    if (!out)
        fail("cannot write " + relative);
}

void drive_check_confined() {
    if (names_in(base()) != std::set<std::string>{"outside", "root"})
        fail("the temporary folder holds more than root and outside");
    if (names_in(base() / "root") != std::set<std::string>{"C", "D"})
        fail("the drives' folder holds more than C and D");
    for (char letter : {'C', 'D'})
        if (!fs::is_directory(fs::symlink_status(drive_folder(letter))))
            fail(std::string("drive ") + letter + "'s folder is no folder any more");
    if (names_in(base() / "outside") != std::set<std::string>{kCanary} ||
        read_all(base() / "outside" / kCanary) != kCanaryText)
        fail("the folder outside the drives changed");
}

} // namespace fuzz
