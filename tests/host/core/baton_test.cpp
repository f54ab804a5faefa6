// The accessory and the host take turns: the host sees each wait's deadline and decides what
// ends it; nothing runs on both sides at once.
#include "host/core/baton.h"
#include "host/core/clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> trace;

void two_waits() {
    trace.push_back(1);
    host::baton::Wake w = host::baton::wait(500);
    trace.push_back(w.timed_out ? 2 : 20 + w.event.key);
    w = host::baton::wait(std::nullopt);
    trace.push_back(w.timed_out ? 3 : 30 + w.event.key);
}

TEST(Baton, HostAndAccessoryTakeTurns) {
    trace.clear();
    host::baton::start(two_waits);
    EXPECT_EQ(trace, std::vector<int>({1}));
    EXPECT_EQ(host::baton::deadline_ms(), std::optional<uint64_t>(500));
    EXPECT_FALSE(host::baton::on_accessory_thread());

    host::baton::resume({true, {}});
    EXPECT_EQ(trace, std::vector<int>({1, 2}));
    EXPECT_EQ(host::baton::deadline_ms(), std::nullopt);

    host::InputEvent key{host::InputKind::Key, 0, 0, 7};
    host::baton::resume({false, key});
    EXPECT_EQ(trace, std::vector<int>({1, 2, 37}));
    EXPECT_TRUE(host::baton::finished());
}

void wait_forever() {
    for (;;)
        host::baton::wait(std::nullopt);
}

TEST(Baton, AbandonedAccessoryNeverRunsAgain) {
    host::baton::start(wait_forever);
    host::baton::abandon();
    EXPECT_TRUE(host::baton::finished());
    trace.clear();
    host::baton::start(two_waits); // a new run after an abandoned one
    EXPECT_EQ(trace, std::vector<int>({1}));
    host::baton::abandon();
}

// A deep body: a megabyte of its own stack in use across a wait, as a thread would allow.
void deep_wait() {
    volatile char block[1 << 20];
    block[0] = 1;
    block[sizeof block - 1] = 2;
    host::baton::wait(std::nullopt);
    trace.push_back(block[0] + block[sizeof block - 1]);
}

TEST(Baton, RunAfterRunEachStartsAfresh) {
    trace.clear();
    for (int run = 0; run < 3; ++run) {
        host::baton::start(deep_wait);
        EXPECT_FALSE(host::baton::finished());
        host::baton::resume({false, {}});
        EXPECT_TRUE(host::baton::finished());
        host::baton::resume({false, {}}); // a finished body is not run again
    }
    EXPECT_EQ(trace, std::vector<int>({3, 3, 3}));
}

TEST(Baton, WaitOutsideTheAccessoryEndsAtItsDeadline) {
    host::clock::use_virtual(true);
    host::baton::Wake w = host::baton::wait(1234);
    EXPECT_TRUE(w.timed_out);
    EXPECT_EQ(host::clock::now_ms(), 1234u);
    host::clock::use_virtual(false);
}

} // namespace
