// The office tests' world: fake GEM, shell and trees, the host DOS over a temporary folder with a
// fixed clock.
#include "office_env.h"

#include "host/core/sound.h"
#include "host/dos/config.h"
#include "host/dos/faults.h"
#include "office/clock.h"
#include "office/dayfile.h"
#include "office/entry.h"
#include "office/planner.h"
#include "support/calendar/calendar.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"

namespace {

const kit::TempDrive* drive; // the running test's
int bell_count;

void count_bell(int, int) {
    bell_count++;
}

} // namespace

namespace env {

// ASSERT_TRUE needs a void function and leaves only this one: after a failure the calling test
// still runs on.
void set_clock(int year, int month, int day, int hour, int minute, int second) {
    ASSERT_TRUE(host::dos::clock_start_at({year, month, day, hour, minute, second}));
}

std::string timfile(const std::string& name) {
    return drive->timfile(name).string();
}

bool exists(const std::string& name) {
    return std::filesystem::exists(timfile(name));
}

std::vector<uint8_t> read(const std::string& name) {
    std::string bytes = kit::host_read(timfile(name));
    return {bytes.begin(), bytes.end()};
}

void write(const std::string& name, const std::vector<uint8_t>& bytes) {
    kit::host_write(timfile(name), {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::string office_text(int16_t obj) {
    return obj_text_ptr(OFFICETREE, obj);
}
std::string cal_text(int16_t obj) {
    return obj_text_ptr(CALTREE, obj);
}
void set_office_text(int16_t obj, const std::string& text) {
    obj_set_text(OFFICETREE, obj, text.c_str());
}

// As the accessory finds itself at start-up, on drive C.
void reset_office() {
    ofc_reset();
    ofc_use_drive('C' - 'A');
}

int beeps() {
    return bell_count;
}

} // namespace env

void OfficeTest::SetUp() {
    drive = &drive_;
    host::sound::reset();
    host::sound::set_sink(count_bell);
    bell_count = 0;
    ASSERT_EQ(drive_.start(kit::clock_at({1986, 9, 1, 8, 0, 0})), "");
    fake::reset();
    fake::reset_shell();
    fake::reset_office_trees();
    env::reset_office();
}

void OfficeTest::TearDown() {
    host::dos::dos_reset();
    host::dos::faults_reset();
}
