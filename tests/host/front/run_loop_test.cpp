// The run loop with a hand-driven front end, as the window gives it: a quit answers an open
// alert and waits for a modal that cannot be answered, and tones reach the front end.
#include "host/aes/events/gem_reset.h"
#include "host/front/loop/run_loop.h"

#include "gem/aes.h"
#include "host/aes/events/events.h"
#include "host/aes/queue/modal.h"
#include "host/aes/queue/queue.h"
#include "host/core/clock.h"
#include "host/core/session.h"
#include "host/core/sound.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace host::front {
namespace {

class FakeFrontend final : public Frontend {
  public:
    std::deque<Poll> polls;
    std::vector<std::pair<int, int>> tones;
    int presents = 0;
    host::clock::VirtualTime time;

    void present() override { ++presents; }
    Poll next(std::optional<uint64_t>) override {
        if (polls.empty())
            return Poll{Poll::Kind::End, {}, 99}; // the run should have ended
        Poll p = polls.front();
        polls.pop_front();
        return p;
    }
    uint64_t now_ms() override { return time.now_ms(); }
    void sound(int freq_hz, int duration_ms) override { tones.emplace_back(freq_hz, duration_ms); }
};

struct Seen {
    std::vector<int16_t> messages;
} seen;

Poll quit() {
    return Poll{Poll::Kind::Quit, {}, 0};
}
Poll press() {
    return Poll{Poll::Kind::Event, InputEvent{InputKind::Press, 10, 100, 0}, 0};
}

// The accessory's loop, recording the messages.
[[noreturn]] void message_loop() {
    for (;;) {
        int16_t msg[8], mx, my, mb, ks, key, clicks;
        if (evnt_multi(MU_MESAG, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, msg, 0, 0, &mx, &my, &mb,
                       &ks, &key, &clicks) &
            MU_MESAG)
            seen.messages.push_back(msg[0]);
    }
}

// A modal that only a press answers, then the accessory's loop.
void alert_then_loop() {
    host::sound::tone(440, 18);
    host::aes::modal_info().kind = host::aes::ModalInfo::Kind::Alert;
    while (host::aes::input_next(std::nullopt)->kind != InputKind::Press) {
    }
    host::aes::modal_clear();
    message_loop();
}

class RunLoopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::clock::use_virtual(true);
        host::aes::gem_reset(4);
        seen = Seen{};
    }
};

TEST_F(RunLoopTest, AQuitWaitsForTheOpenDialog) {
    FakeFrontend fe;
    fe.polls = {quit(), press()};
    EXPECT_EQ(run(fe, alert_then_loop), 0);
    EXPECT_EQ(seen.messages, std::vector<int16_t>{AC_CLOSE});
    EXPECT_TRUE(host::aes::events_ended());
    EXPECT_EQ(fe.tones, (std::vector<std::pair<int, int>>{{440, 989}}));
    EXPECT_GT(fe.presents, 0);
}

// A real alert waiting when the quit comes is answered as Return answers it, with its
// default button, and the accessory then gets AC_CLOSE; asking again changes nothing.
TEST_F(RunLoopTest, AQuitAnswersTheOpenAlertAsReturnDoes) {
    static int16_t answer;
    FakeFrontend fe;
    fe.polls = {quit(), quit()};
    EXPECT_EQ(run(fe,
                  [] {
                      answer = form_alert(2, "[1][Keep it?][Yes|No]");
                      message_loop();
                  }),
              0);
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(seen.messages, std::vector<int16_t>{AC_CLOSE});
}

// Alerts that keep coming while the end answers them do not hold the program.
TEST_F(RunLoopTest, TheEndAnswersAFewAlertsThenEnds) {
    static int answered;
    answered = 0;
    FakeFrontend fe;
    fe.polls = {quit()};
    EXPECT_EQ(run(fe,
                  [] {
                      for (;;) {
                          form_alert(1, "[1][Again][Retry|Cancel]");
                          ++answered;
                      }
                  }),
              0);
    EXPECT_EQ(answered, host::session::kEndAnswers);
}

TEST_F(RunLoopTest, TheFrontEndsEndGivesTheStatus) {
    FakeFrontend fe;
    fe.polls = {Poll{Poll::Kind::End, {}, 1}};
    EXPECT_EQ(run(fe, alert_then_loop), 1);
}

// The front end keeps the time: the accessory and the host read it there while the run lasts,
// and the harness's own time is untouched by it.
TEST_F(RunLoopTest, TheHostReadsTheFrontEndsTimeWhileItRuns) {
    static uint64_t read_ms;
    FakeFrontend fe;
    fe.time.advance_to(5000);
    host::clock::advance_to(70);
    EXPECT_EQ(run(fe, [] { read_ms = host::clock::now_ms(); }), 0);
    EXPECT_EQ(read_ms, 5000u);
    EXPECT_EQ(host::clock::now_ms(), 70u);
}

} // namespace
} // namespace host::front
