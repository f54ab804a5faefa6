// Calendar dates through std::chrono's civil calendar. Values are checked before they become
// chrono's months and days, which hold only 0..255.
#include "host/core/calendar.h"

#include <chrono>

namespace host::calendar {
namespace {

std::chrono::year_month_day civil(Date d) {
    return {std::chrono::year{d.year}, std::chrono::month{static_cast<unsigned>(d.month)},
            std::chrono::day{static_cast<unsigned>(d.day)}};
}

} // namespace

bool real_date(int year, int month, int day) {
    if (year < -32767 || year > 32767 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    return civil({year, month, day}).ok();
}

int64_t days_since_epoch(Date date) {
    return std::chrono::sys_days{civil(date)}.time_since_epoch().count();
}

Date date_of(int64_t days_since_epoch) {
    std::chrono::year_month_day d{std::chrono::sys_days{std::chrono::days{days_since_epoch}}};
    return {static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
            static_cast<int>(static_cast<unsigned>(d.day()))};
}

} // namespace host::calendar
