// Day pages read through the accessory's own day file code: which days have a file, and what
// the page of a day holds, with the alarm slot times as the accessory's clock takes them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

struct DayDate {
    int year = 0, month = 0, day = 0; // month 1..12
    auto operator<=>(const DayDate&) const = default;
};

// "YYYY-MM-DD" of a real calendar day; nullopt otherwise.
std::optional<DayDate> day_date_parse(std::string_view text);
std::string day_date_text(const DayDate& date); // "2026-12-22"

// A time of the page: its typed characters and, when it has any, the accessory's value
// hour << 8 | minute (0xFFFF for an empty field). valid: four digits (a blank may lead) that
// make a time of day.
struct PageTime {
    std::string text; // as typed, code page 437
    uint16_t value = 0xFFFF;
    bool valid = false;
    int minutes() const { return (value >> 8) * 60 + (value & 0xFF); }
};

struct PageRow {
    PageTime time;    // the appointment time (" 800" .. "1800" on an empty page)
    std::string text; // code page 437
    PageTime alarm;
    bool alarm_went_off = false; // the alarm went off
};

struct PageReminder {
    PageTime time;
    bool went_off = false; // the alarm went off
};

struct DayPage {
    DayDate date;
    std::array<PageRow, 11> rows;
    std::array<std::string, 6> work; // code page 437
    std::array<PageReminder, 3> reminders;
};

// The DOS name of the date's day file: "00" + day, month and the year's last two digits.
std::string day_file_name(const DayDate& date);

// The year a day file's two digits stand for: the one nearest to today's year, from 49
// years ahead down to 50 years back.
int day_year_nearest(int two_digits, int today_year);

// Everything below runs the accessory's code over the DOS services as the program set them up
// (the day files are in \PLANOX\TIMFILE on the current drive). Each returns "" or what went
// wrong. Reading changes no file: the pages are what the program shows after its repairs.

// Today's date by the DOS clock.
DayDate days_today();
// The dates of the day files, sorted; the file names' years by day_year_nearest from today.
std::string days_with_files(std::vector<DayDate>* dates);
// The page of the date as the accessory reads it (an empty page when the day has no file).
std::string days_read(const DayDate& date, DayPage* page);
// Several pages in one run of the accessory.
std::string days_read_all(const std::vector<DayDate>& dates, std::vector<DayPage>* pages);

// The host folder of the day files.
std::string days_folder(std::filesystem::path* folder);

// Stores each page as the planner does (its day file replaced, or removed when the page is
// empty) into the host folder into, whose day files have their DOS names; the files are made
// in a scratch folder beside it and moved in, one day at a time. storer names what stores them
// ("a sync"), should a run killed meanwhile leave the scratch folder behind.
std::string days_store_all(const std::vector<DayPage>& pages, const std::filesystem::path& into,
                           std::string_view storer);

// The page as plain text for the terminal, UTF-8.
std::string day_page_text(const DayPage& page);

} // namespace exchange
