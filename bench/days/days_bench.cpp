// orva days export over a year of day files (and over a quarter and two years, to show that it
// grows with the number of files and no faster), beside reading the same pages through the
// accessory's own day file code, as the planner reads them (in place, and the way the export
// reads them: each day from a scratch drive that holds only its files), and beside reading the
// files' bytes from the host. Aim: the export of a year within 5 times the reading of its
// pages. The times are the process's CPU time, the accessory's thread included.
#include "exchange/base/accessory_run.h"
#include "exchange/days/days.h"
#include "exchange/days/days_import.h"
#include "exchange/days/ical.h"
#include "host/core/clock.h"
#include "office/dayfile.h"
#include "tests/kit/drive.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// A data folder whose day files hold days pages from 1 January 2026 on: four appointments,
// two with alarms, and a work-list line each.
struct Year {
    kit::TempDir dir;
    const fs::path& root = dir.path();

    explicit Year(int days) {
        configure();
        std::string ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n";
        std::chrono::sys_days first = std::chrono::year{2026} / 1 / 1;
        for (int k = 0; k < days; ++k) {
            std::chrono::year_month_day d{first + std::chrono::days{k}};
            char date[16];
            std::snprintf(date, sizeof date, "%04d%02u%02u", int(d.year()), unsigned(d.month()),
                          unsigned(d.day()));
            for (int hour : {8, 10, 13, 16}) {
                char start[32];
                std::snprintf(start, sizeof start, "%sT%02d0000", date, hour);
                ics += std::string("BEGIN:VEVENT\r\nDTSTART:") + start +
                       "\r\nSUMMARY:Appointment at " + std::to_string(hour) + "\r\n";
                if (hour % 8 == 0)
                    ics += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\n"
                           "TRIGGER:-PT15M\r\nEND:VALARM\r\n";
                ics += "END:VEVENT\r\n";
            }
            ics += std::string("BEGIN:VTODO\r\nDTSTART;VALUE=DATE:") + date +
                   "\r\nSUMMARY:Call the bank\r\nEND:VTODO\r\n";
        }
        ics += "END:VCALENDAR\r\n";
        exchange::DaysImportResult made = exchange::days_import(ics, {});
        if (!made.error.empty()) {
            std::fprintf(stderr, "cannot make the day files: %s\n", made.error.c_str());
            std::abort();
        }
    }
    void configure() const {
        if (!kit::drive_start(root, kit::clock_at({2026, 6, 1, 10, 0, 0})).empty())
            std::abort();
    }
    fs::path folder() const { return root / "C" / "PLANOX" / "TIMFILE"; }
};

void BM_ReadTheDayFiles(benchmark::State& state) {
    Year year(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        size_t bytes = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(year.folder())) {
            std::ifstream in(e.path(), std::ios::binary);
            bytes += std::string(std::istreambuf_iterator<char>(in), {}).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_ExportTheDayFiles(benchmark::State& state) {
    Year year(static_cast<int>(state.range(0)));
    exchange::IcalOptions options;
    options.installation = std::string(32, '0');
    options.zone = {exchange::IcalZone::Kind::Named, "Europe/Berlin"};
    for (auto _ : state) {
        year.configure();
        std::vector<exchange::DayDate> dates;
        std::vector<exchange::DayPage> pages;
        if (!exchange::days_with_files(&dates).empty() ||
            !exchange::days_read_all(dates, &pages).empty())
            std::abort();
        exchange::IcalText text = exchange::ical_format(pages, options);
        benchmark::DoNotOptimize(text.text.size());
    }
}

void BM_ReadInPlace(benchmark::State& state) {
    Year year(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        year.configure();
        std::vector<exchange::DayDate> dates;
        if (!exchange::days_with_files(&dates).empty())
            std::abort();
        exchange::accessory_run([&] {
            ofc_use_drive('C' - 'A');
            for (const exchange::DayDate& d : dates)
                ofc_page_transfer(int16_t(d.year), int16_t(d.month - 1), int16_t(d.day), 1);
        });
    }
}

void BM_ReadThePages(benchmark::State& state) {
    Year year(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        year.configure();
        std::vector<exchange::DayDate> dates;
        std::vector<exchange::DayPage> pages;
        if (!exchange::days_with_files(&dates).empty() ||
            !exchange::days_read_all(dates, &pages).empty())
            std::abort();
        benchmark::DoNotOptimize(pages.size());
    }
}

} // namespace

BENCHMARK(BM_ReadInPlace)
    ->Arg(91)
    ->Arg(365)
    ->Arg(730)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadThePages)
    ->Arg(91)
    ->Arg(365)
    ->Arg(730)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTheDayFiles)
    ->Arg(91)
    ->Arg(365)
    ->Arg(730)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTheDayFiles)
    ->Arg(91)
    ->Arg(365)
    ->Arg(730)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
