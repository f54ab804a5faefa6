// Configuration of the DOS services. Drives come from the data folder's letter folders first,
// then from the explicit mappings, which win; the current drive is made in the data folder when
// nothing maps it. Every folder a drive names is resolved once, so the confinement checks of
// the path mapping compare against a path free of symbolic links.
#include "host/dos/config.h"

#include "host/dos/dos_clock.h"
#include "host/dos/drives.h"
#include "host/dos/errors.h"
#include "host/dos/faults.h"
#include "host/dos/handles.h"
#include "host/dos/paths.h"
#include "support/dos/dos.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace host::dos {
namespace {

namespace fs = std::filesystem;

constexpr const char* kInstalledFolders[] = {"\\PLANOX", "\\PLANOX\\CARDFILE", "\\PLANOX\\TIMFILE"};

std::optional<char> drive_letter(char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z')
        return c;
    return std::nullopt;
}

std::string bad_letter(char c) {
    return std::string("'") + c + "' is no drive letter (A to Z)";
}

// Makes the folder when it is missing (if make) and maps it; "" or what went wrong.
std::string map_folder(char letter, const fs::path& folder, bool make) {
    std::error_code ec;
    if (!make && !fs::exists(folder, ec))
        return "the folder " + folder.string() + " for drive " + letter + " does not exist";
    if (make)
        fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder))
        return "cannot make the folder " + folder.string() + " for drive " + letter + ": " +
               (ec ? ec.message() : "it is a file");
    fs::path real = fs::canonical(folder, ec);
    if (ec)
        return "cannot use the folder " + folder.string() + " for drive " + letter + ": " +
               ec.message();
    drive_map(letter, real.string());
    return "";
}

// The letter folders already in the data folder ("C" or "c") become drives.
void map_letter_folders(const fs::path& data_dir) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(data_dir, ec)) {
        std::string name = e.path().filename().string();
        std::optional<char> letter = name.size() == 1 ? drive_letter(name[0]) : std::nullopt;
        if (!letter || !e.is_directory(ec) || (name[0] != *letter && drive_find(*letter)))
            continue;
        map_folder(*letter, e.path(), false);
    }
}

std::string map_data_dir(const DosConfig& config, char current) {
    bool current_given = false;
    for (const auto& [letter, folder] : config.drives)
        current_given = current_given || drive_letter(letter) == current;
    if (config.data_dir.empty() && current_given)
        return "";
    std::optional<fs::path> data_dir =
        config.data_dir.empty() ? default_data_dir() : std::optional<fs::path>(config.data_dir);
    if (!data_dir)
        return "no folder for the drives: give --data DIR, or set HOME or XDG_DATA_HOME";
    std::error_code ec;
    if (!config.make_folders && !fs::is_directory(*data_dir, ec))
        return "the data folder " + data_dir->string() + " does not exist";
    map_letter_folders(*data_dir);
    return current_given || drive_find(current)
               ? ""
               : map_folder(current, *data_dir / std::string(1, current), config.make_folders);
}

// Made through the path mapping, so a PLANOX folder spelt in lower case is the one used.
std::string make_installed_folders(char current) {
    for (const char* folder : kInstalledFolders) {
        MappedPath path = map_dos_path(std::string{current, ':'} + folder);
        std::error_code ec;
        if (path.error == 0 && !path.exists)
            fs::create_directory(path.host, ec);
        if (path.error || ec || !fs::is_directory(path.host))
            return std::string("cannot make the folder ") + current + ":" + folder +
                   " on the host: " +
                   (ec           ? ec.message()
                    : path.error ? "a folder on its way is missing"
                                 : "a file has its name");
    }
    return "";
}

std::string configure(const DosConfig& config) {
    if (config.clock && !clock_start_at(*config.clock)) {
        const DosClock& c = *config.clock;
        char text[64];
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day,
                      c.hour, c.minute, c.second);
        return std::string("the clock ") + text +
               " is no date and time DOS can hold (1980 to 2099)";
    }
    std::optional<char> current = drive_letter(config.current_drive.value_or('C'));
    if (!current)
        return bad_letter(*config.current_drive);
    for (const auto& [letter, folder] : config.drives)
        if (!drive_letter(letter))
            return bad_letter(letter);
    if (std::string error = map_data_dir(config, *current); !error.empty())
        return error;
    for (const auto& [letter, folder] : config.drives)
        if (std::string error = map_folder(*drive_letter(letter), folder, config.make_folders);
            !error.empty())
            return error;
    drive_set_current(*current);
    return config.make_folders ? make_installed_folders(*current) : "";
}

} // namespace

// XDG's rule: a relative XDG_DATA_HOME is ignored.
std::optional<fs::path> default_data_dir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return fs::path(xdg) / "orva";
    const char* home = std::getenv("HOME");
    if (home && home[0])
        return fs::path(home) / ".local" / "share" / "orva";
    return std::nullopt;
}

void dos_reset() {
    handles_reset();
    drives_reset();
    clock_reset();
    errors_reset();
    faults_reset();
}

std::string dos_configure(const DosConfig& config) {
    dos_reset();
    std::string error = configure(config);
    if (!error.empty())
        dos_reset();
    return error;
}

} // namespace host::dos
