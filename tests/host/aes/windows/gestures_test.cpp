/*
 * Feeds mouse presses to the window manager and checks what it asks of a window's owner. A test
 * queues the events that follow a press, hands the press to windows_handle_press and drains the
 * result through messages(). Tracked gestures such as dragging the title run to their release
 * inside that call, while a press on an arrow or the track returns at once and leaves a timed
 * repeat for windows_repeat. Screen and window list are compared as well, since a gesture only
 * sends a request and the owner has to act on it.
 */
#include "wm_fixture.h"

#include "host/core/clock.h"

#include <vector>

namespace host::aes {
namespace {

// The tests need this kind to give the card a closer, a title that drags, and arrows and a track
// on both bars, but no size box: the size test presses the card's empty corner.
constexpr int16_t kCardKind = 0x0FCB;
constexpr GRECT kCardOuter{100, 50, 400, 300}; // work 101,69,380,262; bars at x 481 and y 331

// Each test starts with the card as the only open window, with both elevators at the start of
// their tracks.
class GesturesTest : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        card = open_window(kCardKind, kCardOuter);
        // Takes off the redraw that opening the card queued, so that a count of one in a test
        // means the gesture's own message.
        messages();
    }

    // The press at x, y, with the rest of the gesture queued behind it.
    static bool gesture(int x, int y, std::initializer_list<InputEvent> rest) {
        // The events go in first because a tracked gesture is read to its release before
        // windows_handle_press returns.
        queue_input(rest);
        return windows_handle_press(press(x, y));
    }

    int16_t card = 0;
};

// One press on the card's frame. word4 is the arrow or page code for WM_ARROWED, but the card's
// outer x for WM_CLOSED.
struct PartCase {
    const char* part;
    int x, y;
    int16_t type, word4;
    bool held; // returns at once and leaves the release to the wait for events
};

TEST_F(GesturesTest, EachFramePartSendsItsRequest) {
    const PartCase cases[] = {
        {"closer", 109, 59, WM_CLOSED, kCardOuter.g_x, false},
        {"up arrow", 490, 75, WM_ARROWED, WA_UPLINE, true},
        {"down arrow", 490, 320, WM_ARROWED, WA_DNLINE, true},
        {"left arrow", 105, 340, WM_ARROWED, WA_LFLINE, true},
        {"right arrow", 470, 340, WM_ARROWED, WA_RTLINE, true},
        {"track below", 490, 200, WM_ARROWED, WA_DNPAGE, true},
        {"track right", 300, 340, WM_ARROWED, WA_RTPAGE, true},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.part);
        EXPECT_TRUE(gesture(c.x, c.y, {release(c.x, c.y)}));
        EXPECT_EQ(input_pending(), c.held);
        EXPECT_EQ(windows_repeat_due_ms().has_value(), c.held);
        // After a held part the release is still queued. Taking it off and reporting it ends the
        // repeat; left there, it would be met by the next case.
        if (c.held) {
            input_next(std::nullopt);
            windows_handle_release();
            EXPECT_FALSE(windows_repeat_due_ms());
        }
        const std::vector<Message> got = messages();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0][0], c.type);
        EXPECT_EQ(got[0][1], kScreenManagerId);
        EXPECT_EQ(got[0][3], card);
        EXPECT_EQ(got[0][4], c.word4);
    }
    EXPECT_EQ(windows_top(), card); // requests only: nothing moved or closed
    EXPECT_EQ(windows_list().size(), 1u);
}

// At 1000 the elevators stand at the far end. The vertical one then starts at y 86 + 228 - 19 =
// 295 and the horizontal one at x 118 + 346 - 19 = 445, so presses at y 100 and x 200 fall before
// them.
TEST_F(GesturesTest, TrackBeforeTheElevatorPagesBack) {
    wind_set(card, WF_VSLIDE, 1000, 0, 0, 0);
    wind_set(card, WF_HSLIDE, 1000, 0, 0, 0);
    gesture(490, 100, {release(490, 100)});
    std::vector<Message> got = messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][4], WA_UPPAGE);
    gesture(200, 340, {release(200, 340)});
    got = messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][4], WA_LFPAGE);
}

// The wait for events takes the press and everything after it through input_next, which
// keeps the mouse state; here the test keeps it.
TEST_F(GesturesTest, HeldArrowRepeatsWhileTheButtonIsDownOnIt) {
    // The due times below are bare sums of delay and step, which holds only if the virtual clock
    // reads 0 at the press.
    host::clock::use_virtual(true);
    const InputEvent down = press(490, 320); // the down arrow
    mouse_note(down);
    EXPECT_TRUE(windows_handle_press(down));
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(windows_repeat_due_ms(), kRepeatDelay_ms);
    windows_repeat(); // not due yet
    EXPECT_TRUE(messages().empty());
    // Jumps straight to the due time, so nothing waits in real time. It dereferences the optional,
    // so a hold must be in force when it is called.
    auto repeat_at_due = [] {
        host::clock::advance_to(*windows_repeat_due_ms());
        windows_repeat();
        return messages();
    };
    std::vector<Message> got = repeat_at_due();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (Message{WM_ARROWED, kScreenManagerId, 0, card, WA_DNLINE, 0, 0, 0}));
    EXPECT_EQ(windows_repeat_due_ms(), kRepeatDelay_ms + kRepeatStep_ms);
    mouse_note(move(490, 200)); // onto the track: the hold waits
    EXPECT_TRUE(repeat_at_due().empty());
    mouse_note(move(491, 321));
    EXPECT_EQ(repeat_at_due().size(), 1u);
    mouse_note(release(491, 321));
    windows_handle_release();
    EXPECT_FALSE(windows_repeat_due_ms());
    // A release that someone else took (a dialog opened meanwhile) ends it at the next repeat.
    mouse_note(down);
    windows_handle_press(down);
    messages();
    // Only the mouse state learns of this release; windows_handle_release is not called, so the
    // repeat itself has to notice that the button is up.
    mouse_note(release(490, 320));
    EXPECT_TRUE(repeat_at_due().empty());
    EXPECT_FALSE(windows_repeat_due_ms());
    // So does a window that is no longer on top, and any other press.
    mouse_note(down);
    windows_handle_press(down);
    // The button stays down on the arrow and the new window does not cover it, so only the change
    // of top window can stop this repeat.
    open_window(NAME, {0, 300, 100, 100});
    messages();
    EXPECT_TRUE(repeat_at_due().empty());
    windows_handle_press(press(20, 30));
    EXPECT_FALSE(windows_repeat_due_ms());
}

// False hands the press back to the caller. The points are the card's work area, the bare desktop
// and the menu bar; the last event is over the closer but is a move, not a press.
TEST_F(GesturesTest, WorkAreaDesktopAndMenuBarAreNotTheWindowManagers) {
    EXPECT_FALSE(gesture(300, 200, {release(300, 200)}));
    EXPECT_TRUE(input_pending()); // the release is left for the caller
    input_next(std::nullopt);
    EXPECT_FALSE(windows_handle_press(press(20, 300)));
    EXPECT_FALSE(windows_handle_press(press(20, 5)));
    EXPECT_FALSE(windows_handle_press(move(109, 59)));
    EXPECT_TRUE(messages().empty());
}

TEST_F(GesturesTest, ClickOnALowerWindowAsksForItToBeTopped) {
    const int16_t other = open_window(NAME, {0, 300, 300, 150});
    messages();
    // The other window starts at y 300, so 110,150 is a visible part of the card. The move and
    // release are consumed too, and the order stays as it was until the owner sets WF_TOP.
    EXPECT_TRUE(gesture(110, 150, {move(120, 160), release(120, 160)})); // card's work, now below
    EXPECT_FALSE(input_pending());
    const std::vector<Message> got = messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (Message{WM_TOPPED, kScreenManagerId, 0, card, 0, 0, 0, 0}));
    EXPECT_EQ(windows_top(), other);
}

// Where the button comes up decides, not the path: leaving the closer and coming back still
// closes. The pixel checks require that nothing drawn while tracking remains.
TEST_F(GesturesTest, CloserCountsOnlyAReleaseOnIt) {
    const std::vector<uint8_t> before = vdi::pixels();
    EXPECT_TRUE(gesture(109, 59, {move(200, 200), release(200, 200)}));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(vdi::pixels(), before);
    EXPECT_TRUE(gesture(109, 59, {move(200, 200), move(110, 60), release(110, 60)}));
    const std::vector<Message> got = messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (Message{WM_CLOSED, kScreenManagerId, 0, card, 100, 50, 400, 300}));
    EXPECT_EQ(vdi::pixels(), before);
}

// The drag's offset is added to the outer corner and then limited. From 300,55 to 350,10 is
// +50,-45, giving 150,5, and y is raised to 19; from 300,55 to 50,100 is -250,+45, giving -150,95,
// and x is raised to 0. Both start from kCardOuter because the first request moved nothing.
TEST_F(GesturesTest, MoverProposesTheDraggedRectangleKeptOffTheMenuBar) {
    const std::vector<uint8_t> before = vdi::pixels();
    EXPECT_TRUE(gesture(300, 55, {move(320, 200), move(350, 10), release(350, 10)}));
    EXPECT_EQ(vdi::pixels(), before); // the outline is gone again
    EXPECT_TRUE(gesture(300, 55, {release(50, 100)}));
    const std::vector<Message> got = messages();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (Message{WM_MOVED, kScreenManagerId, 0, card, 150, 19, 400, 300}));
    EXPECT_EQ(got[1], (Message{WM_MOVED, kScreenManagerId, 0, card, 0, 95, 400, 300}));
    EXPECT_TRUE(is_rect(windows_list().at(0).outer, kCardOuter));
}

TEST_F(GesturesTest, TitleWithoutMoverDoesNothing) {
    const int16_t fixed = open_window(NAME | CLOSER, {100, 380, 200, 80});
    messages();
    // True without a message: the press belongs to the frame, so the caller must not pass it on as
    // a click.
    EXPECT_TRUE(gesture(200, 385, {move(250, 300), release(250, 300)}));
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(is_rect(windows_list().at(0).outer, {100, 380, 200, 80}));
    EXPECT_EQ(windows_top(), fixed);
}

TEST_F(GesturesTest, SizeBoxProposesANewSizeWithTheCornerFixed) {
    const int16_t sized = open_window(NAME | MOVER | SIZER, {100, 50, 300, 200}); // box at 381,231
    messages();
    const std::vector<uint8_t> before = vdi::pixels();
    // The offset +40,+20 turns 300 by 200 into 340 by 220. The second drag would give a negative
    // size, and both sides stop at 133.
    EXPECT_TRUE(gesture(390, 240, {move(400, 250), release(430, 260)}));
    EXPECT_TRUE(gesture(390, 240, {release(0, 19)}));
    EXPECT_EQ(vdi::pixels(), before);
    std::vector<Message> got = messages();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (Message{WM_SIZED, kScreenManagerId, 0, sized, 100, 50, 340, 220}));
    EXPECT_EQ(got[1], (Message{WM_SIZED, kScreenManagerId, 0, sized, 100, 50, 133, 133}));
    // Without SIZER the corner is an empty box.
    wind_set(card, WF_TOP, 0, 0, 0, 0);
    // The sized window covered part of the card, so topping it queues a redraw that must not be
    // taken for the gesture's answer.
    messages();
    EXPECT_TRUE(gesture(490, 340, {release(530, 400)}));
    EXPECT_TRUE(messages().empty());
}

struct SlideCase {
    const char* what;
    int x, y;
    std::vector<InputEvent> rest;
    int16_t type, position;
};

// The position is the elevator's offset in thousandths of its free travel. Vertically that travel
// is 228 - 19 = 209 px, so 100 px gives 478; horizontally it is 346 - 19 = 327 px, so 175 px gives
// 535. Dragging past the end stops at 1000, and an elevator that did not move still reports its
// position.
TEST_F(GesturesTest, ElevatorReportsWhereItWasLeft) {
    // Vertical track 228 px from y 86, horizontal 346 px from x 118; elevators 19 px at the start.
    const SlideCase cases[] = {
        {"down by 100",
         490,
         95,
         {move(490, 150), move(490, 195), release(490, 195)},
         WM_VSLID,
         478},
        {"not moved", 490, 95, {release(490, 95)}, WM_VSLID, 0},
        {"past the end", 490, 95, {release(490, 470)}, WM_VSLID, 1000},
        {"sideways", 125, 340, {move(300, 345), release(300, 340)}, WM_HSLID, 535},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const InputEvent& ev : c.rest)
            input_defer(ev);
        const std::vector<uint8_t> before = vdi::pixels();
        EXPECT_TRUE(windows_handle_press(press(c.x, c.y)));
        EXPECT_EQ(vdi::pixels(), before);
        const std::vector<Message> got = messages();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], (Message{c.type, kScreenManagerId, 0, card, c.position, 0, 0, 0}));
    }
    // Because the stored position stays 0, each case above finds the elevator at the start of its
    // track.
    int16_t pos, unused;
    wind_get(card, WF_VSLIDE, &pos, &unused, &unused, &unused);
    EXPECT_EQ(pos, 0); // the owner sets it, not the window manager
}

} // namespace
} // namespace host::aes
