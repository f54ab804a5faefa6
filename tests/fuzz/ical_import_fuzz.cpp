// Fuzz target: an iCalendar file -> orva days import, over a day-file folder that holds two
// pages already (the DOS clock is at 1987-03-14 09:00, so today is 00140387).
// Input: a flags byte (bit 0 --strict, bit 1 --skip-existing, bit 2 --completed, bit 3
// --partial), then the file's bytes.
// An import that fails must leave the day files as they were, byte for byte; one that is done
// must leave every day file whole (each reads back as a page without an alert) and no work
// folder behind. No handle may stay open, and nothing outside the drives may change.
#include "temp_drive.h"

#include "exchange/days/days.h"
#include "exchange/days/days_import.h"
#include "host/dos/faults.h"
#include "tests/kit/drive.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "ical import: %s\n", what.c_str());
    std::abort();
}

fs::path day_folder() {
    return fuzz::drive_folder('C') / "PLANOX" / "TIMFILE";
}

std::map<std::string, std::string> day_files() {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(day_folder()))
        files[e.path().filename().string()] = kit::host_read(e.path());
    return files;
}

constexpr const char* kPages =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//fuzz//EN\r\n"
    "BEGIN:VEVENT\r\nUID:a\r\nDTSTART:19870314T100000\r\nSUMMARY:Dentist\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
    "END:VEVENT\r\n"
    "BEGIN:VTODO\r\nUID:b\r\nDUE;VALUE=DATE:19870315\r\nSUMMARY:Stamps\r\nEND:VTODO\r\n"
    "END:VCALENDAR\r\n";

// The two pages, made once by an import and written back before every input.
const std::map<std::string, std::string>& pages() {
    static std::map<std::string, std::string> files;
    if (files.empty()) {
        fuzz::drive_reset();
        if (!exchange::days_import(kPages, {}).error.empty())
            fail("the two pages cannot be made");
        files = day_files();
    }
    return files;
}

void check_whole() {
    std::vector<exchange::DayDate> dates;
    if (!exchange::days_with_files(&dates).empty())
        fail("the day files cannot be listed");
    std::vector<exchange::DayPage> read;
    if (std::string error = exchange::days_read_all(dates, &read); !error.empty())
        fail("a day file is not whole: " + error);
    for (const fs::directory_entry& e : fs::directory_iterator(day_folder().parent_path()))
        if (e.path().filename().string().starts_with(".orva"))
            fail("a work folder stayed: " + e.path().string());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const std::map<std::string, std::string>& before = pages();
    fuzz::drive_reset();
    for (const auto& [name, bytes] : before)
        fuzz::drive_write("PLANOX/TIMFILE/" + name, bytes);
    exchange::DaysImportOptions options{(data[0] & 1) != 0, (data[0] & 2) != 0, (data[0] & 4) != 0,
                                        (data[0] & 8) != 0};
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    exchange::DaysImportResult result = exchange::days_import(text, options);
    if (!result.error.empty() && day_files() != before)
        fail("a failed import changed the day files: " + result.error);
    check_whole();
    if (host::dos::dos_open_handles() != 0)
        fail("a file stayed open");
    fuzz::drive_check_confined();
    return 0;
}
