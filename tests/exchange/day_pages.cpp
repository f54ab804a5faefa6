// The sample pages, typed into OFFICETREE's fields and stored as the planner stores them, on
// the accessory's thread with its trees prepared.
#include "day_pages.h"

#include "exchange/base/accessory_run.h"
#include "office/dayfile.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"
#include "tests/kit/drive.h"

namespace days_fixture {
namespace {

void text(int16_t object, const char* value) {
    obj_set_text(OFFICETREE, object, value);
}

// Takes the month as 1 to 12 and passes it on counted from 0, so December goes in as 11. The
// closing 0 makes ofc_page_transfer write the page; read_in_place passes 1 there to read one.
void store(int year, int month, int day) {
    ofc_page_transfer(static_cast<int16_t>(year), static_cast<int16_t>(month - 1),
                      static_cast<int16_t>(day), 0);
}

void write_pages() {
    ofc_use_drive('C' - 'A');

    ofc_clear_page();
    text(OFC_TEXT_FIRST + 0, "Team meeting, room 3");
    text(OFC_ALARM_FIRST + 0, "0745");
    page_went_off[0] = 1;
    text(OFC_TEXT_FIRST + 2, "Dentist; bring card");
    text(OFC_ALARM_FIRST + 2, "0945");
    text(OFC_TIME_FIRST + 4, "1230");
    text(OFC_TEXT_FIRST + 4, "Lunch with M\x81ller");
    text(OFC_ALARM_FIRST + 10, "1900"); // row 11: an alarm without a text
    text(OFC_WORK_FIRST + 0, "Call the bank");
    text(OFC_WORK_FIRST + 2, "Write report");
    text(OFC_REMIND_FIRST + 0, "0930");
    page_went_off[11] = 1;
    text(OFC_REMIND_FIRST + 1, "1400");
    store(2026, 12, 22);

    ofc_clear_page();
    text(OFC_TEXT_FIRST + 3, "Late");
    text(OFC_ALARM_FIRST + 3, "2570");
    store(2026, 12, 23);

    ofc_clear_page();
    text(OFC_WORK_FIRST + 0, "Buy stamps");
    store(2027, 1, 5);

    ofc_clear_page();
    text(OFC_TEXT_FIRST + 1, "Old appointment");
    store(1986, 1, 15);
    ofc_clear_page();
}

} // namespace

std::string write_sample_days(const std::string& data_dir) {
    if (std::string error = kit::drive_start(data_dir, kit::clock_at(kClock)); !error.empty())
        return error;
    exchange::AccessoryRun run = exchange::accessory_run(write_pages);
    return run.finished && run.alerts.empty() ? "" : exchange::accessory_failure(run);
}

std::string read_in_place(const exchange::DayDate& date) {
    exchange::AccessoryRun run = exchange::accessory_run([&] {
        ofc_use_drive('C' - 'A');
        ofc_page_transfer(static_cast<int16_t>(date.year), static_cast<int16_t>(date.month - 1),
                          static_cast<int16_t>(date.day), 1);
    });
    return run.finished && run.alerts.empty() ? "" : exchange::accessory_failure(run);
}

} // namespace days_fixture
