// The DOS clock. Moments are milliseconds of local civil time counted from 1 January 1980,
// with no time zone or daylight saving in between, so setting a date moves the clock by whole
// days and setting a time keeps the seconds and hundredths exactly.
#include "host/dos/dos_clock.h"

#include "host/core/calendar.h"
#include "host/core/clock.h"

#include <ctime>

namespace host::dos {
namespace {

constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kMsPerMinute = 60 * kMsPerSecond;
constexpr int64_t kMsPerHour = 60 * kMsPerMinute;
constexpr int64_t kMsPerDay = 24 * kMsPerHour;
constexpr int kFirstYear = 1980, kLastYear = 2099;

struct State {
    int64_t start_ms = 0;  // the moment at which host::clock::now_ms() reads 0
    int64_t offset_ms = 0; // what setting the date and time added
};

State& state() {
    static State s;
    return s;
}

int64_t days_from_civil(int year, int month, int day) {
    return calendar::days_since_epoch({year, month, day});
}

int64_t epoch_days() {
    return days_from_civil(kFirstYear, 1, 1);
}

int64_t moment_ms(int year, int month, int day, int64_t time_of_day_ms) {
    return (days_from_civil(year, month, day) - epoch_days()) * kMsPerDay + time_of_day_ms;
}

int64_t host_local_ms() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    int64_t time_of_day = local.tm_hour * kMsPerHour + local.tm_min * kMsPerMinute +
                          local.tm_sec * kMsPerSecond + now.tv_nsec / 1000000;
    return moment_ms(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, time_of_day);
}

int64_t now_moment_ms() {
    const State& s = state();
    return s.start_ms + static_cast<int64_t>(host::clock::now_ms()) + s.offset_ms;
}

int64_t floor_div(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

// now_ms() already counts from the host's first reading, so it is taken off the start.
void clock_reset() {
    state() = State{};
    state().start_ms = host_local_ms() - static_cast<int64_t>(host::clock::now_ms());
}

bool clock_valid_date(int year, int month, int day) {
    return year >= kFirstYear && year <= kLastYear && calendar::real_date(year, month, day);
}

bool clock_start_at(const DosClock& c) {
    if (!clock_valid_date(c.year, c.month, c.day) || c.hour < 0 || c.hour > 23 || c.minute < 0 ||
        c.minute > 59 || c.second < 0 || c.second > 59)
        return false;
    state() = State{};
    state().start_ms =
        moment_ms(c.year, c.month, c.day,
                  c.hour * kMsPerHour + c.minute * kMsPerMinute + c.second * kMsPerSecond);
    return true;
}

DosDateTime clock_now() {
    int64_t moment = now_moment_ms();
    int64_t days = floor_div(moment, kMsPerDay);
    int64_t ms = moment - days * kMsPerDay;
    DosDateTime t{};
    calendar::Date date = calendar::date_of(days + epoch_days());
    t.year = date.year, t.month = date.month, t.day = date.day;
    t.hour = static_cast<int>(ms / kMsPerHour);
    t.minute = static_cast<int>(ms / kMsPerMinute % 60);
    t.second = static_cast<int>(ms / kMsPerSecond % 60);
    t.hundredths = static_cast<int>(ms % kMsPerSecond / 10);
    return t;
}

bool clock_set_date(int year, int month, int day) {
    if (!clock_valid_date(year, month, day))
        return false;
    DosDateTime now = clock_now();
    int64_t days =
        days_from_civil(year, month, day) - days_from_civil(now.year, now.month, now.day);
    state().offset_ms += days * kMsPerDay;
    return true;
}

bool clock_set_time(int hour, int minute, int second, int hundredths) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        hundredths < 0 || hundredths > 99)
        return false;
    DosDateTime now = clock_now();
    auto time_ms = [](int h, int m, int s, int cs) {
        return h * kMsPerHour + m * kMsPerMinute + s * kMsPerSecond + cs * 10;
    };
    state().offset_ms += time_ms(hour, minute, second, hundredths) -
                         time_ms(now.hour, now.minute, now.second, now.hundredths);
    return true;
}

} // namespace host::dos
