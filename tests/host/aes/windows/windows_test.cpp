#include "wm_fixture.h"

#include <cstring>
#include <string>

namespace host::aes {
namespace {

constexpr int16_t kPlain = 0; // outline only: work = outer less one pixel all round

// Handle 0 is the desktop, so windows start at 1 and the eighth wind_create fails with -1. After 3
// and 5 are freed, 3 comes back first although 5 was freed last.
TEST_F(WindowsTest, HandlesRunOneToSevenAndTheLowestFreeComesBack) {
    for (int16_t want = 1; want <= 7; ++want)
        EXPECT_EQ(wind_create(kPlain, 0, 19, 640, 461), want);
    EXPECT_EQ(wind_create(kPlain, 0, 19, 640, 461), -1);
    EXPECT_EQ(wind_delete(3), 1);
    EXPECT_EQ(wind_delete(5), 1);
    EXPECT_EQ(wind_create(kPlain, 0, 19, 640, 461), 3);
    EXPECT_EQ(wind_create(kPlain, 0, 19, 640, 461), 5);
    EXPECT_EQ(wind_create(kPlain, 0, 19, 640, 461), -1);
}

// These calls report failure with 0 and success with 1, unlike wind_create, which returns a handle
// and fails with -1.
TEST_F(WindowsTest, BadHandlesAndWrongStatesGiveZero) {
    const int16_t h = open_window(kPlain, {100, 100, 200, 100});
    int16_t v = 0;
    EXPECT_EQ(wind_open(0, 0, 19, 10, 10), 0);
    EXPECT_EQ(wind_open(8, 0, 19, 10, 10), 0);
    EXPECT_EQ(wind_open(-1, 0, 19, 10, 10), 0);
    EXPECT_EQ(wind_open(4, 0, 19, 10, 10), 0); // never created
    EXPECT_EQ(wind_open(h, 0, 19, 10, 10), 0); // already open
    EXPECT_EQ(wind_close(0), 0);
    EXPECT_EQ(wind_close(4), 0);
    EXPECT_EQ(wind_delete(0), 0);
    EXPECT_EQ(wind_delete(4), 0);
    EXPECT_EQ(wind_get(8, WF_WORKXYWH, &v, &v, &v, &v), 0);
    EXPECT_EQ(wind_get(-3, WF_FIRSTXYWH, &v, &v, &v, &v), 0);
    EXPECT_EQ(wind_get(0, WF_VSLIDE, &v, &v, &v, &v), 0);
    EXPECT_EQ(wind_get(h, WF_KIND, &v, &v, &v, &v), 0);
    EXPECT_EQ(wind_set(9, WF_TOP, 0, 0, 0, 0), 0);
    EXPECT_EQ(wind_set(0, WF_CURRXYWH, 0, 19, 10, 10), 0);
    EXPECT_EQ(wind_set(4, WF_NAME, "x"), 0);
    // The string form refuses WF_TOP even for a good, open handle.
    EXPECT_EQ(wind_set(h, WF_TOP, "x"), 0);
    EXPECT_EQ(wind_close(h), 1);
    EXPECT_EQ(wind_close(h), 0); // closed twice
    // Closed but not deleted, the window still answers for its work area, and null pointers are
    // accepted for results the caller does not want.
    EXPECT_EQ(wind_get(h, WF_WORKXYWH, nullptr, nullptr, nullptr, nullptr), 1);
}

TEST_F(WindowsTest, TopIsZeroWithoutWindowsAndTheDesktopIsWindowZero) {
    int16_t top = -1, x, y, w, h;
    wind_get(0, WF_TOP, &top, &x, &x, &x);
    EXPECT_EQ(top, 0);
    wind_get(0, WF_WORKXYWH, &x, &y, &w, &h);
    EXPECT_TRUE(is_rect({x, y, w, h}, {0, 19, 640, 461}));
    const int16_t a = open_window(kPlain, {100, 100, 200, 100});
    const int16_t b = open_window(kPlain, {150, 150, 200, 100});
    // WF_TOP names the top window whichever handle is asked: here a is asked and b is the answer.
    wind_get(a, WF_TOP, &top, &x, &x, &x);
    EXPECT_EQ(top, b);
    EXPECT_EQ(windows_top(), b);
    // Each of the first two points lies in one window only, since a ends just above y 200. A point
    // outside both gives the desktop's 0.
    EXPECT_EQ(windows_find(110, 110), a);
    EXPECT_EQ(windows_find(200, 200), b);
    EXPECT_EQ(windows_find(10, 300), 0);
}

// A's work area {51, 51, 398, 298} is cut by the outer rectangles of the windows above it, frames
// included. B leaves a top piece {51, 51, 398, 99} and three others; C splits the top piece into
// four, which take its place at the head of the list, so 4 + 3 = 7. The comparison goes by index,
// so the order counts as much as the shapes.
TEST_F(WindowsTest, RectangleListsSplitLowerWindowsInPlace) {
    const GRECT a_outer{50, 50, 400, 300};
    const int16_t a = open_window(kPlain, a_outer);
    const int16_t b = open_window(kPlain, {150, 150, 100, 50});
    const int16_t c = open_window(kPlain, {60, 60, 20, 20});
    // B split A into top, left, right, bottom; C then split A's top piece where it was.
    const std::vector<GRECT> want = {
        {51, 51, 398, 9},  {51, 60, 9, 20},     {80, 60, 369, 20},   {51, 80, 398, 70},
        {51, 150, 99, 50}, {250, 150, 199, 50}, {51, 200, 398, 149},
    };
    const std::vector<GRECT> got = rect_list(a);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(is_rect(got[i], want[i])) << "piece " << i;
    ASSERT_EQ(rect_list(b).size(), 1u);
    EXPECT_TRUE(is_rect(rect_list(b)[0], {151, 151, 98, 48}));
    ASSERT_EQ(rect_list(c).size(), 1u);
    EXPECT_TRUE(is_rect(rect_list(c)[0], {61, 61, 18, 18}));

    // The end is marked by w = h = 0, and FIRST starts over.
    int16_t x, y, w = 1, h = 1;
    // One FIRST and seven NEXT calls: the eighth call is past the last piece and has to write the
    // zeros itself, since w and h start at 1.
    for (std::size_t i = 0; i <= want.size(); ++i)
        wind_get(a, i == 0 ? WF_FIRSTXYWH : WF_NEXTXYWH, &x, &y, &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(rect_list(a).size(), want.size());
}

// The background is {0, 19, 640, 461}, cut into top, left, right and bottom. The top piece is 100
// - 19 = 81 high and the bottom one 480 - 200 = 280.
TEST_F(WindowsTest, DesktopListIsTheVisibleBackground) {
    open_window(kPlain, {100, 100, 200, 100});
    const std::vector<GRECT> want = {
        {0, 19, 640, 81}, {0, 100, 100, 100}, {300, 100, 340, 100}, {0, 200, 640, 280}};
    const std::vector<GRECT> got = rect_list(0);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(is_rect(got[i], want[i]));
}

// The first window's work area {101, 1, 198, 98} loses the 18 rows above y 19, leaving 80. The
// second's, {601, 201, 98, 98}, is cut at x 640, leaving 39 columns. Once closed, a window has an
// empty list although its handle still exists.
TEST_F(WindowsTest, ListsStayBelowTheMenuBarAndOnTheScreen) {
    const int16_t high = open_window(kPlain, {100, 0, 200, 100});
    const int16_t right = open_window(kPlain, {600, 200, 100, 100});
    ASSERT_EQ(rect_list(high).size(), 1u);
    EXPECT_TRUE(is_rect(rect_list(high)[0], {101, 19, 198, 80}));
    ASSERT_EQ(rect_list(right).size(), 1u);
    EXPECT_TRUE(is_rect(rect_list(right)[0], {601, 201, 39, 98}));
    wind_close(right);
    EXPECT_TRUE(rect_list(right).empty());
}

TEST_F(WindowsTest, OpeningAsksForTheWholeWorkAreaOfTheNewWindowOnly) {
    const int16_t a = open_window(NAME | CLOSER | MOVER, {50, 50, 300, 200});
    auto r = redraws(messages());
    EXPECT_TRUE(is_rect(r[a], work_of(a)));
    // This window hides part of a but uncovers nothing, so a has nothing to redraw.
    const int16_t b = open_window(kPlain, {200, 100, 300, 200});
    r = redraws(messages());
    EXPECT_TRUE(rect_empty(r[a]));
    EXPECT_TRUE(is_rect(r[b], work_of(b)));
}

// In the first half a and b do not touch, so topping a changes the order but its contents are
// already on the screen.
TEST_F(WindowsTest, ToppingRedrawsOnlyAWindowThatWasCovered) {
    const int16_t a = open_window(kPlain, {0, 19, 200, 200});
    const int16_t b = open_window(kPlain, {300, 19, 200, 200});
    messages();
    EXPECT_EQ(wind_set(a, WF_TOP, 0, 0, 0, 0), 1);
    EXPECT_EQ(windows_top(), a);
    EXPECT_TRUE(messages().empty());

    const int16_t c = open_window(kPlain, {100, 100, 300, 200}); // covers both
    messages();
    // Only a corner of b was hidden, yet the request is for its whole work area. Being covered in
    // turn costs c no redraw.
    EXPECT_EQ(wind_set(b, WF_TOP, 0, 0, 0, 0), 1);
    auto r = redraws(messages());
    EXPECT_TRUE(is_rect(r[b], work_of(b)));
    EXPECT_TRUE(rect_empty(r[a]));
    EXPECT_TRUE(rect_empty(r[c]));
}

// a's work area ends before x 349 and y 249, and b began at 200,100, so the uncovered part is 149
// by 149. c stood above b without touching it.
TEST_F(WindowsTest, ClosingRedrawsWhatWasUnderTheWindow) {
    const int16_t a = open_window(kPlain, {50, 50, 300, 200});
    const int16_t b = open_window(kPlain, {200, 100, 300, 200});
    const int16_t c = open_window(kPlain, {400, 300, 200, 150});
    messages();
    EXPECT_EQ(wind_close(b), 1);
    auto r = redraws(messages());
    EXPECT_TRUE(is_rect(r[a], {200, 100, 149, 149}));
    EXPECT_TRUE(rect_empty(r[c]));
    EXPECT_EQ(windows_top(), c);

    // Closing the top window: the new top gets its whole work area.
    EXPECT_EQ(wind_close(c), 1);
    r = redraws(messages());
    EXPECT_EQ(windows_top(), a);
    EXPECT_TRUE(is_rect(r[a], work_of(a)));
}

// The red mark stands for contents that only the owner can draw: it has to arrive at 420,230,
// shifted by 20,30, without a request to b. For a, the strips uncovered at the top and left are
// merged into one box, from 300,100 to a's right edge at 449 and b's old bottom at 250, hence 149
// by 150.
TEST_F(WindowsTest, MovingTheTopWindowBlitsItAndRedrawsWhatItUncovers) {
    const int16_t a = open_window(kPlain, {250, 80, 200, 200});
    const int16_t b = open_window(kPlain, {300, 100, 200, 150});
    vdi::fill({400, 200, 2, 2}, 7, RED); // the owner's drawing in b's work area
    messages();
    EXPECT_EQ(wind_set(b, WF_CURRXYWH, 320, 130, 200, 150), 1);
    auto r = redraws(messages());
    EXPECT_TRUE(rect_empty(r[b]));
    EXPECT_TRUE(is_rect(r[a], {300, 100, 149, 150}));
    EXPECT_EQ(vdi::pixel(420, 230), RED);
    int16_t x, y, w, h;
    wind_get(b, WF_PREVXYWH, &x, &y, &w, &h);
    EXPECT_TRUE(is_rect({x, y, w, h}, {300, 100, 200, 150}));
    EXPECT_TRUE(is_rect(work_of(b), {321, 131, 198, 148}));
}

// At x 500 the window runs to 700 on a 640 px screen. The request covers the whole visible work
// area, 640 - 501 = 139 columns, not just a strip.
TEST_F(WindowsTest, MovingTheTopWindowPartlyOffTheScreenRedrawsIt) {
    const int16_t a = open_window(kPlain, {300, 100, 200, 150});
    messages();
    EXPECT_EQ(wind_set(a, WF_CURRXYWH, 500, 100, 200, 150), 1);
    auto r = redraws(messages());
    EXPECT_TRUE(is_rect(r[a], {501, 101, 139, 148}));
}

TEST_F(WindowsTest, MovingALowerWindowRedrawsItAtItsNewPlace) {
    const int16_t a = open_window(kPlain, {50, 50, 200, 200});
    const int16_t b = open_window(kPlain, {300, 100, 200, 150});
    messages();
    // In its new place a ends at x 300, exactly where b begins, so nothing clips the request.
    EXPECT_EQ(wind_set(a, WF_CURRXYWH, 100, 60, 200, 200), 1);
    auto r = redraws(messages());
    EXPECT_TRUE(is_rect(r[a], {101, 61, 198, 198}));
    EXPECT_TRUE(rect_empty(r[b]));
    EXPECT_EQ(wind_set(a, WF_CURRXYWH, 100, 60, 200, 200), 1); // unchanged: nothing to do
    EXPECT_TRUE(messages().empty());
}

// A pure shrink keeps what shows of the window: only its frame is drawn in the new place and
// the windows below get the strips it gave up. Growing in one direction redraws it whole.
TEST_F(WindowsTest, ShrinkingKeepsTheContentsAndRedrawsOnlyWhatWasGivenUp) {
    const int16_t a = open_window(kPlain, {250, 80, 200, 200});
    const int16_t b = open_window(kPlain, {300, 100, 200, 150});
    vdi::fill({310, 110, 2, 2}, 7, RED); // the owner's drawing in b's work area
    messages();
    EXPECT_EQ(wind_set(b, WF_CURRXYWH, 300, 100, 120, 100), 1);
    auto r = redraws(messages());
    EXPECT_TRUE(rect_empty(r[b]));
    // The box around the right and bottom strips also spans the part b keeps, which is why it
    // starts at 300,100; a's own right edge limits it to 149 columns.
    EXPECT_TRUE(is_rect(r[a], {300, 100, 149, 150})); // both strips, merged
    EXPECT_EQ(vdi::pixel(310, 110), RED);
    EXPECT_EQ(vdi::pixel(419, 150), BLACK); // the new right outline
    EXPECT_TRUE(is_rect(work_of(b), {301, 101, 118, 98}));

    // The lower window shrinks under b: no redraw for it, nor for b above it.
    EXPECT_EQ(wind_set(a, WF_CURRXYWH, 250, 80, 100, 200), 1);
    r = redraws(messages());
    EXPECT_TRUE(rect_empty(r[a]));
    EXPECT_TRUE(rect_empty(r[b]));

    // The width grows from 120 to 140 while the height drops from 100 to 90. One growing side is
    // enough to lose the treatment of a pure shrink.
    EXPECT_EQ(wind_set(b, WF_CURRXYWH, 300, 100, 140, 90), 1); // wider, lower
    r = redraws(messages());
    EXPECT_TRUE(is_rect(r[b], work_of(b)));
}

// The redraw from the opening is still unread when wind_delete runs. Left in the queue, it would
// name a handle that the next wind_create may give to another window.
TEST_F(WindowsTest, DeletingDropsTheWindowsUnreadMessages) {
    const int16_t a = open_window(kPlain, {50, 50, 200, 200});
    EXPECT_EQ(wind_delete(a), 1); // closes it first
    for (const Message& m : messages())
        EXPECT_NE(m[3], a);
    EXPECT_EQ(windows_top(), 0);
}

// Positions are held to 0..1000 and sizes to -1..1000, so -3 becomes 0 as a position while -5
// becomes -1 as a size. An out-of-range value still returns 1, so only reading it back shows the
// change.
TEST_F(WindowsTest, SliderValuesAreClampedAndKept) {
    const int16_t h = open_window(0x0FCB, {100, 50, 400, 300});
    int16_t v = 0, unused;
    const struct {
        int16_t field, value, kept;
    } cases[] = {
        {WF_VSLIDE, 1500, 1000}, {WF_VSLIDE, 250, 250},    {WF_HSLIDE, -3, 0},
        {WF_VSLSIZE, -5, -1},    {WF_HSLSIZE, 1000, 1000}, {WF_HSLSIZE, 2000, 1000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wind_set(h, c.field, c.value, 0, 0, 0), 1);
        wind_get(h, c.field, &v, &unused, &unused, &unused);
        EXPECT_EQ(v, c.kept) << c.field << " " << c.value;
    }
}

// The windows do not overlap, so the lower one's bar is in full view; it stays as drawn because of
// the stacking order, though wind_set accepts the value.
TEST_F(WindowsTest, OnlyTheTopWindowsBarShowsANewSliderPosition) {
    const int16_t lower = open_window(0x0FCB, {0, 19, 300, 300});
    const int16_t top = open_window(0x0FCB, {320, 19, 300, 300});
    std::vector<uint8_t> before = vdi::pixels();
    EXPECT_EQ(wind_set(lower, WF_VSLIDE, 1000, 0, 0, 0), 1);
    EXPECT_EQ(vdi::pixels(), before);
    EXPECT_EQ(wind_set(top, WF_VSLIDE, 1000, 0, 0, 0), 1);
    EXPECT_NE(vdi::pixels(), before);
    before = vdi::pixels();
    EXPECT_EQ(wind_set(top, WF_VSLIDE, 1000, 0, 0, 0), 1); // the same place: nothing to draw
    EXPECT_EQ(vdi::pixels(), before);
    EXPECT_EQ(messages().size(), 2u); // the two openings' redraws only
}

// The window holds the address of the text and not a copy, so the buffer has to stay valid as long
// as the window uses it. New text shows at the next redraw without another wind_set.
TEST_F(WindowsTest, TheTitleIsReadThroughItsAddressAtEveryRedraw) {
    char title[32] = " First ";
    const int16_t h = wind_create(NAME | MOVER, 0, 19, 640, 461);
    wind_set(h, WF_NAME, title);
    wind_open(h, 100, 100, 300, 200);
    std::strcpy(title, " Second ");
    EXPECT_EQ(windows_list().at(0).title, " Second ");
    // The area is the window's top 19 rows, where its title is drawn.
    windows_redraw_area({100, 100, 300, 19});
    bool seen = false;
    for (const vdi::TextRun& run : vdi::text_runs())
        seen = seen || run.s.find("Second") != std::string::npos;
    EXPECT_TRUE(seen);
}

// One pixel each is sampled for closer and stripes, at 55,55 and 70,53. The second window lies
// clear of the first, so the pixels change because the frame is repainted, not because it is
// covered.
TEST_F(WindowsTest, OnlyTheTopWindowShowsItsCloserAndStripes) {
    const int16_t a = open_window(NAME | CLOSER | MOVER, {50, 50, 200, 100});
    auto closer_shows = [] { return vdi::pixel(50 + 5, 50 + 5) == BLACK; };
    auto stripes_show = [] { return vdi::pixel(50 + 18 + 2, 50 + 3) == BLACK; };
    EXPECT_TRUE(closer_shows());
    EXPECT_TRUE(stripes_show());
    open_window(kPlain, {300, 200, 100, 100});
    EXPECT_FALSE(closer_shows());
    EXPECT_FALSE(stripes_show());
    wind_set(a, WF_TOP, 0, 0, 0, 0);
    EXPECT_TRUE(closer_shows());
}

// Two neighbouring pixels are compared by sum and by difference, so either may be the blue one.
TEST_F(WindowsTest, DesktopIsABlueDitherOrGreyOnOnePlane) {
    desktop_draw(kDesktop);
    EXPECT_EQ(vdi::pixel(0, 19) + vdi::pixel(1, 19), BLUE + WHITE);
    EXPECT_NE(vdi::pixel(0, 19), vdi::pixel(1, 19));
    EXPECT_EQ(vdi::pixel(0, 18), WHITE); // the menu bar is not the desktop's
    // With a single plane there is no blue, so the same call has to dither black and white.
    vdi::screen_reset(1);
    desktop_draw(kDesktop);
    EXPECT_EQ(vdi::pixel(0, 19) + vdi::pixel(1, 19), BLACK + WHITE);
}

// The desktop and the outline are painted directly, but the work area is its owner's: the red fill
// survives and a message asks for it. An area that misses the window sends nothing.
TEST_F(WindowsTest, RedrawingAnAreaPaintsAroundWindowsAndAsksThemForTheirPart) {
    const int16_t a = open_window(kPlain, {100, 100, 200, 100});
    vdi::fill(work_of(a), 7, RED);
    messages();
    windows_redraw_area({0, 0, 640, 480});
    EXPECT_EQ(vdi::pixel(150, 150), RED);
    EXPECT_NE(vdi::pixel(50, 150), RED);
    EXPECT_EQ(vdi::pixel(100, 150), BLACK); // the outline is repainted
    auto r = redraws(messages());
    EXPECT_TRUE(is_rect(r[a], work_of(a)));
    windows_redraw_area({400, 300, 50, 50});
    EXPECT_TRUE(messages().empty());
}

// 150,150 is the first pixel of the upper window's outline, as its work area starts at 151,151.
// The answer follows the stacking, so 120,120 counts once a is topped.
TEST_F(WindowsTest, TopWorkAreaIsTheOnlyPlaceForClicks) {
    const int16_t a = open_window(kPlain, {100, 100, 200, 100});
    open_window(kPlain, {150, 150, 200, 100});
    EXPECT_FALSE(windows_in_top_work(120, 120)); // a's, not on top
    EXPECT_TRUE(windows_in_top_work(200, 200));
    EXPECT_FALSE(windows_in_top_work(150, 150)); // the outline
    wind_set(a, WF_TOP, 0, 0, 0, 0);
    EXPECT_TRUE(windows_in_top_work(120, 120));
}

} // namespace
} // namespace host::aes
