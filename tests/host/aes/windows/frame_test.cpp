/*
 * Checks the geometry of window frames without drawing any. One part converts between a window's
 * outer and work rectangles, another lays out each frame element from a Window, and the slider
 * arithmetic turns sizes and positions from 0 to 1000 into pixels and back. The last test feeds a
 * finished layout to the hit test, so it relies on the others' results. Most cases share one
 * window at 100,50 with size 400 by 300, so their numbers can be compared.
 */
#include "host/aes/windows/frame.h"

#include "gem/aes.h"
#include "host/core/rect.h"

#include <gtest/gtest.h>

namespace host::aes {
namespace {

constexpr int16_t kCardKind = 0x0FCB;
constexpr int16_t kOfficeKind = 0x000B;

::testing::AssertionResult is_rect(GRECT r, int16_t x, int16_t y, int16_t w, int16_t h) {
    if (rect_equal(r, {x, y, w, h}))
        return ::testing::AssertionSuccess();
    // Prints the actual rectangle, since a bare false would not tell which of the four values
    // differs.
    return ::testing::AssertionFailure() << r.g_x << "," << r.g_y << "," << r.g_w << "," << r.g_h;
}

struct CalcCase {
    int16_t kind;
    GRECT outer, work;
};

// Each case runs both ways. Every side has a border of 1 and bars are 19 thick, sharing one pixel
// line with their neighbour: a title puts the work area at 50 + 19 = 69, and an info line adds
// only 18 more, giving 87.
TEST(WindCalc, WorkAndBorderAreInverse) {
    const CalcCase cases[] = {
        {NAME | CLOSER | MOVER | INFO | UPARROW | DNARROW | VSLIDE,
         {100, 50, 400, 300},
         {101, 87, 380, 262}},
        {kCardKind, {100, 50, 400, 300}, {101, 69, 380, 262}},
        {kOfficeKind, {100, 50, 400, 300}, {101, 69, 398, 280}},
        {0, {100, 50, 400, 300}, {101, 51, 398, 298}},
        {SIZER, {100, 50, 400, 300}, {101, 51, 380, 280}},
    };
    for (const CalcCase& c : cases) {
        SCOPED_TRACE(c.kind);
        int16_t x, y, w, h;
        ASSERT_EQ(wind_calc(WC_WORK, c.kind, c.outer.g_x, c.outer.g_y, c.outer.g_w, c.outer.g_h, &x,
                            &y, &w, &h),
                  1);
        EXPECT_TRUE(is_rect({x, y, w, h}, c.work.g_x, c.work.g_y, c.work.g_w, c.work.g_h));
        ASSERT_EQ(wind_calc(WC_BORDER, c.kind, c.work.g_x, c.work.g_y, c.work.g_w, c.work.g_h, &x,
                            &y, &w, &h),
                  1);
        EXPECT_TRUE(is_rect({x, y, w, h}, c.outer.g_x, c.outer.g_y, c.outer.g_w, c.outer.g_h));
    }
    // A request type other than the two known ones returns 0 and must leave the outputs alone,
    // which the 7 shows.
    int16_t x = 7;
    EXPECT_EQ(wind_calc(2, 0, 0, 0, 10, 10, &x, &x, &x, &x), 0);
    EXPECT_EQ(x, 7);
}

// The sliders keep the defaults of Window, so a test that needs a certain position or size sets it
// afterwards.
Window card_window(GRECT outer) {
    Window w;
    w.created = w.open = true;
    w.kind = kCardKind;
    w.outer = outer;
    return w;
}

// Neighbours overlap by one pixel so that their borders coincide: the closer ends at column 118,
// where the name begins, and the vertical bar starts in row 68, the last row of the title.
TEST(FrameLayout, CardWindowElements) {
    const FrameLayout f = frame_layout(card_window({100, 50, 400, 300}));
    EXPECT_TRUE(is_rect(f.title, 100, 50, 400, 19));
    EXPECT_TRUE(is_rect(f.closer, 100, 50, 19, 19));
    EXPECT_TRUE(is_rect(f.name, 118, 50, 382, 19));
    EXPECT_TRUE(rect_empty(f.info));
    EXPECT_TRUE(rect_empty(f.fuller));
    EXPECT_TRUE(is_rect(f.work, 101, 69, 380, 262));
    EXPECT_TRUE(is_rect(f.vbar.bar, 481, 68, 19, 264));
    EXPECT_TRUE(is_rect(f.vbar.arrow_back, 481, 68, 19, 19));
    EXPECT_TRUE(is_rect(f.vbar.track, 481, 86, 19, 228));
    EXPECT_TRUE(is_rect(f.vbar.arrow_fwd, 481, 313, 19, 19));
    EXPECT_TRUE(is_rect(f.vbar.elevator, 481, 86, 19, 19));
    EXPECT_TRUE(is_rect(f.hbar.bar, 100, 331, 382, 19));
    EXPECT_TRUE(is_rect(f.hbar.arrow_back, 100, 331, 19, 19));
    EXPECT_TRUE(is_rect(f.hbar.track, 118, 331, 346, 19));
    EXPECT_TRUE(is_rect(f.hbar.arrow_fwd, 463, 331, 19, 19));
    EXPECT_TRUE(is_rect(f.size_box, 481, 331, 19, 19));
}

TEST(FrameLayout, ElevatorFollowsPositionAndSize) {
    Window w = card_window({100, 50, 400, 300});
    w.vslide = 1000;
    w.vslsize = 500;
    w.hslsize = 1000;
    const FrameLayout f = frame_layout(w);
    // Half of the 228-pixel track is 114, and position 1000 moves the elevator by all that
    // remains, 228 - 114 = 114.
    EXPECT_TRUE(is_rect(f.vbar.elevator, 481, 86 + 114, 19, 114));
    EXPECT_TRUE(is_rect(f.hbar.elevator, 118, 331, 346, 19));
}

struct ElevatorCase {
    int track, size, min, length;
};

// A size of -1 asks for the minimum, and 10 would give only 2 pixels, so it is raised to 19. The
// track always wins: with 10 pixels of track the length is 10.
TEST(Elevator, LengthIsSizeOfTrackWithMinimum) {
    const ElevatorCase cases[] = {
        {200, -1, 19, 19}, {200, 500, 19, 100}, {200, 10, 19, 19}, {200, 1000, 19, 200},
        {200, 0, 19, 19},  {10, -1, 19, 10},    {0, 500, 19, 0},
    };
    for (const ElevatorCase& c : cases)
        EXPECT_EQ(frame_elevator_length(c.track, c.size, c.min), c.length)
            << c.track << " " << c.size;
}

// Both ways use the free track, that is track minus elevator. For 228 and 19 it is 209, so offset
// 100 gives 100000 / 209 = 478, rounded down. Values outside the range are clamped.
TEST(Elevator, OffsetAndPositionConvertBothWays) {
    EXPECT_EQ(frame_elevator_offset(200, 100, 0), 0);
    EXPECT_EQ(frame_elevator_offset(200, 100, 500), 50);
    EXPECT_EQ(frame_elevator_offset(200, 100, 1000), 100);
    EXPECT_EQ(frame_elevator_offset(200, 100, 5000), 100);
    EXPECT_EQ(frame_elevator_position(200, 100, 50), 500);
    EXPECT_EQ(frame_elevator_position(228, 19, 100), 478);
    EXPECT_EQ(frame_elevator_position(200, 100, 500), 1000);
    EXPECT_EQ(frame_elevator_position(200, 100, -5), 0);
    // There is no free track here, so the position is fixed at 0 instead of being divided by zero.
    EXPECT_EQ(frame_elevator_position(200, 200, 0), 0); // fills the track
}

struct PartCase {
    int x, y;
    FramePart part;
};

TEST(FramePartAt, FindsEveryElementOfTheCardWindow) {
    Window w = card_window({100, 50, 400, 300});
    // The free track is 228 - 19 = 209, and half of it rounds down to 104, so the elevator covers
    // rows 190..208. Row 100 above it pages up and row 300 below it pages down.
    w.vslide = 500; // vertical elevator at 86 + 104
    const FrameLayout f = frame_layout(w);
    // The closer also lies inside the title rectangle, so the smaller element has to win there.
    // Column 100 is still border, while 99 and 500 are just outside the window.
    const PartCase cases[] = {
        {109, 59, FramePart::Closer},     {300, 55, FramePart::Title},
        {300, 200, FramePart::Work},      {490, 75, FramePart::UpArrow},
        {490, 320, FramePart::DownArrow}, {490, 100, FramePart::PageUp},
        {490, 195, FramePart::VElevator}, {490, 300, FramePart::PageDown},
        {105, 340, FramePart::LeftArrow}, {470, 340, FramePart::RightArrow},
        {125, 340, FramePart::HElevator}, {300, 340, FramePart::PageRight},
        {490, 340, FramePart::SizeBox},   {100, 200, FramePart::Border},
        {99, 200, FramePart::None},       {500, 200, FramePart::None},
    };
    for (const PartCase& c : cases)
        EXPECT_EQ(frame_part_at(f, c.x, c.y), c.part) << c.x << "," << c.y;
}

} // namespace
} // namespace host::aes
