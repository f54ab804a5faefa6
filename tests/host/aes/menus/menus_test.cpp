#include "host/aes/menus/menus.h"

#include "fake_alert.h"
#include "gem/aes.h"
#include "host/aes/queue/queue.h"
#include "host/aes/windows/windows.h"
#include "host/core/rect.h"
#include "host/core/session.h"
#include "host/vdi/screen.h"
#include "tests/kit/host_reading.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace host::aes {
namespace {

using kit::Message;
using kit::messages;

// A menu tree as an accessory carries it, in pixels: Desk and File titles; the Desk box with
// an info item, a separator (not marked disabled, GEM disables it anyway) and six lines;
// the File box with its items out of row order.
enum : int16_t {
    // The values are indices into the tree array, and messages report titles and items by them.
    // kLine1 to kLine6 must stay in sequence because make_tree computes their places.
    kRoot,
    kBar,
    kActive,
    kDeskTitle,
    kFileTitle,
    kBoxes,
    kDeskBox,
    kInfo,
    kSeparator,
    kLine1,
    kLine2,
    kLine3,
    kLine4,
    kLine5,
    kLine6,
    kFileBox,
    kOpen,
    kExit,
    kFileRule,
    kChecked,
    // The number of objects, 20, and so the size of the array.
    kObjects
};

// Object specs point into these arrays, so they have static storage. The six lines hold one digit
// each, which must no longer show once the tree is installed.
char s_desk[] = " Desk ", s_file[] = "  File  ", s_info[] = "  Test Info         ",
     s_sep[] = "--------------------", s_line[6][2] = {"1", "2", "3", "4", "5", "6"},
     s_open[] = "  Open     ", s_exit[] = "  Exit     ", s_rule[] = "-----------",
     s_checked[] = "  Checked  ";

// next is the following sibling, or the parent for a last child; the root has NIL.
OBJECT obj(int16_t next, int16_t head, int16_t tail, uint16_t type, void* spec, int16_t x,
           int16_t y, int16_t w, int16_t h, uint16_t state = NORMAL) {
    return {next, head, tail, type, NONE, state, reinterpret_cast<uintptr_t>(spec), x, y, w, h};
}

// Positions are relative to the parent. The File title is at 16 + 48 = 64 on the screen, and the
// boxes start at 19, right below the bar.
std::array<OBJECT, kObjects> make_tree() {
    std::array<OBJECT, kObjects> t{};
    t[kRoot] = obj(NIL, kBar, kBoxes, G_IBOX, nullptr, 0, 0, 640, 480);
    t[kBar] = obj(kBoxes, kActive, kActive, G_BOX, nullptr, 0, 0, 640, 18);
    t[kActive] = obj(kBar, kDeskTitle, kFileTitle, G_IBOX, nullptr, 16, 0, 328, 19);
    t[kDeskTitle] = obj(kFileTitle, NIL, NIL, G_TITLE, s_desk, 0, 0, 48, 19);
    t[kFileTitle] = obj(kActive, NIL, NIL, G_TITLE, s_file, 48, 0, 64, 19);
    t[kBoxes] = obj(kRoot, kDeskBox, kFileBox, G_IBOX, nullptr, 0, 19, 640, 304);
    t[kDeskBox] = obj(kFileBox, kInfo, kLine6, G_BOX, nullptr, 16, 0, 160, 128);
    t[kInfo] = obj(kSeparator, NIL, NIL, G_STRING, s_info, 0, 0, 160, 16);
    t[kSeparator] = obj(kLine1, NIL, NIL, G_STRING, s_sep, 0, 16, 160, 16);
    // The sixth line links back to the Desk box to close the chain. The rows run from 32 to 112,
    // so the last one ends at the box's height of 128.
    for (int16_t i = 0; i < 6; ++i)
        t[kLine1 + i] = obj(i == 5 ? int16_t(kDeskBox) : int16_t(kLine1 + i + 1), NIL, NIL,
                            G_STRING, s_line[i], 0, int16_t(32 + 16 * i), 160, 16);
    t[kFileBox] = obj(kBoxes, kOpen, kChecked, G_BOX, nullptr, 64, 0, 88, 64);
    t[kOpen] = obj(kExit, NIL, NIL, G_STRING, s_open, 0, 0, 88, 16);
    // Exit comes second in the chain but third on the screen, at 32 below the rule at 16. Item
    // positions in menus_info follow the screen, object numbers follow the chain.
    t[kExit] = obj(kFileRule, NIL, NIL, G_STRING, s_exit, 0, 32, 88, 16);
    t[kFileRule] = obj(kChecked, NIL, NIL, G_STRING, s_rule, 0, 16, 88, 16, DISABLED);
    t[kChecked] = obj(kFileBox, NIL, NIL, G_STRING, s_checked, 0, 48, 88, 16, CHECKED);
    // The mark goes on the object with the highest index, whatever its place in the chain.
    t[kChecked].ob_flags = LASTOB;
    return t;
}

InputEvent at(InputKind kind, int x, int y) {
    return {kind, int16_t(x), int16_t(y), 0};
}

class MenusTest : public ::testing::Test {
  protected:
    // Clears the state the modules keep between tests, including a tree installed by the test
    // before, and then draws the desktop bar so that later snapshots contain it.
    void SetUp() override {
        vdi::screen_reset(4);
        queue_reset();
        windows_reset();
        menus_reset();
        session::reset();
        fake_alert::shown() = {};
        tree = make_tree();
        menus_draw_bar();
    }

    // Points at a title with the rest of the tracking queued behind.
    static bool point(int x, int y, std::initializer_list<InputEvent> rest) {
        // The queue is filled first, because the call below does not return until the menu is
        // closed; afterwards would be too late.
        for (const InputEvent& ev : rest)
            input_defer(ev);
        return menus_handle_input(at(InputKind::Move, x, y));
    }

    static bool click_item(int title_x, GRECT item) {
        const int x = host::rect_centre_x(item), y = host::rect_centre_y(item);
        return point(title_x, 5, {at(InputKind::Move, x, y), at(InputKind::Press, x, y)});
    }

    std::array<OBJECT, kObjects> tree{};
};

::testing::AssertionResult is_rect(GRECT r, GRECT want) {
    if (rect_equal(r, want))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << r.g_x << "," << r.g_y << "," << r.g_w << "," << r.g_h;
}

// Slots are numbered from 0 to 8 and a tenth entry gets -1. Changing the caller's buffer
// afterwards must not change the menu.
TEST_F(MenusTest, RegisterFillsNineSlotsAndKeepsACopyWithABlank) {
    char text[] = "  Cardfile    ";
    EXPECT_EQ(menu_register(1, text), 0);
    text[2] = 'X';
    for (int16_t want = 1; want < 9; ++want)
        EXPECT_EQ(menu_register(1, "  Calender"), want);
    EXPECT_EQ(menu_register(1, "  One too many"), -1);
    const auto desk = menus_info().titles.at(0).items;
    // About and the separator stand before the nine entries, so slot n is item n + 2.
    ASSERT_EQ(desk.size(), 11u);
    EXPECT_EQ(desk[2].text, "  Cardfile     ");
    EXPECT_EQ(desk[3].text, "  Calender ");
    menus_reset();
    // A negative id and a null text are refused and use up no slot: the next good entry gets 0.
    EXPECT_EQ(menu_register(-1, "  Calender"), -1);
    EXPECT_EQ(menu_register(1, nullptr), -1);
    EXPECT_EQ(menu_register(1, "  A name far longer than twenty"), 0);
    // Twenty characters are kept, the last one a blank here, and the added blank makes 21.
    EXPECT_EQ(menus_info().titles.at(0).items.at(2).text, "  A name far longer  ");
}

TEST_F(MenusTest, DesktopBarHasDeskAndFile) {
    menu_register(1, "  Cardfile    ");
    const MenuBarInfo bar = menus_info();
    EXPECT_FALSE(bar.accessory);
    ASSERT_EQ(bar.titles.size(), 2u);
    EXPECT_EQ(bar.titles[0].text, " Desk ");
    EXPECT_TRUE(is_rect(bar.titles[0].rect, {16, 0, 48, 19}));
    EXPECT_EQ(bar.titles[1].text, " File ");
    EXPECT_TRUE(is_rect(bar.titles[1].rect, {64, 0, 48, 19}));
    const auto& desk = bar.titles[0].items;
    ASSERT_EQ(desk.size(), 3u);
    EXPECT_EQ(desk[0].text, "  About ORVA Desk");
    EXPECT_FALSE(desk[0].disabled);
    EXPECT_TRUE(desk[1].disabled);
    EXPECT_EQ(desk[2].text, "  Cardfile     ");
    // The third row: 19 for the bar and two rows of 16.
    EXPECT_TRUE(is_rect(desk[2].rect, {16, 51, 160, 16}));
    ASSERT_EQ(bar.titles[1].items.size(), 1u);
    EXPECT_EQ(bar.titles[1].items[0].text, "  Quit");
    // At 300 there is no title, so these pixels show the bar's bottom line and its plain ground.
    EXPECT_EQ(vdi::pixel(300, 18), BLACK);
    EXPECT_EQ(vdi::pixel(300, 10), WHITE);
}

// Item 3 is slot 1. Word 3 of the message is the title and word 4 the slot, by which an accessory
// with several entries knows which one was meant. Saving and restoring what lay under the menu
// must leave no pixel changed.
TEST_F(MenusTest, DeskEntryOfTheDesktopBarSendsAcOpenAndLeavesTheScreenAsItWas) {
    menu_register(1, "  Cardfile    ");
    const int16_t calendar = menu_register(1, "  Calender");
    const std::vector<uint8_t> before = vdi::pixels();
    const GRECT item = menus_info().titles[0].items[3].rect;
    EXPECT_TRUE(click_item(30, item));
    EXPECT_FALSE(input_pending());
    const std::vector<Message> got = messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (Message{AC_OPEN, kScreenManagerId, 0, 3, calendar, 0, 0, 0}));
    EXPECT_EQ(vdi::pixels(), before);
}

// These two items act within the host: Quit sets the session's flag and About shows an alert.
// Neither may reach the accessory as a message.
TEST_F(MenusTest, QuitAndAboutOfTheDesktopBar) {
    EXPECT_TRUE(click_item(70, menus_info().titles[1].items[0].rect));
    EXPECT_TRUE(session::quit_requested());
    EXPECT_TRUE(click_item(30, menus_info().titles[0].items[0].rect));
    EXPECT_EQ(fake_alert::shown().count, 1);
    EXPECT_EQ(fake_alert::shown().default_button, 1);
    EXPECT_EQ(fake_alert::shown().text, "[1][ ORVA Desk| version " ORVA_VERSION " ][ OK ]");
    EXPECT_TRUE(messages().empty());
}

// The registered names take the place of the tree's six Desk lines: two are filled, the other four
// become empty and disabled. The last line is at 19 + 112 = 131.
TEST_F(MenusTest, InstalledTreeShowsItsTitlesAndGemsDeskLines) {
    menu_register(1, "  Cardfile    ");
    menu_register(1, "  Calender");
    EXPECT_EQ(menu_bar(tree.data(), 1), 1);
    const MenuBarInfo bar = menus_info();
    EXPECT_TRUE(bar.accessory);
    ASSERT_EQ(bar.titles.size(), 2u);
    EXPECT_EQ(bar.titles[0].text, " Desk ");
    EXPECT_TRUE(is_rect(bar.titles[0].rect, {16, 0, 48, 19}));
    EXPECT_EQ(bar.titles[1].text, "  File  ");
    EXPECT_TRUE(is_rect(bar.titles[1].rect, {64, 0, 64, 19}));

    const auto& desk = bar.titles[0].items;
    ASSERT_EQ(desk.size(), 8u);
    EXPECT_EQ(desk[0].text, "  Test Info         ");
    EXPECT_FALSE(desk[0].disabled);
    // The tree does not mark its separator as disabled, so this state was added on installing.
    EXPECT_TRUE(desk[1].disabled);
    EXPECT_EQ(desk[2].text, "  Cardfile     ");
    EXPECT_FALSE(desk[2].disabled);
    EXPECT_EQ(desk[3].text, "  Calender ");
    for (std::size_t i = 4; i < 8; ++i) {
        EXPECT_EQ(desk[i].text, "");
        EXPECT_TRUE(desk[i].disabled);
    }
    EXPECT_TRUE(is_rect(desk[7].rect, {16, 131, 160, 16}));

    const auto& file = bar.titles[1].items; // top to bottom
    ASSERT_EQ(file.size(), 4u);
    EXPECT_EQ(file[0].text, "  Open     ");
    EXPECT_TRUE(file[1].disabled);
    EXPECT_EQ(file[2].text, "  Exit     ");
    EXPECT_TRUE(is_rect(file[2].rect, {64, 51, 88, 16}));
    EXPECT_TRUE(file[3].checked);

    // Taking the tree away brings the desktop's own titles back, which the narrower File text
    // shows.
    EXPECT_EQ(menu_bar(tree.data(), 0), 1);
    EXPECT_FALSE(menus_info().accessory);
    EXPECT_EQ(menus_info().titles[1].text, " File ");
}

// The title stays inverted while the accessory works on the choice, until it calls menu_tnormal
// itself. A test that compares pixels after a choice has to do the same.
TEST_F(MenusTest, ChosenItemSendsMnSelectedAndKeepsItsTitleSelected) {
    menu_bar(tree.data(), 1);
    const std::vector<uint8_t> before = vdi::pixels();
    EXPECT_TRUE(click_item(70, menus_info().titles[1].items[2].rect));
    std::vector<Message> got = messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (Message{MN_SELECTED, kScreenManagerId, 0, kFileTitle, kExit, 0, 0, 0}));
    EXPECT_TRUE(tree[kFileTitle].ob_state & SELECTED);
    EXPECT_NE(vdi::pixels(), before);
    EXPECT_EQ(menu_tnormal(tree.data(), kFileTitle, 1), 1);
    EXPECT_FALSE(tree[kFileTitle].ob_state & SELECTED);
    EXPECT_EQ(vdi::pixels(), before);
    // An item's index is refused, so the call cannot change the state of an object that is no
    // title.
    EXPECT_EQ(menu_tnormal(tree.data(), kExit, 1), 0); // not a title

    // The Desk box's own first item belongs to the accessory as well.
    EXPECT_TRUE(click_item(30, menus_info().titles[0].items[0].rect));
    got = messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][0], MN_SELECTED);
    EXPECT_EQ(got[0][3], kDeskTitle);
    EXPECT_EQ(got[0][4], kInfo);
}

// Unlike a choice from the tree's own items, an opened entry needs no menu_tnormal: the title is
// put back before the call returns.
TEST_F(MenusTest, DeskEntryOfTheTreeSendsAcOpenAndPutsTheTitleBack) {
    menu_register(1, "  Cardfile    ");
    const int16_t calendar = menu_register(1, "  Calender");
    menu_bar(tree.data(), 1);
    const std::vector<uint8_t> before = vdi::pixels();
    EXPECT_TRUE(click_item(30, menus_info().titles[0].items[3].rect));
    const std::vector<Message> got = messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (Message{AC_OPEN, kScreenManagerId, 0, kDeskTitle, calendar, 0, 0, 0}));
    EXPECT_FALSE(tree[kDeskTitle].ob_state & SELECTED);
    EXPECT_EQ(vdi::pixels(), before);
}

TEST_F(MenusTest, DisabledAndUnusedLinesDoNothingAndAClickElsewhereCloses) {
    menu_bar(tree.data(), 1);
    const std::vector<uint8_t> before = vdi::pixels();
    // At 43 the pointer is 24 px into the box and so on row 1, the separator; at 120 it is 101 px
    // in, on row 6, an unused line. Presses there and on the open menu's title keep it open, and
    // the one at 300, 300 closes it. An empty queue afterwards shows that one call took them all.
    EXPECT_TRUE(point(30, 5,
                      {at(InputKind::Move, 40, 43), at(InputKind::Press, 40, 43),     // separator
                       at(InputKind::Release, 40, 43), at(InputKind::Press, 40, 120), // unused line
                       at(InputKind::Press, 30, 5), // its own title
                       at(InputKind::Press, 300, 300)}));
    EXPECT_FALSE(input_pending());
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(tree[kDeskTitle].ob_state & SELECTED);
    EXPECT_EQ(vdi::pixels(), before);
}

// 90 lies within the File title, from 64 to 127, so the Desk menu must come down before the other
// one opens. At 27 the pointer is on the first row, Open. The last comparison proves that both
// menus restored what they covered.
TEST_F(MenusTest, PointerMovingToAnotherTitleDropsThatMenu) {
    menu_bar(tree.data(), 1);
    const std::vector<uint8_t> before = vdi::pixels();
    EXPECT_TRUE(point(30, 5,
                      {at(InputKind::Move, 40, 60), at(InputKind::Move, 90, 5),
                       at(InputKind::Move, 90, 27), at(InputKind::Press, 90, 27)}));
    const std::vector<Message> got = messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0][3], kFileTitle);
    EXPECT_EQ(got[0][4], kOpen);
    EXPECT_FALSE(tree[kDeskTitle].ob_state & SELECTED);
    menu_tnormal(tree.data(), kFileTitle, 1);
    EXPECT_EQ(vdi::pixels(), before);
}

// The answer tells the caller whether the event was used up. A press on the empty part of the bar
// is, so it cannot fall through to something below; a move there is not, nor is a release even on
// a title. A null tree cannot be installed and gives 0.
TEST_F(MenusTest, OnlyTitlesAndPressesOnTheBarAreTheMenus) {
    EXPECT_FALSE(menus_handle_input(at(InputKind::Move, 300, 5)));
    EXPECT_FALSE(menus_handle_input(at(InputKind::Move, 30, 100)));
    EXPECT_FALSE(menus_handle_input(at(InputKind::Press, 30, 100)));
    EXPECT_TRUE(menus_handle_input(at(InputKind::Press, 300, 5)));
    EXPECT_FALSE(menus_handle_input(at(InputKind::Release, 30, 5)));
    EXPECT_EQ(menu_bar(nullptr, 1), 0);
    EXPECT_TRUE(messages().empty());
}

} // namespace
} // namespace host::aes
