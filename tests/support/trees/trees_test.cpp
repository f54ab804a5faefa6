// The six trees in their stored form: object counts and linkage, LASTOB, the object groups
// other modules name by number, texts, templates and the sizes of the text buffers.

#include "stored_trees.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using stored::CAL;
using stored::CARD;
using stored::INFO;
using stored::MENU;
using stored::OFFICE;
using stored::parent;
using stored::SEARCH;
using stored::tree;
using stored::TREE_COUNTS;

// Keeps the low byte, where GEM has the object type; the high byte is left to the program and
// mustn't disturb the comparisons.
uint16_t type(int t, int16_t obj) {
    return tree(t)[obj].ob_type & 0xFF;
}
// The types whose ob_spec leads to a TEDINFO; for the string types it leads straight to a text.
bool is_text(uint16_t ty) {
    return ty == G_TEXT || ty == G_BOXTEXT || ty == G_FTEXT || ty == G_FBOXTEXT;
}
// A wrong type is reported by an EXPECT, since an ASSERT can't be used in a function that returns
// a value. The lookup still goes ahead after that, so callers must pass a text object.
const TED_STORED& ted(int t, int16_t obj) {
    EXPECT_TRUE(is_text(type(t, obj))) << "tree " << t << " object " << obj;
    return RSC_TED_STORED[tree(t)[obj].ob_spec];
}
// Takes the way through the TEDINFO for text objects and indexes RSC_STRINGS directly otherwise,
// so it suits strings, buttons and titles but not boxes or images. Returning a std::string makes
// EXPECT_EQ compare characters and not addresses.
std::string text(int t, int16_t obj) {
    if (is_text(type(t, obj)))
        return RSC_STRINGS[ted(t, obj).text];
    return RSC_STRINGS[tree(t)[obj].ob_spec];
}
// Drops the pixel part in the high byte: 0x0301, one cell and three pixels, becomes 1.
int16_t cells(int16_t v) {
    return int16_t(v & 0xFF);
}

// Adds up the rows from the object to the root, the root included, as ob_y is relative to the
// parent. Pixel parts are left out. Card object 7 has y = 0 in box 6, which is at 10, so it gives
// 10.
int16_t screen_y(int t, int16_t obj) {
    int16_t y = 0;
    for (int16_t at = obj; at != NIL; at = parent(tree(t), at))
        y = int16_t(y + cells(tree(t)[at].ob_y));
    return y;
}

// Both ends belong to the range. The root appears in no range, as it has no parent.
struct ParentRange {
    int16_t first, last, parent;
};

TEST(Trees, EachObjectHangsUnderItsParentAndChildrenRunInOrder) {
    const std::vector<ParentRange> parents[RSC_TREE_COUNT] = {
        {{1, 1, 0},
         {2, 2, 1},
         {3, 7, 2},
         {8, 8, 0},
         {9, 9, 8},
         {10, 17, 9},
         {18, 18, 8},
         {19, 25, 18},
         {26, 26, 8},
         {27, 31, 26},
         {32, 32, 8},
         {33, 46, 32},
         {47, 47, 8},
         {48, 61, 47}},
        {{1, 6, 0}, {7, 7, 6}, {8, 8, 0}, {9, 15, 8}, {16, 21, 0}, {22, 24, 21}, {25, 35, 0}},
        {{1, 4, 0}},
        {{1, 7, 0}},
        {{1, 49, 0}},
        {{1, 11, 0}, {12, 53, 11}, {54, 63, 0}, {64, 66, 63}, {67, 68, 0}, {69, 73, 68}},
    };
    for (int t = 0; t < RSC_TREE_COUNT; ++t) {
        const OBJECT* tr = tree(t);
        EXPECT_EQ(tr[ROOT].ob_next, NIL) << "tree " << t;
        for (const ParentRange& r : parents[t])
            for (int32_t obj = r.first; obj <= r.last; ++obj)
                EXPECT_EQ(parent(tr, static_cast<int16_t>(obj)), r.parent)
                    << "tree " << t << " object " << obj;
        // Children run from ob_head along ob_next in ascending order, ending at ob_tail.
        for (int16_t obj = 0; obj < TREE_COUNTS[t]; ++obj) {
            if (tr[obj].ob_head == NIL) {
                EXPECT_EQ(tr[obj].ob_tail, NIL);
                continue;
            }
            int16_t last = NIL;
            for (int16_t c = tr[obj].ob_head; c != obj; c = tr[c].ob_next) {
                EXPECT_GT(c, last) << "tree " << t << " object " << obj;
                last = c;
            }
            EXPECT_EQ(last, tr[obj].ob_tail) << "tree " << t << " object " << obj;
        }
    }
}

// Compares two truth values, so it fails both when the last object lacks the flag and when an
// earlier one has it. GEM stops at LASTOB when it runs through a tree by number.
TEST(Trees, OnlyTheLastObjectOfEachTreeCarriesLastob) {
    for (int t = 0; t < RSC_TREE_COUNT; ++t)
        for (int16_t obj = 0; obj < TREE_COUNTS[t]; ++obj)
            EXPECT_EQ((tree(t)[obj].ob_flags & LASTOB) != 0, obj == TREE_COUNTS[t] - 1)
                << "tree " << t << " object " << obj;
}

TEST(Trees, EachRootHasItsTreesSize) {
    // Width and height in cells. The whole stored word is compared, so a root with a pixel part
    // would fail.
    const int16_t sizes[RSC_TREE_COUNT][2] = {{80, 25}, {76, 21}, {43, 7},
                                              {35, 9},  {63, 22}, {25, 11}};
    for (int t = 0; t < RSC_TREE_COUNT; ++t) {
        EXPECT_EQ(tree(t)[ROOT].ob_width, sizes[t][0]);
        EXPECT_EQ(tree(t)[ROOT].ob_height, sizes[t][1]);
    }
}

// Walks the linked children and looks up the expected text by the row an object stands on, so the
// numbering within a box has no influence here.
TEST(Trees, MenuItemsByRow) {
    const struct {
        int16_t box;
        // Sized for the longest box. The shorter lists leave null pointers at the end, which
        // mustn't reach the text comparison.
        const char* rows[14];
    } boxes[] = {
        {18,
         {"  Open File", "-----------", "  Delete   ", "-----------", "  Standard ", "-----------",
          "  Exit     "}},
        {26, {"  New card ", "-----------", "  Search   ", "-----------", "  Delete   "}},
        {32,
         {"  A      ", "  B      ", "  C      ", "  D      ", "  E      ", "  F      ", "  G      ",
          "  H      ", "  I      ", "  J      ", "  K      ", "  L      ", "  M      ",
          "  N      "}},
        {47,
         {"  O      ", "  P      ", "  Q      ", "  R      ", "  S      ", "  Sch    ", "  St     ",
          "  T      ", "  U      ", "  V      ", "  W      ", "  X      ", "  Y      ",
          "  Z      "}},
    };
    const OBJECT* m = tree(MENU);
    for (const auto& b : boxes) {
        for (int16_t c = m[b.box].ob_head; c != b.box; c = m[c].ob_next) {
            int16_t row = cells(m[c].ob_y);
            // Stops before a row outside the box picks a null or foreign entry from rows. The box
            // height equals its number of texts, for example 7 for box 18.
            ASSERT_LT(row, cells(m[b.box].ob_height));
            EXPECT_EQ(text(MENU, c), b.rows[row]) << "object " << c;
            EXPECT_EQ(m[c].ob_width, m[b.box].ob_width);
            // An item must be disabled exactly when its text is a separator.
            EXPECT_EQ((m[c].ob_state & DISABLED) != 0, b.rows[row][0] == '-');
        }
    }
    // Items whose numbers fall outside the run of their neighbours, pinned by number as well as by
    // row.
    EXPECT_EQ(text(MENU, 61), "  O      ");
    EXPECT_EQ(text(MENU, 46), "  F      ");
    EXPECT_EQ(text(MENU, 45), "  J      ");
    EXPECT_EQ(text(MENU, MENU_EXIT), "  Exit     ");
    EXPECT_EQ(text(MENU, MENU_DELETE_CARD), "  Delete   ");
    const char* titles[] = {" Desk ", "  File  ", "  Card   ", "  A - N  ", "  O - Z  "};
    // The five titles must have consecutive numbers from MENU_DESK_TITLE on.
    for (int16_t i = 0; i < 5; ++i)
        EXPECT_EQ(text(MENU, int16_t(MENU_DESK_TITLE + i)), titles[i]);
    EXPECT_EQ(text(MENU, MENU_INFO), "  ORVA-card File   ");
    for (int16_t i = 0; i < 6; ++i)
        EXPECT_EQ(text(MENU, int16_t(MENU_DESK_LINE1 + i)), std::to_string(i + 1));
}

// The entries of CARD_STACK_TITLES go up two rows at a time, from row 20 at index 0 to row 0 at
// index 10. Index 5 gives 10, the row where CARD_FRONT_TITLE stands too.
TEST(Trees, TheStackedTitlesRunFromTheBottomOfTheStackToTheTop) {
    for (int i = 0; i < 11; ++i) {
        int16_t obj = CARD_STACK_TITLES[i];
        EXPECT_EQ(type(CARD, obj), G_FBOXTEXT);
        EXPECT_TRUE(tree(CARD)[obj].ob_flags & EDITABLE);
        EXPECT_EQ(screen_y(CARD, obj), 20 - 2 * i) << obj;
    }
    EXPECT_EQ(screen_y(CARD, CARD_FRONT_TITLE), 10);
    // Seven consecutive objects on rows 11 to 17, which is the parent's row 11 plus the line's
    // own.
    for (int16_t line = CARD_LINE1; line <= CARD_LINE7; ++line)
        EXPECT_EQ(screen_y(CARD, line), 11 + line - CARD_LINE1);
    // The box is hidden in the stored tree, but its texts are there and can be read all the same.
    EXPECT_TRUE(tree(CARD)[CARD_NOTFOUND].ob_flags & HIDETREE);
    EXPECT_EQ(text(CARD, 22), "Not found  ");
    EXPECT_EQ(text(CARD, 23), "nearest match ");
    EXPECT_EQ(text(CARD, 24), "Attention");
}

// The slots join two groups of objects: 0 to 10 are the alarm cells beside the day's lines, 11 to
// 13 the three cells on row 14. Colour and row tell which group an entry belongs to.
TEST(Trees, AlarmSlotsAndDayCells) {
    for (int slot = 0; slot < 14; ++slot) {
        int16_t obj = OFC_ALARM_SLOTS[slot];
        EXPECT_EQ(uint16_t(ted(OFFICE, obj).color), slot < 11 ? 0x1172 : 0x1170) << slot;
        // Slot 0 is on row 2 and slot 10 on row 12; the last three share row 14.
        EXPECT_EQ(cells(tree(OFFICE)[obj].ob_y), slot < 11 ? 2 + slot : 14) << slot;
    }
    EXPECT_EQ(OFC_ALARM_SLOTS[10], 46);
    EXPECT_EQ(OFC_ALARM_SLOTS[13], 34);
    const OBJECT* cal = tree(CAL);
    for (int16_t c = 0; c < 6; ++c)
        for (int16_t r = 0; r < 7; ++r) {
            // Counts down a column of seven before going to the next, so other modules can work
            // out a cell from CAL_CELL_FIRST.
            int16_t obj = int16_t(CAL_CELL_FIRST + 7 * c + r);
            EXPECT_EQ(parent(cal, obj), 11);
            EXPECT_EQ(cal[obj].ob_x, 1 + 3 * c);
            EXPECT_EQ(cal[obj].ob_y, r);
            EXPECT_EQ(uint16_t(ted(CAL, obj).color), r == 5 ? 0x1400 : r == 6 ? 0x1200 : 0x1100);
        }
    EXPECT_EQ(cal[53].ob_x, 16); // Sunday of the sixth column
    EXPECT_EQ(cal[53].ob_y, 6);
    EXPECT_EQ(cal[19].ob_x, 4); // Monday of the second
    EXPECT_EQ(cal[19].ob_y, 0);
}

TEST(Trees, FixedTexts) {
    const struct {
        int t;
        int16_t obj;
        const char* text;
    } cases[] = {
        {SEARCH, 2, " OK "},   {SEARCH, 3, "Cancel "}, {INFO, 1, "ORVA  Card Index     V 1.2"},
        {INFO, 5, "OK"},       {OFFICE, 1, "TIME"},    {OFFICE, 2, " Work list    :"},
        {OFFICE, 9, " 800"},   {OFFICE, 10, " 900"},   {OFFICE, 19, "1800"},
        {OFFICE, 35, "ALARM"}, {OFFICE, 47, "EXIT"},   {OFFICE, 48, "\x01"},
        {OFFICE, 49, "\x02"},  {CAL, 3, "WK"},         {CAL, 10, "MON"},
        {CAL, 55, "TUE"},      {CAL, 58, "FRI"},       {CAL, 60, "SAT"},
        {CAL, 61, "SUN"},      {CAL, 65, ":"},         {CAL, 70, "."},
        {CAL, 72, "."},        {CAL, 54, "\x01"},      {CAL, 59, "\x02"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(c.t, c.obj), c.text) << "tree " << c.t << " object " << c.obj;
    // The top byte of a G_BOXCHAR's packed value is its character; the shift drops the border and
    // colour below it.
    EXPECT_EQ(ob_packed(tree(CAL)[CAL_CLOCK_SWITCH]) >> 24, 9u);
    EXPECT_EQ(ob_packed(tree(CAL)[CAL_ALARM_SWITCH]) >> 24, 14u);
}

TEST(Trees, TextBuffersTemplatesAndValidationsAgree) {
    const struct {
        int t;
        int16_t first, last, txtlen;
    } sizes[] = {
        {CARD, 7, 7, 31},     {CARD, 9, 15, 31},    {CARD, 25, 35, 31},  {CARD, 24, 24, 10},
        {SEARCH, 1, 1, 31},   {SEARCH, 4, 4, 39},   {OFFICE, 3, 8, 60},  {OFFICE, 9, 19, 5},
        {OFFICE, 20, 20, 31}, {OFFICE, 21, 31, 31}, {OFFICE, 32, 34, 5}, {OFFICE, 36, 46, 5},
        {CAL, 1, 1, 10},      {CAL, 2, 2, 5},       {CAL, 4, 9, 3},      {CAL, 12, 53, 3},
        {CAL, 64, 64, 3},     {CAL, 66, 66, 3},     {CAL, 69, 69, 3},    {CAL, 71, 71, 3},
        {CAL, 73, 73, 3},
    };
    for (const auto& s : sizes)
        for (int32_t obj = s.first; obj <= s.last; ++obj)
            EXPECT_EQ(ted(s.t, static_cast<int16_t>(obj)).txtlen, s.txtlen)
                << "tree " << s.t << " object " << obj;

    for (int16_t i = 0; i < RSC_TEDINFO_COUNT; ++i) {
        const TED_STORED& td = RSC_TED_STORED[i];
        const char* tmpl = RSC_STRINGS[td.tmplt];
        EXPECT_EQ(std::strlen(tmpl) + 1, size_t(td.tmplen)) << "TEDINFO " << i;
        EXPECT_LT(std::strlen(RSC_STRINGS[td.text]), size_t(td.txtlen)) << "TEDINFO " << i;
        if (*tmpl) { // an edit template: one input place per character of the text
            EXPECT_EQ(std::count(tmpl, tmpl + std::strlen(tmpl), '_'), td.txtlen - 1) << i;
            EXPECT_EQ(std::strlen(RSC_STRINGS[td.valid]), size_t(td.txtlen - 1)) << i;
        }
    }
}

// Every text has a buffer of its own: no two overlap, except the two "." of the date, which
// share one.
TEST(Trees, NoTwoTextBuffersOverlap) {
    // Keeps the TEDINFO number with the buffer, because sorting loses the position that a failure
    // message needs.
    struct Buffer {
        const char* at;
        int16_t size;
        int16_t ted;
    };
    std::vector<Buffer> buffers;
    for (int16_t i = 0; i < RSC_TEDINFO_COUNT; ++i)
        buffers.push_back({RSC_STRINGS[RSC_TED_STORED[i].text], RSC_TED_STORED[i].txtlen, i});
    // In order of address it is enough to compare a buffer with the one before it.
    std::sort(buffers.begin(), buffers.end(),
              [](const Buffer& a, const Buffer& b) { return a.at < b.at; });
    int shared = 0;
    for (size_t i = 1; i < buffers.size(); ++i) {
        // Equal starts are the shared case and must skip the overlap test, which they would always
        // fail, as the sizes are above zero.
        if (buffers[i].at == buffers[i - 1].at) {
            ++shared;
            EXPECT_STREQ(buffers[i].at, ".");
            continue;
        }
        // A buffer may begin right where the one before it ends, so equality passes.
        EXPECT_GE(buffers[i].at, buffers[i - 1].at + buffers[i - 1].size)
            << "TEDINFO " << buffers[i - 1].ted << " runs into " << buffers[i].ted;
    }
    // One pair may share, no more; the next check makes sure it is the pair in objects 70 and 72
    // by comparing addresses.
    EXPECT_EQ(shared, 1);
    EXPECT_EQ(RSC_STRINGS[ted(CAL, 70).text], RSC_STRINGS[ted(CAL, 72).text]);
}

} // namespace
