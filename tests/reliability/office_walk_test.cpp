// The office's writes, with a fault at each of their calls in turn: leaving a planner page
// (changed, new, emptied), an appointment alarm storing today's page with the mark that it went
// off, the alarm record saved, a reading with a page typed over it, and the readings that take over
// an interrupted replacement. After a power cut before any call, or a failed call, each day file
// and the alarm record is the old or the new one, no temporary file stays, the user is warned of a
// lost write, nothing else changes; and each operation changes its file when nothing fails.
#include "tests/kit/walk.h"

#include "host/aes/forms/form_error.h"
#include "host/front/loop/keys.h"
#include "office/clock.h"
#include "office/dayfile.h"
#include "office/planner.h"
#include "support/calendar/calendar.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"

#include <sstream>

#include <gtest/gtest.h>

namespace kit {
namespace {

using host::aes::ModalInfo;

// Monday 1 September 1986, half a minute after an alarm time of 9:30.
constexpr host::dos::DosClock kClock{1986, 9, 1, 9, 30, 30};
const std::string kToday = "PLANOX/TIMFILE/00010986";
const std::string kTomorrow = "PLANOX/TIMFILE/00020986";
const std::string kThird = "PLANOX/TIMFILE/00030986";
const std::string kFourth = "PLANOX/TIMFILE/00040986";
const std::string kAlarmRecord = "PLANOX/TIMFILE/00000100";

// Today: a dentist at 9:00 with an alarm at 9:30; tomorrow: a lunch in row 1 and a work list to
// its last line;
// the 4th: a meeting in row 1 alone. The alarm call is set for 7:00, on, and gone off today.
void write_fixture_pages() {
    ofc_clear_page();
    obj_set_text(OFFICETREE, OFC_TEXT_FIRST + 1, "Dentist");
    obj_set_text(OFFICETREE, OFC_ALARM_FIRST + 1, "0930");
    ofc_page_transfer(1986, 8, 1, 0);
    ofc_clear_page();
    obj_set_text(OFFICETREE, OFC_TEXT_FIRST, "Lunch with Bert");
    obj_set_text(OFFICETREE, OFC_WORK_FIRST, "Write the yearly report");
    obj_set_text(OFFICETREE, OFC_WORK_FIRST + 5, "and the work list");
    ofc_page_transfer(1986, 8, 2, 0);
    ofc_clear_page();
    obj_set_text(OFFICETREE, OFC_TEXT_FIRST, "Meeting");
    ofc_page_transfer(1986, 8, 4, 0);
    ofc_alarm = ALARMREC{0x0700, 0, 1, 1};
    ofc_save_alarm();
}

void go_today() {
    ofc_go_today();
}

int16_t day_cell(int16_t day) {
    return static_cast<int16_t>(CAL_CELL_FIRST + ofc_cal.lead[ofc_cal.shown_month] + day);
}

void plan_tomorrow() {
    ofc_planner(day_cell(2));
}
void plan_third() {
    ofc_planner(day_cell(3));
}
void plan_fourth() {
    ofc_planner(day_cell(4));
}
void tick() {
    ofc_tick();
}
void alarm_at_quarter_past() {
    ofc_set_alarm_minute(15);
}

// The next start, and the planner opening the days the operations change.
void reopen_office() {
    ofc_go_today();
    for (int16_t day : {2, 3, 4})
        ofc_page_transfer(1986, 8, day, 1);
}

std::vector<Step> alerts_by_return(const ModalInfo& modal) {
    if (modal.kind == ModalInfo::Kind::Alert)
        return {key_step(KEY_RETURN)};
    return {};
}

// In the planner the first appointment text has the cursor; the steps go there, then EXIT.
Answer planner_steps(std::vector<Step> steps) {
    return [steps](const ModalInfo& modal) {
        if (modal.kind != ModalInfo::Kind::Dialog)
            return alerts_by_return(modal);
        std::vector<Step> all = steps;
        all.push_back(button_step("EXIT"));
        return all;
    };
}

Answer planner_typing(const std::string& text) {
    return planner_steps(type_steps(text));
}

// The day file or record and its temporary file, as files hold them.
Files file_and_temp(const Files& files, const std::string& path) {
    Files both;
    for (const std::string& p : {path, path + ".TMP"})
        if (files.contains(p))
            both[p] = files.at(p);
    return both;
}

// The unarmed run changes the file: else the walk would try nothing.
WalkCheck changes_the_file(std::string path) {
    return [path](const WalkRun& run) -> std::vector<std::string> {
        if (run.failure || file_and_temp(run.after, path) != file_and_temp(run.disks[1], path))
            return {};
        return {path + " is left as it was"};
    };
}

WalkCase office_case(std::string name, void (*action)(), Answer answer, std::string changed) {
    static const Files fixture = walk_files_made_by(write_fixture_pages, kClock);
    WalkCase c;
    c.name = std::move(name);
    c.initial = fixture;
    c.clock = kClock;
    c.setup = go_today;
    c.action = action;
    c.reopen = reopen_office;
    c.answer = std::move(answer);
    c.watched = {watch_file(changed)};
    c.check = changes_the_file(changed);
    return c;
}

// A file as a replacement interrupted between the deletion and the renaming leaves it: the whole
// new copy in the temporary file alone, which the reading takes over.
Files in_temp_alone(Files files, const std::string& path) {
    files[path + ".TMP"] = files.at(path);
    files.erase(path);
    return files;
}

// The file as the office takes it: a temporary file without the file is the file.
Watched watch_taking_temp(const std::string& path) {
    Watched plain = watch_file(path);
    Watched w = plain;
    w.read = [plain, path](const Files& files) {
        Files taken = files;
        auto temp = taken.find(path + ".TMP");
        if (temp != taken.end() && !taken.contains(path)) {
            taken[path] = temp->second;
            taken.erase(temp);
        }
        return plain.read(taken);
    };
    return w;
}

void read_tomorrow() {
    ofc_page_transfer(1986, 8, 2, 1);
}

// Reading after an interrupted replacement: the faults go into the reading's calls, from a closed
// file.
WalkCase reading_after_interruption(std::string name, void (*read)(), const std::string& path) {
    WalkCase c = office_case(std::move(name), read, alerts_by_return, path);
    c.initial = in_temp_alone(c.initial, path);
    c.setup = nullptr;
    c.watched = {watch_taking_temp(path)};
    return c;
}

// Every text of the page in memory, the times and alarms too, and the marks of alarms gone off.
std::string held_page() {
    std::string text;
    for (const auto& [first, count] : {std::pair{OFC_ALARM_FIRST, 11},
                                       {OFC_REMIND_FIRST, 3},
                                       {OFC_TIME_FIRST, 11},
                                       {OFC_TEXT_FIRST, 11},
                                       {OFC_WORK_FIRST, 6}})
        for (int16_t k = 0; k < count; k++)
            text += std::string(obj_text_ptr(OFFICETREE, static_cast<int16_t>(first + k))) + "|";
    for (uint8_t mark : page_went_off)
        text += std::to_string(mark) + " ";
    return text;
}

// Tomorrow's page as a whole reading leaves it in memory, and an empty page; made before the calls
// under test, which start with today's page in memory.
std::string whole_page, empty_page;

void pages_read_and_today_shown() {
    go_today();
    read_tomorrow();
    whole_page = held_page();
    ofc_clear_page();
    empty_page = held_page();
    ofc_page_transfer(1986, 8, 1, 1);
}

const std::string kWholeRead = "the page of the file", kEmptyRead = "an empty page";

std::string page_read() {
    std::string held = held_page();
    return held == whole_page ? kWholeRead : held == empty_page ? kEmptyRead : "another page";
}

void type_over_tomorrow() {
    obj_set_text(OFFICETREE, OFC_TEXT_FIRST, "new");
    ofc_page_store(1986, 8, 2);
}

// An alert string "[icon][line|line][button|button]" as modal_text names the alert it shows.
std::string alert_text(const std::string& alert) {
    std::vector<std::string> parts;
    for (size_t at = 0; (at = alert.find('[', at)) != std::string::npos; ++at)
        parts.push_back(alert.substr(at + 1, alert.find(']', at) - at - 1));
    auto items = [](const std::string& part) {
        std::vector<std::string> items;
        std::istringstream in(part);
        for (std::string item; std::getline(in, item, '|');) {
            item.erase(0, item.find_first_not_of(' '));
            item.erase(item.find_last_not_of(' ') + 1);
            items.push_back(item);
        }
        return items;
    };
    std::string text = "alert:";
    for (const std::string& line : items(parts.at(1)))
        text += (text.back() == ':' ? " " : " | ") + line;
    for (const std::string& button : items(parts.at(2)))
        text += " [" + button + "]";
    return text;
}

// A reading the disk refuses leaves an empty page and shows the failure's own alert, that alone;
// a page typed over it then replaces nothing. A reading that came through whole leaves the file's
// page, and the page typed over it is stored, whatever call of the reading failed.
std::vector<std::string> typed_over_reading(const WalkRun& run) {
    std::vector<std::string> wrong = changes_the_file(kTomorrow)(run);
    if (!run.claim)
        return {"the reading does not end"};
    if (!run.failure) {
        if (*run.claim != kWholeRead)
            wrong.push_back("the reading leaves " + *run.claim);
        return wrong;
    }
    uint32_t first_change = 1;
    while (first_change + 1 < run.disks.size() &&
           run.disks[first_change] == run.disks[first_change + 1])
        first_change++;
    std::vector<std::string> alerts;
    for (const std::string& modal : run.modals)
        if (modal.starts_with("alert:"))
            alerts.push_back(modal);
    auto tomorrow = [](const Files& files) { return file_and_temp(files, kTomorrow); };
    if (*run.claim == kEmptyRead) {
        std::vector<std::string> expected{
            alert_text(host::aes::form_error_text(run.failure->error))};
        if (alerts != expected) {
            std::string shown;
            for (const std::string& alert : alerts)
                shown += (shown.empty() ? "" : ", ") + alert;
            wrong.push_back("a refused reading shows " + (shown.empty() ? "no alert" : shown) +
                            ", not only " + expected[0]);
        }
        if (tomorrow(run.after) != tomorrow(run.disks[1]))
            wrong.push_back("the page typed over a refused reading replaces the file");
    } else if (*run.claim == kWholeRead) {
        if (run.call < first_change && tomorrow(run.after) != tomorrow(run.disks.back()))
            wrong.push_back("the page typed over a whole reading is not stored");
    } else {
        wrong.push_back("the reading leaves " + *run.claim);
    }
    return wrong;
}

// Reading a day file, every call of it refused in turn, then a page typed over what it left.
WalkCase typing_over_a_reading() {
    WalkCase c = office_case("DayReadThenTypedOver", read_tomorrow, alerts_by_return, kTomorrow);
    c.setup = pages_read_and_today_shown;
    c.claim = page_read;
    c.finish = type_over_tomorrow;
    c.check = typed_over_reading;
    return c;
}

std::vector<WalkCase> office_cases() {
    return {
        office_case("PlannerPageChanged", plan_tomorrow, planner_typing(" at noon"), kTomorrow),
        office_case("PlannerPageNew", plan_third, planner_typing("Call Carl"), kThird),
        office_case("PlannerPageEmptied", plan_fourth, planner_steps({key_step(KEY_ESC)}), kFourth),
        office_case("AlarmStoresTodaysPage", tick, alerts_by_return, kToday),
        office_case("AlarmRecordSaved", alarm_at_quarter_past, alerts_by_return, kAlarmRecord),
        typing_over_a_reading(),
        reading_after_interruption("DayReadAfterInterruptedReplacement", read_tomorrow, kTomorrow),
        reading_after_interruption("AlarmRecordReadAfterInterruptedSave", go_today, kAlarmRecord),
    };
}

class OfficeFaults : public ::testing::TestWithParam<WalkCase> {};

TEST_P(OfficeFaults, APowerCutOrFailureAtAnyCallLeavesTheOldOrTheNewFile) {
    for (const std::string& finding : walk_check(GetParam()))
        ADD_FAILURE() << finding;
}

INSTANTIATE_TEST_SUITE_P(Operations, OfficeFaults, ::testing::ValuesIn(office_cases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace kit
