// objc_edit on the screen: the cursor is a pair of XOR lines at the right place, and editing
// leaves the screen as a fresh drawing of the tree with the new text would show it, whether
// the field paints its own background (G_FBOXTEXT) or not (G_FTEXT over a patterned box).
#include "host/aes/forms/edit.h"

#include "forms_fixture.h"
#include "gem/aes.h"
#include "host/aes/forms/field.h"
#include "host/aes/objects/objects.h"

using namespace forms_test;
using host::vdi::pixels;
using namespace host::aes;

namespace {

class Edit : public Host {
  protected:
    // Transparent text over the yellow dither: only the parent can paint a removed glyph away.
    Field line{"Hello", std::string(30, '_'), std::string(30, 'X'), 31, 2, 0x1100};
    Field time{" 800", " __:__", "9999", 5, 2, 0x1176};
    Tree tree;
    int16_t line_obj = 0, time_obj = 0, label_obj = 0;

    void SetUp() override {
        Host::SetUp();
        line.ted.te_thickness = -1;
        tree.add(NIL, G_BOX, packed(0, -1, 0x114E), 40, 40, 400, 200); // yellow dither
        int16_t card = tree.add(0, G_BOX, packed(0, -1, 0x1100), 16, 16, 300, 150);
        line_obj = tree.add(card, G_FTEXT, line.spec(), 0, 16, 256, 16, EDITABLE);
        time_obj = tree.add(0, G_FBOXTEXT, time.spec(), 16, 176, 56, 16, EDITABLE);
        label_obj = tree.add(0, G_STRING, spec_of("label"), 100, 176, 40, 16);
        tree.done();
        draw_all();
    }
    void draw_all() { objc_draw(tree.data(), ROOT, MAX_DEPTH, 0, 0, 640, 480); }
    int16_t edit(int16_t obj, int16_t key, int16_t& idx, int16_t kind) {
        return objc_edit(tree.data(), obj, key, &idx, kind);
    }
    void type(int16_t obj, int16_t& idx, const std::vector<uint16_t>& keys) {
        for (uint16_t k : keys)
            edit(obj, int16_t(k), idx, ED_CHAR);
    }
    // What the screen would show if the tree were drawn afresh now (the screen is cleared:
    // copy what it shows first).
    std::vector<uint8_t> fresh_drawing() {
        host::vdi::screen_reset(4);
        draw_all();
        std::vector<uint8_t> fresh = pixels();
        host::vdi::screen_reset(4);
        return fresh;
    }
};

TEST_F(Edit, InitPutsTheCursorAtTheEndOfTheText) {
    int16_t idx = 0;
    EXPECT_EQ(edit(line_obj, 0, idx, ED_INIT), 1);
    EXPECT_EQ(idx, 5);
    // 30 characters centred in 256 pixels: 16 pixels of slack, half of it to the left.
    GRECT cursor = edit_cursor_rect(tree.data(), line_obj, idx);
    GRECT field = tree_screen_rect(tree.data(), line_obj);
    EXPECT_EQ(cursor.g_x, field.g_x + 8 + 5 * 8);
    EXPECT_EQ(cursor.g_y, field.g_y - 3);
    EXPECT_EQ(cursor.g_w, 1);
    EXPECT_EQ(cursor.g_h, 22);
}

TEST_F(Edit, InitAndEndInvertAndRestoreTheCursorLine) {
    std::vector<uint8_t> before = pixels();
    int16_t idx = 0;
    edit(line_obj, 0, idx, ED_INIT);
    GRECT c = edit_cursor_rect(tree.data(), line_obj, idx);
    size_t at = size_t(c.g_y + 10) * 640 + size_t(c.g_x);
    EXPECT_NE(pixels()[at], before[at]);
    EXPECT_EQ(pixels()[at + 1], before[at + 1]);
    edit(line_obj, 0, idx, ED_END);
    EXPECT_EQ(pixels(), before);
}

TEST_F(Edit, EditingAFieldWithoutBackgroundLeavesNoStalePixels) {
    int16_t idx = 0;
    edit(line_obj, 0, idx, ED_INIT);
    type(line_obj, idx, {'!', KEY_BACKSPACE, KEY_BACKSPACE, KEY_BACKSPACE, KEY_LEFT, KEY_DELETE});
    EXPECT_EQ(line.typed(), "He");
    EXPECT_EQ(idx, 2);
    edit(line_obj, 0, idx, ED_END);
    std::vector<uint8_t> shown = pixels();
    EXPECT_EQ(shown, fresh_drawing());
}

TEST_F(Edit, TimeFieldTakesTheLiteralJumpAndShowsIt) {
    int16_t idx = 0;
    edit(time_obj, 0, idx, ED_INIT);
    type(time_obj, idx, {KEY_ESC, '9', ':', '3', '0'});
    EXPECT_EQ(time.typed(), "9 30");
    EXPECT_EQ(idx, 4);
    EXPECT_NE(all_text().find(" 9 :30"), std::string::npos) << all_text();
    edit(time_obj, 0, idx, ED_END);
    std::vector<uint8_t> shown = pixels();
    EXPECT_EQ(shown, fresh_drawing());
}

// A right-justified field fills its template from the right: every key moves the characters
// already typed, and the cursor follows the last one.
TEST_F(Edit, RightJustifiedFieldRedrawsAllItsCharactersAndPlacesTheCursorAfterTheLast) {
    time.ted.te_just = 1;
    draw_all();
    int16_t idx = 0;
    edit(time_obj, 0, idx, ED_INIT);
    type(time_obj, idx, {KEY_ESC, '0', '5', '0'});
    EXPECT_EQ(time.typed(), "050");
    EXPECT_EQ(idx, 3);
    EXPECT_NE(all_text().find(" _0:50"), std::string::npos) << all_text();
    GRECT at_end = edit_cursor_rect(tree.data(), time_obj, idx);
    GRECT box = tree_screen_rect(tree.data(), time_obj);
    EXPECT_GT(at_end.g_x, box.g_x + box.g_w - 2 * 8); // behind the last place, not the third
    edit(time_obj, 0, idx, ED_END);
    std::vector<uint8_t> shown = pixels();
    EXPECT_EQ(shown, fresh_drawing());
}

TEST_F(Edit, OnlyFieldsAreEdited) {
    std::vector<uint8_t> before = pixels();
    int16_t idx = 3;
    EXPECT_EQ(edit(label_obj, 'a', idx, ED_CHAR), 0);
    EXPECT_EQ(edit(0, 'a', idx, ED_INIT), 0);
    EXPECT_EQ(objc_edit(tree.data(), line_obj, 'a', nullptr, ED_CHAR), 0);
    EXPECT_EQ(edit(line_obj, 'a', idx, ED_START), 1);
    EXPECT_EQ(idx, 3);
    EXPECT_EQ(pixels(), before);
    EXPECT_EQ(line.typed(), "Hello");
}

TEST_F(Edit, CursorIndexReturnedIsTheOneTheNextCallTakes) {
    int16_t idx = 0;
    edit(line_obj, 0, idx, ED_INIT);
    type(line_obj, idx, {KEY_LEFT, KEY_LEFT, 'X'});
    EXPECT_EQ(line.typed(), "HelXlo");
    EXPECT_EQ(idx, 4);
    edit(line_obj, 0, idx, ED_END);
    std::vector<uint8_t> shown = pixels();
    EXPECT_EQ(shown, fresh_drawing());
}

} // namespace
