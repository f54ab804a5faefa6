// Fuzz target: a day file and the alarm record -> the office's page transfer. The files are
// today's day file (the DOS clock is at 1987-03-14 09:00, so C:\PLANOX\TIMFILE\00140387)
// and C:\PLANOX\TIMFILE\00000100. On the accessory's thread: ofc_go_today reads the page and
// the alarm record as start-up does, ofc_page_transfer(1987, 2, 14, 0) writes the page back,
// direction 1 reads it again, and ofc_tick gives the calls that are due, alerts and all.
// Input: a flags byte (bit 0 a day file, bit 1 the day bytes go to 00140387.TMP instead, as an
// interrupted replacement leaves them, bit 2 an alarm record), the alarm record's length n,
// n bytes of alarm record, then the day file's bytes.
// Every page text must end with a NUL inside its buffer; the page read back must be the page
// written; no handle may stay open, and nothing outside the drives may change.
#include "accessory_state.h"
#include "temp_drive.h"

#include "host/dos/faults.h"
#include "office/clock.h"
#include "office/dayfile.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"
#include "tests/kit/accessory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int16_t kYear = 1987, kMonth = 2, kDay = 14; // month 0..11
constexpr const char* kDayFile = "PLANOX/TIMFILE/00140387";
constexpr const char* kAlarmFile = "PLANOX/TIMFILE/00000100";

// The page's objects in OFFICETREE: work list, times, texts, reminders, alarm times.
std::vector<int16_t> page_objects() {
    std::vector<int16_t> objects;
    for (int16_t o = OFC_WORK_FIRST; o <= OFC_ALARM_FIRST + 10; ++o)
        if (o != OFC_TIME_FIRST + 11 && o != OFC_REMIND_FIRST + 3)
            objects.push_back(o);
    return objects;
}

struct Page {
    std::vector<std::string> texts;
    std::vector<bool> went_off;
    bool operator==(const Page&) const = default;
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "day page: %s\n", what.c_str());
    std::abort();
}

// The page as the buffers hold it; a text without its NUL is a fault.
Page page_now() {
    Page page;
    for (int16_t o : page_objects()) {
        const TEDINFO* ted = ob_tedinfo(OFFICETREE[o]);
        if (strnlen(ted->te_ptext, size_t(ted->te_txtlen)) >= size_t(ted->te_txtlen))
            fail("OFFICETREE object " + std::to_string(o) + " has no NUL within its buffer");
        page.texts.emplace_back(ted->te_ptext);
    }
    for (uint8_t flag : page_went_off)
        page.went_off.push_back(flag != 0);
    return page;
}

struct Run {
    Page first, again;
};

Run& run() {
    static Run r;
    return r;
}

void body() {
    ofc_go_today();
    run().first = page_now();
    ofc_page_transfer(kYear, kMonth, kDay, 0);
    ofc_page_transfer(kYear, kMonth, kDay, 1);
    run().again = page_now();
    ofc_tick();
    page_now();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    fuzz::accessory_reset();
    const char* bytes = reinterpret_cast<const char*>(data);
    size_t alarm_size = std::min<size_t>(data[1], size - 2);
    std::string alarm(bytes + 2, alarm_size);
    std::string day(bytes + 2 + alarm_size, size - 2 - alarm_size);
    if (data[0] & 1)
        fuzz::drive_write((data[0] & 2) ? std::string(kDayFile) + ".TMP" : kDayFile, day);
    if (data[0] & 4)
        fuzz::drive_write(kAlarmFile, alarm);
    kit::hurried_run(body);
    if (!(run().again == run().first))
        fail("the page read back differs from the page written");
    if (host::dos::dos_open_handles() != 0)
        fail("a file stayed open");
    fuzz::drive_check_confined();
    return 0;
}
