// The field model: which keys change the text how, with the templates the accessory's trees
// use, the validation set, the literal jump and the limits of the buffer.
#include "host/aes/forms/field.h"

#include "forms_fixture.h"

#include <gtest/gtest.h>

using namespace host::aes;
using forms_test::Field;

namespace {

// The leading space and the colon are literals; the four underscores, at template positions 1, 2,
// 4 and 5, take the typed characters. The typed text holds only those four, so 9:30 is stored as
// "9 30".
const std::string kTime = " __:__";
const std::string kLine(30, '_');
const std::string kTitle = "Title : " + std::string(30, '_');
const std::string kName = "________.___";

// Plain characters as their key codes; the scan code does not matter to the field.
std::vector<uint16_t> chars(const std::string& s) {
    std::vector<uint16_t> keys;
    // The step through uint8_t keeps a character above 0x7F from being sign-extended where char is
    // signed: 0x84 would otherwise turn into key code 0xFF84.
    for (char c : s)
        keys.push_back(uint16_t(uint8_t(c)));
    return keys;
}

struct Case {
    const char* what;
    std::string tmplt, valid;
    // The size of the text buffer with its closing zero: 5 leaves room for four digits, 31 for
    // thirty characters.
    int txtlen;
    std::string start;
    int idx;
    std::vector<uint16_t> keys;
    std::string text;
    int end_idx;
};

TEST(Field, KeysChangeTheTextAsGemsEditingDoes) {
    const Case cases[] = {
        {"time digits", kTime, "9999", 5, "", 0, chars("930"), "930", 3},
        {"colon jumps to the minutes", kTime, "9999", 5, "", 0, chars("9:30"), "9 30", 4},
        {"colon first fills the hours", kTime, "9999", 5, "", 0, chars(":45"), "  45", 4},
        {"letters refused in a time", kTime, "9999", 5, "", 0, chars("9a1"), "91", 2},
        {"full time replaces the last", kTime, "9999", 5, "", 0, chars("12345"), "1235", 4},
        {"card line takes anything", kLine, std::string(30, 'X'), 31, "", 0, chars("Tel. 0821/55"),
         "Tel. 0821/55", 12},
        {"full card line replaces the last", kLine, "X", 31, std::string(30, 'a'), 30, chars("Z"),
         std::string(29, 'a') + "Z", 30},
        {"title after its literal", kTitle, std::string(30, 'X'), 31, "", 0, chars("Meier"),
         "Meier", 5},
        {"insert in the middle", kLine, "X", 31, "ac", 1, chars("b"), "abc", 2},
        {"Esc empties", kLine, "X", 31, "hello", 5, {KEY_ESC}, "", 0},
        {"Backspace at the start", kLine, "X", 31, "abc", 0, {KEY_BACKSPACE}, "abc", 0},
        {"Backspace at the end", kLine, "X", 31, "abc", 3, {KEY_BACKSPACE}, "ab", 2},
        {"Delete at the end", kLine, "X", 31, "abc", 3, {KEY_DELETE}, "abc", 3},
        {"Delete at the start", kLine, "X", 31, "abc", 0, {KEY_DELETE}, "bc", 0},
        {"Left stops at 0", kLine, "X", 31, "ab", 0, {KEY_LEFT}, "ab", 0},
        {"Right stops at the end", kLine, "X", 31, "ab", 1, {KEY_RIGHT, KEY_RIGHT}, "ab", 2},
        {"function keys do nothing", kLine, "X", 31, "ab", 2, {KEY_F1, KEY_HOME}, "ab", 2},
        {"file name upcased, dot jumps", kName, "f", 12, "", 0, chars("cards.dta"), "CARDS   DTA",
         11},
        {"wildcards refused in a name", kName, "f", 12, "", 0, chars("a*b"), "AB", 2},
        {"placeholder counts as empty", kLine, "X", 31, "@", 0, chars("x"), "x", 1},
        {"empty validation refuses all", kLine, "", 31, "", 0, chars("abc"), "", 0},
        {"index beyond the text is clamped", kLine, "X", 31, "ab", 9, chars("c"), "abc", 3},
    };
    for (const Case& c : cases) {
        Field f(c.start, c.tmplt, c.valid, c.txtlen);
        int idx = c.idx;
        for (uint16_t k : c.keys)
            idx = field_key(f.ted, idx, k).idx;
        EXPECT_EQ(f.typed(), c.text) << c.what;
        EXPECT_EQ(idx, c.end_idx) << c.what;
    }
}

// changed_from is the first text index whose character differs, or -1 if the key changed nothing.
// Backspace at 2 removes the character at 1, so the change starts at 1.
TEST(Field, ChangeStartsWhereTheTextChanged) {
    Field f("abcd", kLine, "X", 31);
    EXPECT_EQ(field_key(f.ted, 2, KEY_BACKSPACE).changed_from, 1);
    EXPECT_EQ(field_key(f.ted, 1, KEY_RIGHT).changed_from, -1);
    EXPECT_EQ(field_key(f.ted, 0, 'x').changed_from, 0);
    Field time("", kTime, "9999", 5);
    // The colon puts spaces at 0 and 1 of the empty text: the change starts at 0 although the
    // cursor lands on 2.
    FieldEdit jump = field_key(time.ted, 0, ':');
    EXPECT_EQ(jump.changed_from, 0);
    EXPECT_EQ(jump.idx, 2);
}

TEST(Field, NoLiteralJumpIntoTheLastPlaces) {
    // The dot of "__.__" with a text buffer of 4: the jump would leave no room after it.
    Field f("1", "__.__", "9", 4);
    // The refused dot is not entered as a character either, so text and index both stay as they
    // were.
    FieldEdit e = field_key(f.ted, 1, '.');
    EXPECT_EQ(f.typed(), "1");
    EXPECT_EQ(e.idx, 1);
    // One byte more in the buffer and the jump is taken: a space fills place 1 and the index
    // becomes 2.
    Field roomy("1", "__.__", "9", 5);
    EXPECT_EQ(field_key(roomy.ted, 1, '.').idx, 2);
    EXPECT_EQ(roomy.typed(), "1 ");
}

TEST(Field, ValidationCharactersAdmitTheirSets) {
    struct Admit {
        char v;
        // The result is the character to store, perhaps changed in case, or 0 for a refusal. A
        // zero character is refused even under 'X', which takes the others tried here.
        uint8_t in, out;
    } cases[] = {
        {'9', '5', '5'},   {'9', 'a', 0},   {'A', 'b', 'B'}, {'A', '1', 0},   {'a', 'b', 'b'},
        {'a', ' ', ' '},   {'N', '7', '7'}, {'N', 'q', 'Q'}, {'n', 'x', 'x'}, {'n', '-', 0},
        {'F', '?', '?'},   {'F', ':', ':'}, {'f', '?', 0},   {'f', '$', '$'}, {'f', 'e', 'E'},
        {'P', '\\', '\\'}, {'P', '.', '.'}, {'p', '.', 0},   {'p', ':', ':'}, {'X', 0x84, 0x84},
        {'X', 'q', 'q'},   {'x', 'q', 'Q'}, {'Z', 'a', 0},   {'X', 0, 0},
    };
    for (auto [v, in, out] : cases)
        EXPECT_EQ(field_admit(v, in), out) << v << " " << int(in);
}

TEST(Field, TheLastValidationCharacterRepeats) {
    Field f("", kTime, "9X", 5);
    EXPECT_EQ(field_validation(f.ted, 0), '9');
    EXPECT_EQ(field_validation(f.ted, 1), 'X');
    EXPECT_EQ(field_validation(f.ted, 3), 'X');
    // With no validation characters there is nothing to repeat. The result is 0, and the table
    // above shows such a field refusing every letter typed.
    Field none("", kTime, "", 5);
    EXPECT_EQ(field_validation(none.ted, 0), 0);
}

TEST(Field, ScreenPositionSkipsLiterals) {
    Field time("", kTime, "9999", 5);
    // Index 2 skips the colon at position 3. Index 4 lies behind the last place and gives 6, the
    // template's length, where the cursor stands in a full field.
    const int expected[] = {1, 2, 4, 5, 6};
    for (int idx = 0; idx <= 4; ++idx)
        EXPECT_EQ(field_screen_pos(time.ted, idx), expected[idx]) << idx;
    Field title("", kTitle, "X", 31);
    EXPECT_EQ(field_screen_pos(title.ted, 0), 8);
    EXPECT_EQ(field_screen_pos(title.ted, 30), 38);
}

TEST(Field, BuffersWithoutRoomOrTextStayUntouched) {
    // A buffer of one byte holds just the closing zero, so no character can ever be inserted.
    Field tiny("", kLine, "X", 1);
    EXPECT_EQ(field_key(tiny.ted, 0, 'a').idx, 0);
    EXPECT_EQ(tiny.typed(), "");
    // All members are zero, the pointers too, so each of these functions has to cope with a null
    // text or template. An index of 3 falls back to 0.
    TEDINFO missing{};
    EXPECT_EQ(field_key(missing, 3, 'a').idx, 0);
    EXPECT_EQ(field_text_len(missing), 0);
    EXPECT_EQ(field_screen_pos(missing, 2), 0);
}

} // namespace
