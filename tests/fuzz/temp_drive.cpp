// The temporary disk of the fuzz targets. Resetting it empties the drives rather than making
// a new folder, so that a long run does not litter the temporary folder; what the last reset
// left (the accessory's folders, the links) stays where it is still as it was, so that a reset
// costs little more than removing what the input wrote.
#include "temp_drive.h"

#include "tests/kit/drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <set>
#include <string_view>
#include <system_error>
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

// Made at first use: the temporary folder with the outside canary; removed at exit.
const fs::path& base() {
    static const kit::TempDir dir;
    static bool canary = false;
    if (!canary) {
        canary = true;
        if (!kit::host_write(dir.path() / "outside" / kCanary, kCanaryText))
            fail("cannot write the canary");
    }
    return dir.path();
}

// A folder's entries but "." and "..", read straight from the directory: each input lists
// several folders, and opendir's or a directory_iterator's buffer is a large allocation each
// time under the sanitizers.
struct Entry {
    std::string name;
    bool is_dir; // a folder itself, not a link to one
};

std::vector<Entry> entries_of(const std::string& dir) {
    std::vector<Entry> entries;
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return entries;
    alignas(8) char buffer[4096];
    for (ssize_t n; (n = getdents64(fd, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const dirent64*>(buffer + at);
            at += e->d_reclen;
            std::string_view name = e->d_name;
            if (name == "." || name == "..")
                continue;
            bool is_dir = e->d_type == DT_DIR;
            if (e->d_type == DT_UNKNOWN) {
                struct stat st;
                is_dir = lstat((dir + "/" + e->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            }
            entries.push_back({std::string(name), is_dir});
        }
    close(fd);
    return entries;
}

std::set<std::string> names_in(const std::string& dir) {
    std::set<std::string> names;
    for (Entry& e : entries_of(dir))
        names.insert(std::move(e.name));
    return names;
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
    std::string target;
};
std::array<Link, 2> links() {
    return {{{"LINK", (base() / "outside").string()}, {"INLINK", "PLANOX"}}};
}

bool is_link_to(const std::string& link, const std::string& target) {
    char text[4096];
    ssize_t n = readlink(link.c_str(), text, sizeof text);
    return n >= 0 && std::string_view(text, size_t(n)) == target;
}

bool is_real_folder(const std::string& dir) {
    struct stat st;
    return lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Removes every entry of dir but those named in kept; false when one cannot be removed.
bool remove_all_but(const std::string& dir, std::initializer_list<std::string_view> kept) {
    bool removed = true;
    for (const Entry& e : entries_of(dir)) {
        if (std::find(kept.begin(), kept.end(), e.name) != kept.end())
            continue;
        std::string path = dir + "/" + e.name;
        std::error_code ec;
        if (e.is_dir)
            fs::remove_all(path, ec);
        else if (unlink(path.c_str()) != 0)
            ec = std::error_code(errno, std::generic_category());
        removed = removed && !ec;
    }
    return removed;
}

// Empties the drives down to what the last reset left, when that is all still in place.
bool empty_in_place() {
    const std::string c = drive_folder('C').string(), d = drive_folder('D').string();
    const std::string planox = c + "/PLANOX", cards = planox + "/CARDFILE",
                      days = planox + "/TIMFILE";
    for (const std::string& dir : {c, d, planox, cards, days})
        if (!is_real_folder(dir))
            return false;
    for (const Link& link : links())
        if (!is_link_to(c + "/" + link.name, link.target))
            return false;
    return remove_all_but(c, {"PLANOX", "LINK", "INLINK"}) &&
           remove_all_but(planox, {"CARDFILE", "TIMFILE"}) && remove_all_but(cards, {}) &&
           remove_all_but(days, {}) && remove_all_but(d, {});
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
    if (std::string error =
            kit::drive_start(base() / "root", kit::clock_at({1987, 3, 14, 9, 0, 0}));
        !error.empty())
        fail(error);
}

void drive_write(const std::string& relative, const std::string& bytes) {
    if (!kit::host_write(drive_folder('C') / relative, bytes))
        fail("cannot write " + relative);
}

void drive_check_confined() {
    const std::string folder = base().string();
    if (names_in(folder) != std::set<std::string>{"outside", "root"})
        fail("the temporary folder holds more than root and outside");
    if (names_in(folder + "/root") != std::set<std::string>{"C", "D"})
        fail("the drives' folder holds more than C and D");
    for (char letter : {'C', 'D'})
        if (!is_real_folder(drive_folder(letter).string()))
            fail(std::string("drive ") + letter + "'s folder is no folder any more");
    if (names_in(folder + "/outside") != std::set<std::string>{kCanary} ||
        kit::host_read(folder + "/outside/" + kCanary) != kCanaryText)
        fail("the folder outside the drives changed");
}

} // namespace fuzz
