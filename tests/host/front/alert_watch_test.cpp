// The watch over alerts between two turns of the accessory: which alerts reach the desktop,
// and when they are taken back.
#include "host/front/loop/alert_watch.h"

#include "host/aes/events/gem_reset.h"
#include "host/aes/queue/modal.h"

#include <gtest/gtest.h>

namespace host::front {
namespace {

class WatchedFrontend final : public Frontend {
  public:
    bool has_focus = false;
    int attention = 0;

    void present() override {}
    Poll next(std::optional<uint64_t>) override { return Poll{}; }
    uint64_t now_ms() override { return 0; }
    void sound(int, int) override {}
    bool focused() override { return has_focus; }
    void ask_attention() override { ++attention; }
};

class AlertWatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::aes::gem_reset(4);
        watch = alert_watch_start();
    }
    // Announces a new modal before filling its record, so a test can open a second one with no
    // modal_clear between them.
    void open(host::aes::ModalInfo::Kind kind, std::string line = "") {
        host::aes::modal_note_begun();
        host::aes::modal_info().kind = kind;
        host::aes::modal_info().lines = {line};
    }
    void turn() { alert_watch_turn(watch, fe, notices); }

    WatchedFrontend fe;
    std::vector<std::string> log;
    // The log keeps the order of both callbacks. Only the first line of an alert is recorded, so
    // the list must not be empty; open() always supplies one line.
    DesktopNotices notices{
        [this](const std::vector<std::string>& l) { log.push_back("show " + l[0]); },
        [this] { log.push_back("withdraw"); }};
    AlertWatch watch;
};

TEST_F(AlertWatchTest, AnUnseenAlertIsShownOnceAndWithdrawnWhenAnswered) {
    open(host::aes::ModalInfo::Kind::Alert, "alarm");
    turn();
    turn(); // the same alert, still open
    fe.has_focus = true;
    turn();
    // The first turn after this withdraws the notice; the second must find nothing left to
    // withdraw.
    host::aes::modal_clear();
    turn();
    turn();
    EXPECT_EQ(log, (std::vector<std::string>{"show alarm", "withdraw"}));
    EXPECT_EQ(fe.attention, 1);
}

TEST_F(AlertWatchTest, AnAlertOpenedInFrontOfThePersonStaysInTheWindow) {
    fe.has_focus = true;
    open(host::aes::ModalInfo::Kind::Alert, "about");
    turn();
    fe.has_focus = false; // it opened seen; losing the focus later changes nothing
    turn();
    host::aes::modal_clear();
    turn();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(fe.attention, 0);
}

TEST_F(AlertWatchTest, DialogsAreNotShownAndAnAlertOverOneIsWithdrawnWhenAnswered) {
    open(host::aes::ModalInfo::Kind::Dialog);
    turn();
    open(host::aes::ModalInfo::Kind::Alert, "disk full");
    turn();
    // The kind is set directly, without open(), because no new modal begins here. The watch must
    // see from the record alone that its alert is gone.
    host::aes::modal_info().kind = host::aes::ModalInfo::Kind::Dialog; // the dialog's record back
    turn();
    EXPECT_EQ(log, (std::vector<std::string>{"show disk full", "withdraw"}));
}

TEST_F(AlertWatchTest, TwoAlertsInARowAreTwoNotificationsAndTheEndWithdrawsTheLast) {
    open(host::aes::ModalInfo::Kind::Alert, "first");
    turn();
    // The watch gets no turn with nothing open in between, so a single turn has to withdraw the
    // first notice and then show the second.
    open(host::aes::ModalInfo::Kind::Alert, "second"); // answered and the next one open at once
    turn();
    // The second alert was never answered; ending the watch must still take its notice off the
    // desktop.
    alert_watch_end(watch, notices);
    EXPECT_EQ(log, (std::vector<std::string>{"show first", "withdraw", "show second", "withdraw"}));
}

} // namespace
} // namespace host::front
