// The card window's partial redraw, and hiding and showing CARDTREE's objects in it, drawn
// through the shell's window helpers on the fake GEM.
#include "card_screen.h"

#include "cardfile/window.h"
#include "support/trees/trees.h"
#include "windows/windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CardWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::reset();
        fake::reset_card_window();
        CARDTREE[ROOT].ob_x = 16;
        CARDTREE[ROOT].ob_y = 80;
    }
};

TEST_F(CardWindow, HidingWhileTheCardWindowIsClosedOnlySetsTheFlag) {
    obj_card_hide(CARD_NOTFOUND);
    obj_card_show(CARD_FRONT);
    EXPECT_TRUE(CARDTREE[CARD_NOTFOUND].ob_flags & HIDETREE);
    EXPECT_FALSE(CARDTREE[CARD_FRONT].ob_flags & HIDETREE);
    EXPECT_TRUE(fake::state.log.empty());
}

TEST_F(CardWindow, CardRedrawDrawsTheWholeTreeInsideTheObjectGrownByOnePixel) {
    acc_card_win.handle = 3;
    fake::state.rects = {{0, 0, 640, 480}};
    obj_card_hide(CARD_FRONT);
    // The front card lies at 16 + 64, 80 + 52: 80, 132, 256 x 112 pixels.
    EXPECT_EQ(fake::calls("objc_draw"), std::vector<std::string>{"objc_draw 0 10 79 131 258 114"});
    // Line 1 lies at 16 + 72, 80 + 56: 88, 136, 256 x 16 pixels.
    obj_card_redraw(CARDTREE, CARD_LINE1, CARD_FRONT);
    EXPECT_EQ(fake::calls("objc_draw").back(), "objc_draw 8 10 87 135 258 18");
}

} // namespace
