// The temporary disk of the fuzz targets. Resetting it empties the drives rather than making
// a new folder, so that a long run does not litter the temporary folder; what the last reset
// left (the accessory's folders, the links) stays where it is still as it was, so that a reset
// costs little more than removing what the input wrote.
#include "temp_drive.h"

#include "host/core/clock.h"
#include "host/dos/config.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <set>
#include <string_view>
#include <vector>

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

// What a reset leaves on drive C: besides the folders the DOS services make, the two links.
struct Link {
    const char* name;
    fs::path target;
};
std::array<Link, 2> links() {
    return {{{"LINK", base() / "outside"}, {"INLINK", "PLANOX"}}};
}

bool is_link_to(const fs::path& link, const fs::path& target) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(link, ec)) && fs::read_symlink(link, ec) == target &&
           !ec;
}

bool is_real_folder(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(dir, ec));
}

// Removes every entry of dir but those named in kept; false when one cannot be removed.
bool remove_all_but(const fs::path& dir, std::initializer_list<std::string_view> kept) {
    std::error_code ec;
    std::vector<fs::path> gone;
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
        if (std::find(kept.begin(), kept.end(), e.path().filename().string()) == kept.end())
            gone.push_back(e.path());
    for (const fs::path& p : gone)
        fs::remove_all(p, ec);
    return !ec;
}

// Empties the drives down to what the last reset left, when that is all still in place.
bool empty_in_place() {
    const fs::path c = drive_folder('C'), planox = c / "PLANOX";
    for (const fs::path& dir : {c, drive_folder('D'), planox, planox / "CARDFILE", planox / "TIMFILE"})
        if (!is_real_folder(dir))
            return false;
    for (const Link& link : links())
        if (!is_link_to(c / link.name, link.target))
            return false;
    return remove_all_but(c, {"PLANOX", "LINK", "INLINK"}) &&
           remove_all_but(planox, {"CARDFILE", "TIMFILE"}) &&
           remove_all_but(planox / "CARDFILE", {}) && remove_all_but(planox / "TIMFILE", {}) &&
           remove_all_but(drive_folder('D'), {});
}

} // namespace

fs::path drive_folder(char letter) {
    return base() / "root" / std::string(1, letter);
}

void drive_reset() {
    if (!empty_in_place()) {
        empty_folder(drive_folder('C'));
        empty_folder(drive_folder('D'));
        std::error_code ec;
        for (const Link& link : links())
            fs::create_directory_symlink(link.target, drive_folder('C') / link.name, ec);
    }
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
