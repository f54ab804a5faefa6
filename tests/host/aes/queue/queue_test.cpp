// Messages merge as GEM merges them; pending input comes before the host is asked.
#include "host/aes/queue/queue.h"

#include <gtest/gtest.h>

namespace {

using host::aes::msg_post;
using host::aes::msg_take;

// The queue is shared by the whole program, so messages, input and counters left by one test must
// be cleared before the next.
struct QueueTest : ::testing::Test {
    void SetUp() override { host::aes::queue_reset(); }
};

// The two rectangles of window 1 span 10..39 by 20..59 and 50..59 by 10..19, so together they make
// 10,10 with size 50 by 50. The merged message keeps its place ahead of window 2.
TEST_F(QueueTest, RedrawsOfOneWindowMergeIntoTheirBoundingBox) {
    host::aes::msg_post_redraw(1, {10, 20, 30, 40});
    host::aes::msg_post_redraw(2, {0, 0, 5, 5});
    host::aes::msg_post_redraw(1, {50, 10, 10, 10});
    int16_t m[8];
    ASSERT_TRUE(msg_take(m));
    EXPECT_EQ(m[0], WM_REDRAW);
    EXPECT_EQ(m[3], 1);
    EXPECT_EQ((GRECT{m[4], m[5], m[6], m[7]}).g_x, 10);
    EXPECT_EQ(m[5], 10);
    EXPECT_EQ(m[6], 50);
    EXPECT_EQ(m[7], 50);
    ASSERT_TRUE(msg_take(m));
    EXPECT_EQ(m[3], 2);
    EXPECT_FALSE(msg_take(m));
}

// The slider message takes the arrow's place instead of queueing behind it, so a single take
// empties the queue.
TEST_F(QueueTest, AnUnreadArrowIsOverwrittenBySliderMessages) {
    const int16_t arrow[8] = {WM_ARROWED, 1, 0, 3, WA_UPLINE, 0, 0, 0};
    const int16_t slid[8] = {WM_VSLID, 1, 0, 3, 500, 0, 0, 0};
    msg_post(arrow);
    msg_post(slid);
    int16_t m[8];
    ASSERT_TRUE(msg_take(m));
    EXPECT_EQ(m[0], WM_VSLID);
    EXPECT_EQ(m[4], 500);
    EXPECT_FALSE(msg_take(m));
}

// A rectangle of width 0 posts nothing. Dropping window 4 removes its redraw but leaves the
// AC_OPEN message, which belongs to no window.
TEST_F(QueueTest, EmptyRedrawsAreNotSentAndDeletedWindowsLoseTheirMessages) {
    host::aes::msg_post_redraw(1, {0, 0, 0, 10});
    EXPECT_FALSE(host::aes::msg_pending());
    host::aes::msg_post_redraw(4, {0, 0, 10, 10});
    const int16_t open[8] = {AC_OPEN, 0, 0, 3, 0, 0, 0, 0};
    msg_post(open);
    host::aes::msg_drop_window(4);
    int16_t m[8];
    ASSERT_TRUE(msg_take(m));
    EXPECT_EQ(m[0], AC_OPEN);
    EXPECT_FALSE(msg_take(m));
}

TEST_F(QueueTest, PendingInputIsTakenInOrderAndMovesTheMouse) {
    using host::InputKind;
    host::aes::input_defer({InputKind::Press, 5, 6, 0});
    host::aes::input_defer({InputKind::Release, 7, 8, 0});
    // Unread input goes to the front, so this Move comes out before the two events deferred
    // earlier.
    host::aes::input_unread({InputKind::Move, 1, 2, 0});
    auto a = host::aes::input_next(std::nullopt);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kind, InputKind::Move);
    auto b = host::aes::input_next(std::nullopt);
    // The mouse state changes when an event is taken, not when it is queued, so it has to be
    // checked between the press and the release.
    EXPECT_TRUE(host::aes::mouse().left_down);
    EXPECT_EQ(host::aes::mouse().x, 5);
    auto c = host::aes::input_next(std::nullopt);
    ASSERT_TRUE(b && c);
    EXPECT_FALSE(host::aes::mouse().left_down);
    EXPECT_FALSE(host::aes::input_pending());
}

// Surplus calls must not go below zero. If the first update_end counted to -1, two begins and one
// end would leave 0 instead of 1.
TEST_F(QueueTest, UpdateLockAndMouseHidingCountAndClampAtZero) {
    host::aes::update_end();
    EXPECT_EQ(host::aes::update_depth(), 0);
    host::aes::update_begin();
    host::aes::update_begin();
    host::aes::update_end();
    EXPECT_EQ(host::aes::update_depth(), 1);
    host::aes::mouse_show();
    host::aes::mouse_hide();
    EXPECT_EQ(host::aes::mouse_hide_count(), 1);
}

} // namespace
