// Day pages come from the accessory: ofc_page_transfer reads a day file into OFFICETREE's buffers
// and the went-off flags, ofc_rebuild_slots turns the alarm and reminder fields into the slot times
// the clock fires at, ofc_page_store writes a page, and ofc_day_path names the file of a date. Only
// the listing of the day-file folder is the host's. The accessory works on a scratch drive that
// holds one day's files at a time: what its reading repairs (a temporary copy left by an
// interrupted store) is repaired there and never in the real folder, and no lookup of a missing
// file has more than that day's files to look through.
#include "exchange/days/days.h"
#include "exchange/base/files.h"

#include "exchange/base/accessory_run.h"
#include "exchange/base/card_text.h"
#include "exchange/set/set_files.h"
#include "host/core/calendar.h"
#include "host/dos/drives.h"
#include "host/dos/names.h"
#include "host/dos/paths.h"
#include "office/clock.h"
#include "office/dayfile.h"
#include "support/dos/dos.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace exchange {
namespace {

namespace fs = std::filesystem;

constexpr int kRows = 11, kWorkLines = 6, kReminders = 3;

bool real_date(int year, int month, int day) {
    return year >= 1 && year <= 9999 && host::calendar::real_date(year, month, day);
}

bool all_digits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A typed time is four characters, digits with at most a leading blank.
bool typed_as_time(const std::string& t) {
    return t.size() == 4 && (t[0] == ' ' || (t[0] >= '0' && t[0] <= '9')) &&
           all_digits(t.substr(1));
}

PageTime page_time(const char* text, uint16_t value) {
    PageTime t;
    t.text = text;
    t.value = value;
    t.valid = typed_as_time(t.text) && (value >> 8) < 24 && (value & 0xFF) < 60;
    return t;
}

// The value the accessory's slots take from a time field, for the appointment times too.
uint16_t time_value(const char* text) {
    if (text[0] == '\0')
        return 0xFFFF;
    return static_cast<uint16_t>(text_to_int(text, 2) << 8 | text_to_int(text + 2, 2));
}

const char* field(int16_t object) {
    return obj_text_ptr(OFFICETREE, object);
}

// On the accessory's thread, after the page was read.
DayPage take_page(const DayDate& date) {
    ofc_rebuild_slots();
    DayPage page;
    page.date = date;
    for (int r = 0; r < kRows; ++r) {
        PageRow& row = page.rows[r];
        const char* time = field(static_cast<int16_t>(OFC_TIME_FIRST + r));
        row.time = page_time(time, time_value(time));
        row.text = field(static_cast<int16_t>(OFC_TEXT_FIRST + r));
        row.alarm = page_time(field(OFC_ALARM_SLOTS[r]), ofc_slot_time(static_cast<int16_t>(r)));
        row.alarm_went_off = ofc_went_off(static_cast<int16_t>(r)) != 0;
    }
    for (int w = 0; w < kWorkLines; ++w)
        page.work[w] = field(static_cast<int16_t>(OFC_WORK_FIRST + w));
    for (int m = 0; m < kReminders; ++m) {
        int slot = kRows + m;
        page.reminders[m].time =
            page_time(field(OFC_ALARM_SLOTS[slot]), ofc_slot_time(static_cast<int16_t>(slot)));
        page.reminders[m].went_off = ofc_went_off(static_cast<int16_t>(slot)) != 0;
    }
    return page;
}

void put_text(int16_t object, const std::string& text, size_t capacity) {
    obj_set_text(OFFICETREE, object, text.substr(0, capacity).c_str());
}

// On the accessory's thread: the page into OFFICETREE's fields and its went-off flags.
void put_page(const DayPage& page) {
    ofc_clear_page();
    for (int r = 0; r < kRows; ++r) {
        const PageRow& row = page.rows[r];
        put_text(static_cast<int16_t>(OFC_TIME_FIRST + r), row.time.text, 4);
        put_text(static_cast<int16_t>(OFC_TEXT_FIRST + r), row.text, 30);
        put_text(OFC_ALARM_SLOTS[r], row.alarm.text, 4);
        ofc_set_went_off(static_cast<int16_t>(r), row.alarm_went_off);
    }
    for (int w = 0; w < kWorkLines; ++w)
        put_text(static_cast<int16_t>(OFC_WORK_FIRST + w), page.work[w], 59);
    for (int m = 0; m < kReminders; ++m) {
        put_text(OFC_ALARM_SLOTS[kRows + m], page.reminders[m].time.text, 4);
        ofc_set_went_off(static_cast<int16_t>(kRows + m), page.reminders[m].went_off);
    }
}

std::string drive_prefix() {
    return std::string(1, static_cast<char>('A' + sys_get_drive())) + ":";
}

// The date a day file's DOS name stands for, when it is one the accessory makes.
std::optional<DayDate> date_of_name(const std::string& dos, int today_year) {
    std::string name = dos.ends_with(".TMP") ? dos.substr(0, dos.size() - 4) : dos;
    if (name.size() != 8 || !all_digits(name) || !name.starts_with("00"))
        return std::nullopt;
    DayDate d;
    d.day = std::stoi(name.substr(2, 2));
    d.month = std::stoi(name.substr(4, 2));
    d.year = day_year_nearest(std::stoi(name.substr(6, 2)), today_year);
    if (!real_date(d.year, d.month, d.day))
        return std::nullopt; // the alarm record's 00000100 among them
    ofc_day_path(static_cast<int16_t>(d.year), static_cast<int16_t>(d.month - 1),
                 static_cast<int16_t>(d.day));
    if (name != std::string(ofc_day_name(), 8))
        return std::nullopt;
    return d;
}

std::string shown_time(const PageTime& t) {
    if (!t.valid)
        return t.text.empty() ? "" : "'" + card_text_to_utf8(t.text) + "'";
    char text[8];
    std::snprintf(text, sizeof text, "%d:%02d", t.value >> 8, t.value & 0xFF);
    return text;
}

std::string padded(std::string s, size_t width) {
    if (s.size() < width)
        s.insert(0, width - s.size(), ' ');
    return s;
}

std::string without_trailing_blanks(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// ----- the day files' folder, and scratch drives beside it -----

// The host folder of \PLANOX\TIMFILE on the current drive, the dates of its day files, and their
// host names by day file name (a day's file and the temporary copy an interrupted store left).
struct DayFolder {
    fs::path host;
    std::set<DayDate> dates;
    std::map<std::string, std::vector<std::string>> files;
};

std::string day_folder_list(DayFolder* folder) {
    std::string dos = drive_prefix() + "\\PLANOX\\TIMFILE";
    host::dos::MappedPath mapped = host::dos::map_dos_path(dos);
    if (mapped.error || !mapped.exists || !mapped.is_dir)
        return "the day files' folder " + dos + " is not there";
    folder->host = mapped.host;
    int today_year = days_today().year;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(mapped.host, ec)) {
        std::string name = e.path().filename().string();
        std::optional<std::string> dos_form = host::dos::dos_name(name);
        if (!dos_form || !e.is_regular_file(ec))
            continue;
        if (std::optional<DayDate> d = date_of_name(*dos_form, today_year)) {
            folder->dates.insert(*d);
            folder->files[dos_form->substr(0, 8)].push_back(name);
        }
    }
    if (ec)
        return "cannot list the day files' folder " + dos + ": " + ec.message();
    return "";
}

// Copies the day's files under their DOS names.
std::string copy_day_files(const DayFolder& folder, const DayDate& d, const fs::path& into) {
    auto found = folder.files.find(day_file_name(d));
    if (found == folder.files.end())
        return "";
    for (const std::string& name : found->second) {
        if (std::string why = host_file_copy(folder.host / name, into / *host::dos::dos_name(name));
            !why.empty())
            return "cannot copy " + (folder.host / name).string() + ": " + why;
    }
    return "";
}

std::string empty_folder(const fs::path& folder) {
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        fs::remove(e.path(), ec);
    return ec ? "cannot empty the temporary folder " + folder.string() + ": " + ec.message() : "";
}

// Moves the day file the accessory left in from into the folder into (whose day files have
// their DOS names), in place of the day's files there; with none left (the page was empty)
// the day has no file. The new file, on the disk first, is renamed over the old one, so the
// day has its old page or its new one at every moment. A temporary copy without its day file
// is the day file, as the accessory's reading takes it: beside the new file it is left over,
// and for an empty page it goes before the day file does.
std::string move_day_files(const fs::path& from, const fs::path& into) {
    std::string name(ofc_day_name(), 8);
    fs::path day = into / name, temp = into / (name + ".TMP");
    fs::path made = fs::exists(from / name) ? from / name : from / (name + ".TMP");
    std::error_code ec;
    if (fs::exists(made)) {
        if (!flush_to_disk(made))
            return "cannot write the day file " + day.string() + ": " + std::strerror(errno);
        fs::rename(made, day, ec);
        if (!ec)
            fs::remove(temp, ec);
    } else {
        fs::remove(temp, ec);
        if (!ec)
            fs::remove(day, ec);
    }
    if (!ec && !flush_to_disk(into))
        ec = std::error_code(errno, std::generic_category());
    if (!ec)
        empty_folder(from);
    return ec ? "cannot write the day file " + day.string() + ": " + ec.message() : "";
}

bool same_time(const PageTime& a, const PageTime& b) {
    return a.text == b.text;
}

// Whether two pages hold the same texts and the same alarms gone off.
bool same_page(const DayPage& a, const DayPage& b) {
    for (int r = 0; r < kRows; ++r)
        if (!same_time(a.rows[r].time, b.rows[r].time) || a.rows[r].text != b.rows[r].text ||
            !same_time(a.rows[r].alarm, b.rows[r].alarm) ||
            a.rows[r].alarm_went_off != b.rows[r].alarm_went_off)
            return false;
    for (int m = 0; m < kReminders; ++m)
        if (!same_time(a.reminders[m].time, b.reminders[m].time) ||
            a.reminders[m].went_off != b.reminders[m].went_off)
            return false;
    return a.work == b.work;
}

// Runs body on the accessory's thread with the current drive mapped to a scratch folder made in
// root (\PLANOX\TIMFILE there is the folder body gets), and maps the drive back afterwards.
AccessoryRun on_scratch_drive(const fs::path& root,
                              const std::function<void(const fs::path&)>& body) {
    fs::path timfile = root / "PLANOX" / "TIMFILE";
    std::error_code ec;
    fs::create_directories(timfile, ec);
    char letter = static_cast<char>('A' + sys_get_drive());
    host::dos::Drive saved = *host::dos::drive_find(letter);
    host::dos::drive_map(letter, fs::canonical(root, ec).string());
    // What is kept of the scratch folder is brought to the disk by its user.
    host::dos::drive_find(letter)->sync_at_close = false;
    AccessoryRun run = accessory_run([&] {
        ofc_use_drive(int16_t(letter - 'A'));
        body(timfile);
    });
    *host::dos::drive_find(letter) = saved;
    return run;
}

} // namespace

std::optional<DayDate> day_date_parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !all_digits(text.substr(0, 4)) ||
        !all_digits(text.substr(5, 2)) || !all_digits(text.substr(8, 2)))
        return std::nullopt;
    DayDate d{std::stoi(std::string(text.substr(0, 4))), std::stoi(std::string(text.substr(5, 2))),
              std::stoi(std::string(text.substr(8, 2)))};
    if (!real_date(d.year, d.month, d.day))
        return std::nullopt;
    return d;
}

std::string day_date_text(const DayDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string day_file_name(const DayDate& date) {
    ofc_day_path(static_cast<int16_t>(date.year), static_cast<int16_t>(date.month - 1),
                 static_cast<int16_t>(date.day));
    return std::string(ofc_day_name(), 8);
}

int day_year_nearest(int two_digits, int today_year) {
    int year = today_year - today_year % 100 + two_digits;
    if (year > today_year + 49)
        year -= 100;
    else if (year < today_year - 50)
        year += 100;
    return year;
}

DayDate days_today() {
    int16_t year, month, day;
    sys_get_date(&year, &month, &day);
    return DayDate{year, month, day};
}

std::string days_with_files(std::vector<DayDate>* dates) {
    DayFolder folder;
    if (std::string error = day_folder_list(&folder); !error.empty())
        return error;
    dates->clear();
    dates->assign(folder.dates.begin(), folder.dates.end());
    return "";
}

std::string days_read_all(const std::vector<DayDate>& dates, std::vector<DayPage>* pages) {
    DayFolder folder;
    if (std::string error = day_folder_list(&folder); !error.empty())
        return error;
    fs::path temp;
    if (std::string error = temp_folder_parent(&temp); !error.empty())
        return error;
    TempFolder scratch(temp, "a reading of the day files");
    if (scratch.path.empty())
        return "cannot make a folder in " + temp.string() + ": " + scratch.error;
    std::string error;
    AccessoryRun run = on_scratch_drive(scratch.path, [&](const fs::path& timfile) {
        for (const DayDate& d : dates) {
            if (!(error = copy_day_files(folder, d, timfile)).empty())
                return;
            ofc_page_transfer(static_cast<int16_t>(d.year), static_cast<int16_t>(d.month - 1),
                              static_cast<int16_t>(d.day), 1);
            pages->push_back(take_page(d));
            if (!(error = empty_folder(timfile)).empty())
                return;
        }
    });
    if (error.empty() && (!run.finished || !run.alerts.empty()))
        error = "cannot read the day files: " + accessory_failure(run);
    if (!error.empty())
        pages->clear();
    return error;
}

std::string days_read(const DayDate& date, DayPage* page) {
    std::vector<DayPage> pages;
    std::string error = days_read_all({date}, &pages);
    if (error.empty())
        *page = pages.front();
    return error;
}

std::string days_folder(fs::path* folder) {
    DayFolder listed;
    std::string error = day_folder_list(&listed);
    *folder = listed.host;
    return error;
}

std::string days_store_all(const std::vector<DayPage>& pages, const fs::path& into,
                           std::string_view storer) {
    TempFolder scratch(into.parent_path(), storer);
    if (scratch.path.empty())
        return "cannot make a folder beside " + into.string() + ": " + std::strerror(errno);
    std::string error;
    AccessoryRun run = on_scratch_drive(scratch.path, [&](const fs::path& timfile) {
        for (const DayPage& page : pages) {
            put_page(page);
            const DayDate& d = page.date;
            int16_t year = static_cast<int16_t>(d.year), month = static_cast<int16_t>(d.month - 1),
                    day = static_cast<int16_t>(d.day);
            bool empty = ofc_page_empty();
            ofc_page_store(year, month, day);
            // A failure the store does not report (a renaming) shows in the page read back.
            ofc_page_transfer(year, month, day, 1);
            if (!empty && !same_page(take_page(d), page)) {
                error = "the day file of " + day_date_text(d) + " could not be written whole";
                return;
            }
            if (!(error = move_day_files(timfile, into)).empty())
                return;
        }
    });
    if (error.empty() && (!run.finished || !run.alerts.empty()))
        error = "cannot write the day files: " + accessory_failure(run);
    return error;
}

std::string day_page_text(const DayPage& page) {
    std::string out = "Day " + day_date_text(page.date) + "\n\nAppointments:\n";
    for (const PageRow& row : page.rows) {
        std::string line = "  " + padded(shown_time(row.time), 6);
        if (!row.text.empty())
            line += "  " + card_text_to_utf8(row.text);
        if (!row.alarm.text.empty())
            line += "  [alarm " + shown_time(row.alarm) + (row.alarm_went_off ? ", given]" : "]");
        out += without_trailing_blanks(line) + "\n";
    }
    out += "\nWork list:\n";
    for (size_t w = 0; w < page.work.size(); ++w)
        out += without_trailing_blanks("  " + std::to_string(w + 1) + ". " +
                                       card_text_to_utf8(page.work[w])) +
               "\n";
    out += "\nReminders:";
    for (const PageReminder& m : page.reminders)
        out += m.time.text.empty() ? "  -"
                                   : "  " + shown_time(m.time) + (m.went_off ? " (given)" : "");
    out += "\n";
    return out;
}

} // namespace exchange
