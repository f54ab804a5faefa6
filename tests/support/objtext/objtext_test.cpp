// Object texts, numbers and states: the digit formatting and reading tables, the string
// helpers, state and flag changes.

#include "fakes/fakes.h"

#include "support/objtext/objtext.h"
#include "support/trees/trees.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Plain tests first pin the conversion and string helpers on local buffers. The fixture tests then
// apply the object functions to prepared trees, where texts are changed in their buffers and
// states and flags in the objects themselves. The fake log shows which of these changes also reach
// GEM: state changes do, flag changes do not, and card redraws do only while the window has a
// handle.
TEST(IntToText, WritesExactlyWidthDigitsAndBlanksLeadingZerosOnRequest) {
    // The value is first cut to its last width digits, then leading zeros are blanked, but not the
    // final digit. So 100 in width 2 becomes 00 and then a blank and 0, and 1986 becomes 86.
    const struct {
        int16_t value, width, blank;
        const char* text;
    } cases[] = {
        {5, 2, 1, " 5"},
        {10, 2, 1, "10"},
        {0, 2, 1, " 0"},
        {0, 2, 0, "00"},
        {7, 4, 0, "0007"},
        {100, 2, 1, " 0"},
        {1986, 2, 0, "86"},
        {1986, 4, 0, "1986"},
        {9, 2, 1, " 9"},
        {31, 2, 1, "31"},
        {5, 2, 0, "05"},
        {0, 1, 1, "0"},
        {32767, 9, 1, "    32767"},
        {1005, 4, 1, "1005"},
        {805, 4, 1, " 805"},
    };
    for (const auto& c : cases) {
        // The widest case needs 9 digits and a NUL, which leaves index 10 for the marker checked
        // below.
        char out[12];
        std::memset(out, '#', sizeof out);
        int_to_text(out, c.value, c.width, c.blank);
        EXPECT_STREQ(out, c.text) << c.value << " in " << c.width;
        EXPECT_EQ(out[c.width + 1], '#'); // nothing written behind the NUL
    }
}

// Exactly count characters are looked at, whatever follows: the first two of " 830" give 8, the
// two from offset 2 give 30, and three of "12345" give 123.
TEST(TextToInt, ReadsCountCharactersSkippingBlanksAndNuls) {
    const struct {
        const char* text;
        int16_t count, value;
    } cases[] = {
        {"  ", 2, 0},        {"\0\0", 2, 0},    {"07", 2, 7},      {" 830", 2, 8},
        {" 830" + 2, 2, 30}, {"1986", 4, 1986}, {"12345", 3, 123}, {"9", 1, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_to_int(c.text, c.count), c.value) << c.text;

    // A one-digit time in a buffer that still holds an earlier text behind its NUL.
    char time[5] = {'9', '\0', '3', '0', '\0'};
    // The NUL is skipped and does not end the reading, so the hour is 9. The minutes are read from
    // a fixed offset and still find the old 30; only clearing the bytes behind the hour makes them
    // 0.
    EXPECT_EQ(text_to_int(time, 2), 9);
    EXPECT_EQ(text_to_int(time + 2, 2), 30);
    std::memset(time + 1, 0, 4);
    EXPECT_EQ(text_to_int(time + 2, 2), 0);
}

TEST(Strings, CopyAppendAndLength) {
    char buf[20] = "xxxxxxxxxxxxxxxxxxx";
    str_copy(buf, "Card");
    EXPECT_STREQ(buf, "Card");
    // The NUL goes to index 4 and the rest of the buffer is left as it was, with no padding.
    EXPECT_EQ(buf[5], 'x');
    str_append(buf, " file");
    EXPECT_STREQ(buf, "Card file");
    EXPECT_EQ(str_len(buf), 9);
    EXPECT_EQ(str_len(""), 0);
}

class ObjText : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::reset_all();
        fake::prepare_trees(4);
        // Object coordinates are relative to the parent, so a known root position is needed for
        // the absolute pixels expected below.
        CARDTREE[ROOT].ob_x = 16;
        CARDTREE[ROOT].ob_y = 80;
        fake::state.log.clear();
    }
};

TEST_F(ObjText, TextsOfObjectsLiveInTheirTedinfoBuffers) {
    obj_set_text(OFFICETREE, OFC_TEXT_FIRST, "Meeting");
    EXPECT_STREQ(obj_text_ptr(OFFICETREE, OFC_TEXT_FIRST), "Meeting");
    // Comparing addresses shows that callers get the live buffer of the object and not a copy;
    // index 21 is the same object as OFC_TEXT_FIRST.
    EXPECT_EQ(obj_text_ptr(OFFICETREE, OFC_TEXT_FIRST), ob_tedinfo(OFFICETREE[21])->te_ptext);
    EXPECT_EQ(obj_text_len(OFFICETREE, OFC_TEXT_FIRST), 7);
    char dest[40] = "Today: ";
    obj_append_text(dest, OFFICETREE, OFC_TEXT_FIRST);
    EXPECT_STREQ(dest, "Today: Meeting");
    obj_clear_text(OFFICETREE, OFC_TEXT_FIRST);
    EXPECT_EQ(obj_text_len(OFFICETREE, OFC_TEXT_FIRST), 0);
    // The old characters stay behind the NUL, so code that reads such a buffer at a fixed offset
    // still sees them.
    EXPECT_EQ(obj_text_ptr(OFFICETREE, OFC_TEXT_FIRST)[1], 'e'); // only the first byte changes
}

TEST_F(ObjText, SetNumberFormatsIntoTheObject) {
    obj_set_number(CALTREE, CAL_DAY, 9, 2, 1);
    EXPECT_STREQ(obj_text_ptr(CALTREE, CAL_DAY), " 9");
    // Width 2 keeps the last two digits of the year, 86, in the same way as int_to_text.
    obj_set_number(CALTREE, CAL_DATE_YEAR, 1986, 2, 0);
    EXPECT_STREQ(obj_text_ptr(CALTREE, CAL_DATE_YEAR), "86");
    obj_set_number(CALTREE, CAL_YEAR, 1986, 4, 0);
    EXPECT_STREQ(obj_text_ptr(CALTREE, CAL_YEAR), "1986");
}

TEST_F(ObjText, StatesReplaceTheWholeWordThroughObjcChangeOnTheObjectsRectangle) {
    obj_check(CARDTREE, CARD_LINE1, 0);
    // Selecting after checking gives 1 and not 4 + 1, because the new state replaces the old one.
    // A caller that wants to keep other state bits must pass them as well, as the CROSSED and
    // DISABLED call does with 2 + 8 = 10.
    obj_select(CARDTREE, CARD_LINE1, 1);
    EXPECT_EQ(CARDTREE[CARD_LINE1].ob_state, SELECTED); // the check mark is gone
    obj_normal(CARDTREE, CARD_LINE1, 0);
    EXPECT_EQ(CARDTREE[CARD_LINE1].ob_state, NORMAL);
    obj_set_state(CARDTREE, CARD_LINE1, CROSSED | DISABLED, 0);
    // Line 1 lies at (42, 11) cells in the tree: 16 + 336, 80 + 176; 32 x 1 cells.
    EXPECT_EQ(fake::calls("objc_change"), (std::vector<std::string>{
                                              "objc_change 9 352 256 256 16 4 0",
                                              "objc_change 9 352 256 256 16 1 1",
                                              "objc_change 9 352 256 256 16 0 0",
                                              "objc_change 9 352 256 256 16 10 0",
                                          }));
}

TEST_F(ObjText, FlagsAreSetAndClearedWithoutDrawing) {
    obj_set_flag(SEARCHTREE, SEARCH_CANCEL, DEFAULT, 1);
    obj_set_flag(SEARCHTREE, SEARCH_OK, DEFAULT, 0);
    // Unlike states, flags change one bit at a time: SELECTABLE and EXIT survive both the setting
    // and the clearing of DEFAULT.
    EXPECT_EQ(SEARCHTREE[SEARCH_CANCEL].ob_flags, SELECTABLE | EXIT | DEFAULT);
    EXPECT_EQ(SEARCHTREE[SEARCH_OK].ob_flags, SELECTABLE | EXIT);
    EXPECT_TRUE(fake::state.log.empty());
}

} // namespace
