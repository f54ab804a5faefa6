// evnt_multi and evnt_timer as an accessory sees them: each test runs a small accessory body
// on the accessory thread with a headless script as its input and the virtual clock.
#include "gem/aes.h"
#include "host/aes/events/application.h"
#include "host/aes/events/events.h"
#include "host/aes/events/gem_reset.h"
#include "host/aes/menus/menus.h"
#include "host/aes/queue/modal.h"
#include "host/aes/queue/queue.h"
#include "host/aes/windows/windows.h"
#include "host/core/clock.h"
#include "host/core/rect.h"
#include "host/core/session.h"
#include "host/front/headless/headless.h"
#include "host/front/loop/run_loop.h"
#include "host/vdi/screen.h"

#include "host/aes/forms/fsel.h"
#include "host/aes/windows/frame.h"
#include "host/vdi/workstation.h"

#include <gtest/gtest.h>

#include <map>

#include <sstream>
#include <vector>

namespace {

struct Seen {
    int16_t events;
    uint64_t at_ms;
    int16_t msg0, msg3, key, mx, my, clicks;
    int16_t sender; // word 1 of a message
};

// What the bodies saw; the bodies are plain functions, as accessories are.
struct Record {
    std::vector<Seen> seen;
    int16_t window = 0;
} record;

constexpr GRECT kWindowPlace{100, 100, 300, 200};

Seen wait_once(int16_t flags, uint32_t timer_ms, int16_t bclicks = 1) {
    int16_t msg[8] = {}, mx, my, mb, ks, key, clicks;
    int16_t ev =
        evnt_multi(flags, bclicks, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, msg,
                   static_cast<uint16_t>(timer_ms & 0xFFFF), static_cast<uint16_t>(timer_ms >> 16),
                   &mx, &my, &mb, &ks, &key, &clicks);
    Seen s{ev,
           host::clock::now_ms(),
           (ev & MU_MESAG) ? msg[0] : int16_t(0),
           (ev & MU_MESAG) ? msg[3] : int16_t(0),
           key,
           mx,
           my,
           clicks,
           msg[1]};
    record.seen.push_back(s);
    return s;
}

void open_window() {
    const GRECT& p = kWindowPlace;
    record.window = wind_create(NAME | MOVER | CLOSER, p.g_x, p.g_y, p.g_w, p.g_h);
    wind_open(record.window, p.g_x, p.g_y, p.g_w, p.g_h);
}

// Waits as the accessory's loop does, answering nothing but recording everything.
[[noreturn]] void loop_forever(int16_t flags, uint32_t timer_ms) {
    for (;;)
        wait_once(flags, timer_ms);
}

constexpr int16_t kAll = MU_KEYBD | MU_BUTTON | MU_MESAG | MU_TIMER;

class EventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::aes::gem_reset(4);
        record = Record{};
    }

    // Runs body headless under script; ended_ms is the run's time at its end.
    int run(const std::string& script, void (*body)()) {
        std::istringstream in(script);
        host::front::HeadlessFrontend fe(in, "test.orva");
        int status = host::front::run(fe, body);
        ended_ms = fe.now_ms();
        return status;
    }

    std::vector<Seen> with(int16_t bit) const {
        std::vector<Seen> out;
        for (const Seen& s : record.seen)
            if (s.events & bit)
                out.push_back(s);
        return out;
    }

    uint64_t ended_ms = 0;
};

TEST_F(EventsTest, TimerFiresAtEachDeadlineWithinAWait) {
    int status = run("wait 3500ms\n", [] { loop_forever(MU_MESAG | MU_TIMER, 1000); });
    EXPECT_EQ(status, 0);
    std::vector<Seen> timers = with(MU_TIMER);
    ASSERT_EQ(timers.size(), 3u);
    for (size_t i = 0; i < timers.size(); ++i)
        EXPECT_EQ(timers[i].at_ms, 1000 * (i + 1));
}

TEST_F(EventsTest, TimerUsesTheHighWord) {
    run("wait 70s\n", [] { loop_forever(MU_MESAG | MU_TIMER, 65536 + 1000); });
    std::vector<Seen> timers = with(MU_TIMER);
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0].at_ms, 66536u);
}

TEST_F(EventsTest, KeysReachTheAccessoryOnlyWithItsWindowOnTop) {
    run("key Return\ntype aZ\n", [] { loop_forever(kAll, 60000); });
    EXPECT_TRUE(with(MU_KEYBD).empty()); // the desktop is on top

    SetUp();
    run("key Return\ntype aZ\n", [] {
        open_window();
        loop_forever(kAll, 60000);
    });
    std::vector<Seen> keys = with(MU_KEYBD);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].key, KEY_RETURN);
    EXPECT_EQ(keys[1].key, 0x1E61);
    EXPECT_EQ(keys[2].key, 0x2C5A);
}

TEST_F(EventsTest, ClicksInTheTopWorkAreaAreButtonEvents) {
    // Work area of a window with a title: below the 19-pixel bar of its frame.
    run("click 250 200\nclick 20 400\nrelease 250 200\n", [] {
        open_window();
        loop_forever(kAll, 60000);
    });
    std::vector<Seen> clicks = with(MU_BUTTON);
    ASSERT_EQ(clicks.size(), 1u); // the desktop click and the lone release are not events
    EXPECT_EQ(clicks[0].mx, 250);
    EXPECT_EQ(clicks[0].my, 200);
    EXPECT_EQ(clicks[0].clicks, 1);
}

// Asked for two clicks, the wait counts a second press within the double-click time; asked
// for one, every press is an event of its own.
TEST_F(EventsTest, AWaitForADoubleClickReportsTheClicksCounted) {
    const std::string script = "click 250 200\nclick 251 201\nwait 1s\nclick 250 200\nwait 1s\n";
    run(script, [] {
        open_window();
        for (;;)
            wait_once(MU_BUTTON, 0, 2);
    });
    std::vector<Seen> clicks = with(MU_BUTTON);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].clicks, 2);
    EXPECT_EQ(clicks[0].at_ms, 0u); // at the second press, not after the wait
    EXPECT_EQ(clicks[1].clicks, 1);
    EXPECT_EQ(clicks[1].at_ms, 1000u + host::aes::kDoubleClick_ms);

    SetUp();
    run("click 250 200\nclick 250 200\n", [] {
        open_window();
        loop_forever(MU_BUTTON, 0);
    });
    clicks = with(MU_BUTTON);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].clicks, 1);
    EXPECT_EQ(clicks[1].clicks, 1);
}

TEST_F(EventsTest, AHeldArrowRepeatsBetweenTheWaitsAndDropsNoMenu) {
    using host::aes::kRepeatDelay_ms, host::aes::kRepeatStep_ms;
    const uint64_t d = kRepeatDelay_ms, step = kRepeatStep_ms;
    auto wait = [](uint64_t ms) { return "wait " + std::to_string(ms) + "ms\n"; };
    // The down arrow of the window's vertical bar, at its bottom right: held through two
    // repeats, then up onto the menu bar's Desk title for five steps, back for one, released.
    const std::string script = "press 390 290\n" + wait(d + step + step / 2) + "move 20 5\n" +
                               wait(5 * step) + "move 390 290\n" + wait(step) +
                               "release 390 290\n" + wait(1000) + "click 390 290\n";
    run(script, [] {
        const GRECT& p = kWindowPlace;
        record.window = wind_create(NAME | UPARROW | DNARROW | VSLIDE, p.g_x, p.g_y, p.g_w, p.g_h);
        wind_open(record.window, p.g_x, p.g_y, p.g_w, p.g_h);
        loop_forever(kAll, 60000);
    });
    std::vector<uint64_t> arrowed;
    for (const Seen& s : with(MU_MESAG))
        if (s.msg0 == WM_ARROWED)
            arrowed.push_back(s.at_ms);
    // The press, two repeats, none while the pointer is on the bar, one back on the arrow,
    // none after the release, and the click: no menu dropped to take it.
    const uint64_t released = d + 7 * step + step / 2;
    EXPECT_EQ(arrowed, (std::vector<uint64_t>{0, d, d + step, d + 7 * step, released + 1000}));
}

TEST_F(EventsTest, AQueuedMessageReturnsAtOnceWithTheTimer) {
    run("", [] {
        open_window(); // queues the window's first WM_REDRAW
        Seen s = wait_once(MU_MESAG | MU_TIMER, 0);
        EXPECT_EQ(s.events, MU_MESAG | MU_TIMER);
        EXPECT_EQ(s.msg0, WM_REDRAW);
        EXPECT_EQ(s.at_ms, 0u);
        loop_forever(MU_MESAG, 0);
    });
    ASSERT_FALSE(record.seen.empty());
}

TEST_F(EventsTest, EvntTimerKeepsInputForLater) {
    run("key Esc\nwait 2s\n", [] {
        open_window();
        wait_once(MU_MESAG | MU_TIMER, 0); // takes the first redraw
        evnt_timer(1000, 0);
        loop_forever(MU_KEYBD, 0);
    });
    std::vector<Seen> keys = with(MU_KEYBD);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].key, KEY_ESC);
    EXPECT_EQ(keys[0].at_ms, 1000u); // after the timer, not before
}

TEST_F(EventsTest, QuitSendsOneAcCloseAndEndsWhenTheAccessoryWaitsAgain) {
    int status = run("wait 1s\nquit\nwait 1h\n", [] {
        for (;;) {
            Seen s = wait_once(MU_MESAG | MU_TIMER, 400);
            if (s.msg0 == AC_CLOSE)
                evnt_timer(5000, 0); // tidying up takes its time
        }
    });
    EXPECT_EQ(status, 0);
    std::vector<Seen> messages = with(MU_MESAG);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].msg0, AC_CLOSE);
    EXPECT_EQ(messages[0].msg3, host::aes::kFirstMenuId);
    EXPECT_EQ(messages[0].at_ms, 1000u); // at the quit, not after the rest of the script
    EXPECT_TRUE(host::aes::events_ended());
    EXPECT_EQ(ended_ms, 6000u);
}

TEST_F(EventsTest, QuitWithADialogOpenEndsTheHeadlessRunAtOnce) {
    int status = run("wait 1s\n", [] {
        host::aes::modal_info().kind = host::aes::ModalInfo::Kind::Alert;
        for (;;)
            host::aes::input_next(std::nullopt); // a dialog that nobody answers
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(host::session::ac_close_sent());
}

TEST_F(EventsTest, AScriptLineThatFailsEndsTheRunWithStatusOne) {
    testing::internal::CaptureStderr();
    int status = run("wait 1s\nbutton OK\n", [] { loop_forever(kAll, 60000); });
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("test.orva:2: no alert, dialog or item selector is open"), std::string::npos)
        << err;
}

// A window with every frame part, as the owner of a window sees it when it leaves the
// window where it is and only brings it to the top when asked.
constexpr int16_t kEveryPart = NAME | CLOSER | FULLER | MOVER | INFO | SIZER | UPARROW | DNARROW |
                               VSLIDE | LFARROW | RTARROW | HSLIDE;
constexpr GRECT kFramed{32, 60, 320, 200};

std::string at(GRECT r) {
    return std::to_string(host::rect_centre_x(r)) + " " + std::to_string(host::rect_centre_y(r));
}

std::string drag(GRECT from, int dx, int dy) {
    GRECT to{int16_t(from.g_x + dx), int16_t(from.g_y + dy), from.g_w, from.g_h};
    return "press " + at(from) + "\nmove " + at(to) + "\nrelease " + at(to) + "\n";
}

TEST_F(EventsTest, EveryMessageTheHostPostsNamesTheAccessoryAsSender) {
    host::aes::Window w;
    w.kind = kEveryPart;
    w.outer = kFramed;
    w.work = host::aes::frame_work_of(kEveryPart, kFramed);
    const host::aes::FrameLayout f = host::aes::frame_layout(w);
    // The desk entry, a click on the lower window, then every part of the frame and the end.
    const std::string script = "menu Desk Entry\nclick 500 400\nclick " + at(f.vbar.arrow_back) +
                               "\nclick " + at(f.hbar.arrow_fwd) + "\n" +
                               drag(f.vbar.elevator, 0, 30) + drag(f.hbar.elevator, 30, 0) +
                               drag(f.size_box, 20, 20) + drag(f.name, 40, 20) + "click " +
                               at(f.fuller) + "\nclick " + at(f.closer) + "\nquit\n";
    static int16_t ap_id;
    run(script, [] {
        ap_id = appl_init();
        menu_register(ap_id, "  Entry");
        const int16_t framed = wind_create(kEveryPart, 0, 19, 640, 461);
        wind_open(framed, kFramed.g_x, kFramed.g_y, kFramed.g_w, kFramed.g_h);
        const int16_t other = wind_create(NAME, 0, 19, 640, 461);
        wind_open(other, 420, 300, 200, 150);
        for (;;) {
            Seen s = wait_once(MU_MESAG, 0);
            if (s.msg0 == WM_TOPPED)
                wind_set(s.msg3, WF_TOP, 0, 0, 0, 0);
        }
    });
    std::map<int16_t, std::vector<int16_t>> senders; // by message type
    for (const Seen& s : with(MU_MESAG))
        senders[s.msg0].push_back(s.sender);
    const int16_t kinds[] = {AC_OPEN,  WM_REDRAW, WM_TOPPED, WM_ARROWED, WM_VSLID, WM_HSLID,
                             WM_SIZED, WM_MOVED,  WM_FULLED, WM_CLOSED,  AC_CLOSE};
    for (int16_t kind : kinds) {
        ASSERT_FALSE(senders[kind].empty()) << "no message " << kind;
        for (int16_t sender : senders[kind])
            EXPECT_EQ(sender, ap_id) << "message " << kind;
    }
}

// A run left inside the item selector, every virtual workstation taken: after a reset the
// machine is as at power-on, with a workstation to open and no selector taking a path.
TEST_F(EventsTest, AResetBringsBackTheWorkstationsAndTheItemSelector) {
    int16_t in[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}, out[57], handle;
    for (int i = 0; i <= host::vdi::kMaxWorkstations; ++i) {
        handle = host::vdi::kPhysicalHandle;
        v_opnvwk(in, &handle, out);
    }
    EXPECT_EQ(handle, 0); // the ninth
    run("wait 1s\nexpect-text nowhere\n", [] {
        char path[128] = "C:\\*.*", name[16] = "";
        int16_t button;
        fsel_input(path, name, &button);
    });
    EXPECT_TRUE(host::aes::fsel_choose("C:\\CARDS.DTA")); // the selector left open

    host::aes::gem_reset(4);
    EXPECT_FALSE(host::aes::modal_open());
    EXPECT_FALSE(host::aes::fsel_choose("C:\\CARDS.DTA"));
    handle = host::vdi::kPhysicalHandle;
    v_opnvwk(in, &handle, out);
    EXPECT_NE(handle, 0);
}

TEST(Application, RegistrationAndLock) {
    host::vdi::screen_reset(1);
    host::aes::queue_reset();
    EXPECT_EQ(appl_init(), host::aes::kAccessoryApId);
    EXPECT_EQ(aes_global[0], 0x0300);
    EXPECT_EQ(aes_global[2], host::aes::kAccessoryApId);
    EXPECT_EQ(aes_global[10], 1);
    int16_t wc, hc, wb, hb;
    EXPECT_EQ(graf_handle(&wc, &hc, &wb, &hb), host::aes::kPhysicalHandle);
    EXPECT_EQ(std::vector<int16_t>({wc, hc, wb, hb}), std::vector<int16_t>({8, 16, 19, 19}));

    wind_update(BEG_UPDATE);
    wind_update(BEG_UPDATE);
    wind_update(END_UPDATE);
    EXPECT_EQ(host::aes::update_depth(), 1);
    graf_mouse(M_OFF, nullptr);
    graf_mouse(M_OFF, nullptr);
    graf_mouse(M_ON, nullptr);
    graf_mouse(HOURGLASS, nullptr);
    EXPECT_EQ(host::aes::mouse_hide_count(), 1);
    EXPECT_EQ(host::aes::mouse_form(), HOURGLASS);
}

} // namespace
