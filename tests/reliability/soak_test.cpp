// Three days and a night of the whole accessory in virtual time, the calendar open: eleven
// appointment alarms a day a few minutes apart, a work-list reminder and the daily alarm call.
// Every call comes exactly once, at its minute, after its tones; the day changes follow at
// midnight; no file stays open and the memory stays flat; the run takes seconds.
#include "tests/kit/disk.h"
#include "tests/kit/host_reset.h"
#include "tests/kit/walk.h"

#include "host/aes/menus/menus.h"
#include "host/aes/queue/modal.h"
#include "host/core/clock.h"
#include "host/core/rect.h"
#include "host/core/sound.h"
#include "host/dos/faults.h"
#include "host/front/loop/keys.h"
#include "host/front/loop/run_loop.h"
#include "office/dayfile.h"
#include "shell/start.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"
#include "windows/windows.h"

#include <deque>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace kit {
namespace {

using host::aes::ModalInfo;

constexpr host::dos::DosClock kStart{1986, 9, 1, 8, 0, 0};
constexpr uint64_t kMinute_ms = 60'000, kHour_ms = 60 * kMinute_ms;
constexpr uint64_t kRun_ms = 64 * kHour_ms + 30 * kMinute_ms; // to half past midnight of day 4
constexpr int kRows = 11;
constexpr int kAppointmentTones = 44, kAlarmCallTones = 14; // entries, rests included
constexpr long kRssSlack_kb = 256;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeasured = false; // freed memory waits in the sanitizer's quarantine
#else
constexpr bool kMemoryMeasured = true;
#endif

// One day page: the first alarm, the minutes between the rows' alarms, the reminder time.
struct DayPlan {
    int day, first_minute, step_minutes, reminder_minute;
};
constexpr DayPlan kDays[] = {
    {1, 8 * 60 + 10, 5, 9 * 60 + 30},
    {2, 12 * 60, 10, 15 * 60},
    {3, 23 * 60, 5, 23 * 60 + 55},
};

// A time field's four digits.
std::string hhmm(int minute) {
    return {static_cast<char>('0' + minute / 600), static_cast<char>('0' + minute / 60 % 10),
            static_cast<char>('0' + minute % 60 / 10), static_cast<char>('0' + minute % 10)};
}

std::string row_text(int day, int row) {
    return "Sep " + std::to_string(day) + " row " + std::to_string(row + 1);
}

// The day pages and the alarm call (7:00, on, already gone off today), as the office writes them.
void write_days() {
    for (const DayPlan& d : kDays) {
        ofc_clear_page();
        for (int row = 0; row < kRows; ++row) {
            obj_set_text(OFFICETREE, OFC_TEXT_FIRST + row, row_text(d.day, row).c_str());
            obj_set_text(OFFICETREE, OFC_ALARM_FIRST + row,
                         hhmm(d.first_minute + row * d.step_minutes).c_str());
        }
        obj_set_text(OFFICETREE, OFC_WORK_FIRST, "Weekly report");
        obj_set_text(OFFICETREE, OFC_REMIND_FIRST, hhmm(d.reminder_minute).c_str());
        ofc_page_transfer(1986, 8, static_cast<int16_t>(d.day), 0);
    }
    ofc_alarm = ALARMREC{0x0700, 0, 1, 1};
    ofc_save_alarm();
}

// A call as it should come: the day, the minute of the day, a text its alert holds and how
// many tones come before it.
struct Call {
    int day, minute;
    std::string text;
    int tones;
};

std::vector<Call> expected_calls() {
    std::vector<Call> calls;
    for (const DayPlan& d : kDays) {
        if (d.day > 1)
            calls.push_back({d.day, 7 * 60, "You have an alarm call!", kAlarmCallTones});
        for (int row = 0; row < kRows; ++row)
            calls.push_back({d.day, d.first_minute + row * d.step_minutes, row_text(d.day, row),
                             kAppointmentTones});
        calls.push_back(
            {d.day, d.reminder_minute, "You wanted to be reminded about", kAppointmentTones});
    }
    std::sort(calls.begin(), calls.end(), [](const Call& a, const Call& b) {
        return a.day != b.day ? a.day < b.day : a.minute < b.minute;
    });
    return calls;
}

// An alert as it came: the DOS date and minute when it opened, its lines.
struct Shown {
    int day, minute;
    std::string lines;
};

// Once an hour of virtual time: what the accessory holds open and shows.
struct Sample {
    int day, hour;
    int handles;
    long rss_kb;
    int shown_day; // the calendar's date box
    bool calendar_open;
};

long rss_kb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The person: opens the calendar from the Desk menu, answers every alert with Return (OK, or
// Cancel for the reminder) and otherwise lets the time run to the end.
class SoakFrontend final : public host::front::Frontend {
  public:
    void present() override {}
    uint64_t now_ms() override { return time_.now_ms(); }
    void sound(int, int) override {}

    host::front::Poll next(std::optional<uint64_t> deadline_ms) override {
        if (!calendar_asked_) {
            calendar_asked_ = true;
            ask_for_calendar();
        }
        sample();
        if (pending_.empty())
            answer_modal();
        if (!pending_.empty()) {
            host::InputEvent event = pending_.front();
            pending_.pop_front();
            return {host::front::Poll::Kind::Event, event, 0};
        }
        if (host::aes::modal_open() || !deadline_ms || now_ms() >= kRun_ms)
            return {host::front::Poll::Kind::End, {}, host::aes::modal_open() || !deadline_ms};
        time_.advance_to(std::max(*deadline_ms, now_ms() + 1));
        return {host::front::Poll::Kind::Deadline, {}, 0};
    }

    std::vector<Shown> shown;
    std::vector<Sample> samples;

  private:
    void ask_for_calendar() {
        for (const host::aes::MenuTitleInfo& title : host::aes::menus_info().titles)
            for (const host::aes::MenuItemInfo& item : title.items)
                if (item.text.find("Calender") != std::string::npos) {
                    GRECT t = title.rect, i = item.rect;
                    int16_t x = host::rect_centre_x(i), y = host::rect_centre_y(i);
                    pending_.push_back(
                        {host::InputKind::Move, host::rect_centre_x(t), host::rect_centre_y(t), 0});
                    pending_.push_back({host::InputKind::Press, x, y, 0});
                    pending_.push_back({host::InputKind::Release, x, y, 0});
                }
    }

    void answer_modal() {
        const ModalInfo& modal = host::aes::modal_info();
        if (modal.kind != ModalInfo::Kind::Alert)
            return;
        host::dos::DosDateTime now = host::dos::clock_now();
        std::string lines;
        for (const std::string& line : modal.lines)
            lines += line + "|";
        shown.push_back({now.day, now.hour * 60 + now.minute, lines});
        pending_.push_back({host::InputKind::Key, 0, 0, KEY_RETURN});
    }

    void sample() {
        host::dos::DosDateTime now = host::dos::clock_now();
        if (!samples.empty() && samples.back().day == now.day && samples.back().hour == now.hour)
            return;
        samples.push_back({now.day, now.hour, host::dos::dos_open_handles(), rss_kb(),
                           text_to_int(obj_text_ptr(CALTREE, CAL_DAY), 2),
                           acc_office_win.handle != 0});
    }

    host::clock::VirtualTime time_;
    bool calendar_asked_ = false;
    std::deque<host::InputEvent> pending_;
};

// The sound log's tones: time in ms and frequency.
std::vector<std::pair<uint64_t, int>> read_tones(const std::filesystem::path& log) {
    std::vector<std::pair<uint64_t, int>> tones;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("#"))
            continue;
        std::istringstream fields(line);
        uint64_t ms = 0;
        int freq = 0;
        fields >> ms >> freq;
        tones.emplace_back(ms, freq);
    }
    return tones;
}

uint64_t call_ms(const Call& c) {
    int start = kStart.hour * 60 + kStart.minute;
    return static_cast<uint64_t>((c.day - kStart.day) * 24 * 60 + c.minute - start) * kMinute_ms;
}

class Soak : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static TempDir data;
        disk_write(data.path() / "C", walk_files_made_by(write_days, kStart));
        host_begin(data.path(), kStart);
        log_ = data.path() / "sound.log";
        ASSERT_TRUE(host::sound::open_log(log_.string()));
        frontend_ = new SoakFrontend;
        status_ = host::front::run(*frontend_, acc_start);
        host::sound::reset();
    }

    static inline SoakFrontend* frontend_;
    static inline int status_;
    static inline std::filesystem::path log_;
};

TEST_F(Soak, RunsToTheEndWithNothingLeftOpen) {
    EXPECT_EQ(status_, 0) << "an alert or dialog was left open, or the loop stopped waiting";
    EXPECT_GE(frontend_->now_ms(), kRun_ms);
}

TEST_F(Soak, EveryCallComesOnceAtItsMinute) {
    std::vector<Call> calls = expected_calls();
    const std::vector<Shown>& shown = frontend_->shown;
    ASSERT_EQ(shown.size(), calls.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(shown[i].day, calls[i].day) << i << ": " << shown[i].lines;
        EXPECT_EQ(shown[i].minute, calls[i].minute) << i << ": " << shown[i].lines;
        EXPECT_NE(shown[i].lines.find(calls[i].text), std::string::npos)
            << i << ": " << shown[i].lines << " lacks " << calls[i].text;
    }
}

TEST_F(Soak, EachCallsTonesSoundInItsMinute) {
    std::vector<std::pair<uint64_t, int>> tones = read_tones(log_);
    size_t total = 0;
    for (const Call& c : expected_calls()) {
        uint64_t from = call_ms(c);
        auto in_minute = [&](const auto& tone) {
            return tone.first >= from && tone.first < from + kMinute_ms;
        };
        int count = static_cast<int>(std::count_if(tones.begin(), tones.end(), in_minute));
        EXPECT_EQ(count, c.tones) << "day " << c.day << " minute " << c.minute;
        total += static_cast<size_t>(c.tones);
    }
    EXPECT_EQ(tones.size(), total);
}

TEST_F(Soak, TheDateFollowsMidnight) {
    for (const Sample& s : frontend_->samples) {
        EXPECT_EQ(s.shown_day, s.day) << "at " << s.hour << ":00 of day " << s.day;
        EXPECT_TRUE(s.calendar_open || &s == &frontend_->samples.front());
    }
    EXPECT_EQ(frontend_->samples.back().day, 4);
}

TEST_F(Soak, HandlesAndMemoryStayFlat) {
    const std::vector<Sample>& samples = frontend_->samples;
    ASSERT_GT(samples.size(), 60u);
    long settled_kb = samples[2].rss_kb;
    for (const Sample& s : samples) {
        EXPECT_EQ(s.handles, 0) << "day " << s.day << " " << s.hour << ":00";
        if (kMemoryMeasured) {
            EXPECT_LE(s.rss_kb, settled_kb + kRssSlack_kb)
                << "day " << s.day << " " << s.hour << ":00";
        }
    }
}

} // namespace
} // namespace kit
