// graf_watchbox follows the button to its release and answers where it ended; graf_movebox
// leaves the screen as it found it and keeps the input that came meanwhile.
#include "host/aes/forms/graf.h"

#include "forms_fixture.h"
#include "gem/aes.h"
#include "host/aes/objects/objects.h"

using namespace forms_test;
using namespace host::aes;

namespace {

// One white 40 by 20 box at 100, 100 on a full-screen root, drawn beforehand so that changes of
// state can be read from single pixels.
class Graf : public Host {
  protected:
    Tree tree;
    int16_t box = 0;
    void SetUp() override {
        Host::SetUp();
        tree.add(NIL, G_BOX, packed(0, 0, 0x1100), 0, 0, 640, 480);
        box = tree.add(0, G_BOXCHAR, packed('7', -1, 0x1100), 100, 100, 40, 20);
        tree.done();
        objc_draw(tree.data(), ROOT, MAX_DEPTH, 0, 0, 640, 480);
    }
    // The button goes down at x, y, as the press that starts the tracking.
    void press_at(int x, int y) {
        // The button counts as down once its press has been read, so the event is put back at the
        // front and taken out again. Nothing of it stays in the queue.
        input_unread(press(x, y));
        input_next(std::nullopt);
    }
};

// The pointer leaves the box and returns before the release, so the last position decides and not
// the first exit. SELECTED turns the white box black.
TEST_F(Graf, WatchboxReleasedInsideAnswersOneInTheInState) {
    press_at(110, 110);
    queue({move(300, 300), move(120, 105), release(121, 106)});
    EXPECT_EQ(graf_watchbox(tree.data(), box, SELECTED, NORMAL), 1);
    EXPECT_EQ(tree[box].ob_state, SELECTED);
    EXPECT_EQ(host::vdi::pixel(110, 110), BLACK); // inverted
}

TEST_F(Graf, WatchboxReleasedOutsideAnswersZeroInTheOutState) {
    press_at(110, 110);
    queue({move(300, 300), release(300, 300)});
    EXPECT_EQ(graf_watchbox(tree.data(), box, SELECTED, NORMAL), 0);
    EXPECT_EQ(tree[box].ob_state, NORMAL);
    EXPECT_EQ(host::vdi::pixel(110, 110), WHITE);
}

// No press has been read, so there is nothing to follow: the answer is 1 and the key stays queued.
TEST_F(Graf, WatchboxWithTheButtonUpAnswersAtOnce) {
    queue({key('x')});
    EXPECT_EQ(graf_watchbox(tree.data(), box, NORMAL, NORMAL), 1);
    EXPECT_TRUE(input_pending()); // nothing was read
}

// Tracking has to read past a and b to find the release. It must give them back ahead of c, which
// was queued later.
TEST_F(Graf, KeysWhileTheButtonIsHeldComeAfterwardsInOrder) {
    press_at(110, 110);
    queue({key('a'), key('b'), release(110, 110), key('c')});
    graf_watchbox(tree.data(), box, NORMAL, NORMAL);
    for (uint16_t expected : {'a', 'b', 'c'}) {
        auto ev = input_next(std::nullopt);
        ASSERT_TRUE(ev);
        EXPECT_EQ(ev->key, expected);
    }
}

TEST_F(Graf, MoveboxStepsHalveTheDistance) {
    // Six steps over 100 px are 16 whole pixels each, so the last box stands at 96 and not at the
    // target.
    std::vector<GRECT> boxes =
        graf_move_boxes(20, 10, 0, 0, 100, 0); // half distance 50: 6 halvings
    ASSERT_EQ(boxes.size(), 7u);
    EXPECT_EQ(boxes[0].g_x, 0);
    EXPECT_EQ(boxes[1].g_x, 16);
    EXPECT_EQ(boxes[6].g_x, 96);
    EXPECT_EQ(boxes[6].g_y, 0);
    std::vector<GRECT> back = graf_move_boxes(20, 10, 100, 50, 90, 40);
    EXPECT_EQ(back.front().g_x, 100);
    EXPECT_LE(back.back().g_x, 100);
    EXPECT_GE(back.back().g_x, 90);
    // No distance still gives the starting box, so the list is not empty.
    EXPECT_EQ(graf_move_boxes(20, 10, 5, 5, 5, 5).size(), 1u);
}

// The outlines must be taken off again exactly, and events seen on the way must stay in their
// order.
TEST_F(Graf, MoveboxLeavesNoTraceAndKeepsQueuedInput) {
    std::vector<uint8_t> before = host::vdi::pixels();
    queue({key('q'), move(1, 2)});
    uint64_t start_ms = host::clock::now_ms();
    EXPECT_EQ(graf_movebox(64, 32, 10, 30, 400, 300), 1);
    EXPECT_EQ(host::vdi::pixels(), before);
    EXPECT_LE(host::clock::now_ms() - start_ms, 20u);
    auto first = input_next(std::nullopt);
    auto second = input_next(std::nullopt);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->key, 'q');
    EXPECT_EQ(second->kind, host::InputKind::Move);
}

TEST_F(Graf, MoveboxPausesBetweenOutlinesWhenNothingWaits) {
    std::vector<uint8_t> before = host::vdi::pixels();
    uint64_t start_ms = host::clock::now_ms();
    graf_movebox(64, 32, 10, 30, 400, 300);
    // Time is virtual, so this is what the call itself waited: some pause, but at most 20 ms in
    // all.
    uint64_t took_ms = host::clock::now_ms() - start_ms;
    EXPECT_GT(took_ms, 0u);
    EXPECT_LE(took_ms, 20u);
    EXPECT_EQ(host::vdi::pixels(), before);
}

} // namespace
