// The six trees object by object: type, parent, flags, state, place and size in the stored
// cells, the packed value of every box, and every text object's text, buffer, template,
// validation, font, justification, colour word and border.

#include "stored_trees.h"

#include <gtest/gtest.h>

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

// A coordinate of count cells and px pixels, as the stored objects hold it.
constexpr int16_t C(int16_t count, int16_t px) {
    // The count sits in the low byte and the pixels in the high byte: C(1, 3) is 3 << 8 | 1 =
    // 0x0301. The count must lie in 0 to 255, as a larger one would run into the pixel byte.
    return int16_t(px << 8 | count);
}

// One object as its tree holds it. A box's packed value; a string's text; nothing for text objects,
// whose TEDINFO has a row of its own.
struct Obj {
    // Rows name their object because they follow the layout or a loop, not the numbering;
    // expect_objects uses this number to find the object.
    int16_t obj;
    // Compared with the whole ob_type word, so a value in its high byte would fail too.
    uint16_t type;
    int16_t parent;
    uint16_t flags, state;
    int16_t x, y, w, h;
    // Compared for box types even when a row leaves it out, so a box row without a value expects
    // 0.
    uint32_t box = 0;
    // Left at nullptr, the text of a string object goes unchecked; its type, place and size are
    // still compared.
    const char* text = nullptr;
};

// A text object's TEDINFO. text nullptr: a placeholder, only its buffer counts.
struct Ted {
    // Must name a text object: expect_teds takes that object's ob_spec as a TEDINFO index without
    // looking at its type again.
    int16_t obj;
    const char* text;
    // Size of the text buffer with its closing NUL: "ALARM" has 5 characters and needs 6.
    int16_t txtlen;
    const char *tmplt, *valid;
    int16_t font, just;
    // The TEDINFO's colour word as 16 bits, written in hex in the rows.
    uint16_t colour;
    int16_t thickness;
};

// For these types ob_spec holds the packed value itself, not an index, so it can be compared as a
// number.
bool is_box(uint16_t type) {
    return type == G_BOX || type == G_IBOX || type == G_BOXCHAR;
}
// For these types ob_spec is an index into RSC_STRINGS.
bool is_string(uint16_t type) {
    return type == G_STRING || type == G_BUTTON || type == G_TITLE;
}

// The count must not be negative: the cast to size_t would turn it into a huge length and the
// string constructor would throw.
std::string repeat(char c, int n) {
    return std::string(size_t(n), c);
}

// Every object of tree t once, each as its row says.
void expect_objects(int t, const std::vector<Obj>& rows) {
    // An ASSERT leaves this helper but not the test that called it, so the TEDINFO check after it
    // still runs.
    ASSERT_EQ(rows.size(), size_t(TREE_COUNTS[t])) << "tree " << t;
    std::vector<bool> seen(static_cast<size_t>(TREE_COUNTS[t]));
    for (const Obj& r : rows) {
        // Puts the tree and object number on failures within this pass, as the expectations below
        // don't name them.
        SCOPED_TRACE("tree " + std::to_string(t) + " object " + std::to_string(r.obj));
        // Has to stand before seen and the tree are indexed, since a number past the end would
        // read outside both.
        ASSERT_LT(r.obj, TREE_COUNTS[t]);
        EXPECT_FALSE(seen[size_t(r.obj)]);
        seen[size_t(r.obj)] = true;
        const OBJECT& o = tree(t)[r.obj];
        EXPECT_EQ(o.ob_type, r.type);
        // Found by walking the links, so a wrong ob_next or ob_tail on the way shows up here as a
        // wrong parent.
        EXPECT_EQ(parent(tree(t), r.obj), r.parent);
        EXPECT_EQ(o.ob_flags, r.flags);
        EXPECT_EQ(o.ob_state, r.state);
        EXPECT_EQ(o.ob_x, r.x);
        EXPECT_EQ(o.ob_y, r.y);
        EXPECT_EQ(o.ob_width, r.w);
        EXPECT_EQ(o.ob_height, r.h);
        if (is_box(r.type)) {
            // For a G_BOXCHAR the value also carries the character in its top byte, above the
            // border byte and the colour word.
            EXPECT_EQ(uint32_t(o.ob_spec), r.box);
        }
        if (is_string(r.type) && r.text) {
            EXPECT_STREQ(RSC_STRINGS[o.ob_spec], r.text);
        }
    }
}

// Every text object of tree t once, each as its row says.
void expect_teds(int t, const std::vector<Ted>& rows) {
    size_t texts = 0;
    for (int16_t obj = 0; obj < TREE_COUNTS[t]; ++obj) {
        uint16_t type = tree(t)[obj].ob_type;
        // The comparison yields 0 or 1, so the sum is the number of text objects.
        texts += type == G_TEXT || type == G_BOXTEXT || type == G_FTEXT || type == G_FBOXTEXT;
    }
    // An EXPECT, so the rows given are still compared when their number is wrong.
    EXPECT_EQ(rows.size(), texts) << "tree " << t;
    for (const Ted& r : rows) {
        SCOPED_TRACE("tree " + std::to_string(t) + " object " + std::to_string(r.obj));
        // Two steps of indexing: ob_spec picks the TEDINFO, and its text, tmplt and valid then
        // pick strings in RSC_STRINGS.
        const TED_STORED& ted = RSC_TED_STORED[tree(t)[r.obj].ob_spec];
        if (r.text) {
            EXPECT_STREQ(RSC_STRINGS[ted.text], r.text);
        }
        EXPECT_EQ(ted.txtlen, r.txtlen);
        EXPECT_STREQ(RSC_STRINGS[ted.tmplt], r.tmplt);
        // Not a column of the rows, because it follows from the template: "____" gives 5, and an
        // empty template gives 1 for its NUL.
        EXPECT_EQ(ted.tmplen, int16_t(std::strlen(r.tmplt) + 1));
        EXPECT_STREQ(RSC_STRINGS[ted.valid], r.valid);
        EXPECT_EQ(ted.font, r.font);
        EXPECT_EQ(ted.just, r.just);
        EXPECT_EQ(uint16_t(ted.color), r.colour);
        EXPECT_EQ(ted.thickness, r.thickness);
    }
}

// GEM's justification codes; 1, the code for right, isn't used in these trees.
constexpr uint16_t LEFT = 0, CENTRED = 2;
// GEM's font codes for te_font.
constexpr int16_t SYSTEM = 3, SMALL = 5;
// The byte above the colour word is a signed thickness: 0xFF is -1, and negative means outside the
// object's edge. With colour 0x1100 the value becomes 0x00FF1100. A positive one, as in
// 0x00021100, is a border of 2 pixels inward.
constexpr uint32_t OUTWARD = 0x00FF0000; // a border of one pixel outward

// The rows come from three places: 16 written out, 6 desk lines and 40 drop-down items, which
// together make the 62 objects 0 to 61.
TEST(TreeTables, Menutree) {
    std::vector<Obj> rows = {
        {0, G_IBOX, NIL, NONE, NORMAL, 0, 0, 80, 25, 0},
        {1, G_BOX, 0, NONE, NORMAL, 0, 0, 80, C(1, 2), 0x1100},
        {2, G_IBOX, 1, NONE, NORMAL, 2, 0, 41, C(1, 3), 0},
        {3, G_TITLE, 2, NONE, NORMAL, 0, 0, 6, C(1, 3), 0, " Desk "},
        {4, G_TITLE, 2, NONE, NORMAL, 6, 0, 8, C(1, 3), 0, "  File  "},
        {5, G_TITLE, 2, NONE, NORMAL, 14, 0, 9, C(1, 3), 0, "  Card   "},
        {6, G_TITLE, 2, NONE, NORMAL, 23, 0, 9, C(1, 3), 0, "  A - N  "},
        {7, G_TITLE, 2, NONE, NORMAL, 32, 0, 9, C(1, 3), 0, "  O - Z  "},
        {8, G_IBOX, 0, NONE, NORMAL, 0, C(1, 3), 80, 19, 0},
        {9, G_BOX, 8, NONE, NORMAL, 2, 0, 20, 8, OUTWARD | 0x1100},
        {10, G_STRING, 9, NONE, NORMAL, 0, 0, 20, 1, 0, "  ORVA-card File   "},
        {11, G_STRING, 9, NONE, DISABLED, 0, 1, 20, 1, 0, "--------------------"},
        {18, G_BOX, 8, NONE, NORMAL, 8, 0, 11, 7, OUTWARD | 0x1100},
        {26, G_BOX, 8, NONE, NORMAL, 16, 0, 11, 5, OUTWARD | 0x1100},
        {32, G_BOX, 8, NONE, NORMAL, 25, 0, 9, 14, OUTWARD | 0x1100},
        {47, G_BOX, 8, NONE, NORMAL, 34, 0, 9, 14, OUTWARD | 0x1100},
    };
    // Placeholder texts of objects 12 to 17. They fill rows 2 to 7 of box 9, below its first item
    // and the separator, which completes its height of 8.
    static const char* const DESK_LINES[6] = {"1", "2", "3", "4", "5", "6"};
    for (int16_t i = 0; i < 6; ++i)
        rows.push_back({int16_t(12 + i), G_STRING, 9, NONE, NORMAL, 0, int16_t(2 + i), 20, 1, 0,
                        DESK_LINES[i]});
    // The items of each drop-down box in row order.
    const struct {
        // Within a box the object number doesn't follow the row. In box 18 the third row is object
        // 23 and the last row, "  Exit     ", is object 19, so both lists must be kept in step by
        // position.
        int16_t box, width;
        std::vector<int16_t> objects;
        std::vector<const char*> texts;
    } boxes[] = {
        {18,
         11,
         {20, 21, 23, 22, 25, 24, 19},
         {"  Open File", "-----------", "  Delete   ", "-----------", "  Standard ", "-----------",
          "  Exit     "}},
        {26,
         11,
         {27, 31, 30, 29, 28},
         {"  New card ", "-----------", "  Search   ", "-----------", "  Delete   "}},
        {32,
         9,
         {33, 34, 35, 36, 37, 46, 38, 39, 40, 45, 41, 42, 43, 44},
         {"  A      ", "  B      ", "  C      ", "  D      ", "  E      ", "  F      ", "  G      ",
          "  H      ", "  I      ", "  J      ", "  K      ", "  L      ", "  M      ",
          "  N      "}},
        {47,
         9,
         {61, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60},
         {"  O      ", "  P      ", "  Q      ", "  R      ", "  S      ", "  Sch    ", "  St     ",
          "  T      ", "  U      ", "  V      ", "  W      ", "  X      ", "  Y      ",
          "  Z      "}},
    };
    for (const auto& b : boxes)
        for (size_t row = 0; row < b.objects.size(); ++row) {
            int16_t obj = b.objects[row];
            // A leading '-' marks a separator line, which must be DISABLED; the other items are
            // NORMAL.
            bool separator = b.texts[row][0] == '-';
            // Object 61 has the highest number and so carries LASTOB, although it stands on the
            // first row of its box.
            rows.push_back({obj, G_STRING, b.box, obj == 61 ? LASTOB : NONE,
                            separator ? DISABLED : NORMAL, 0, int16_t(row), b.width, 1, 0,
                            b.texts[row]});
        }
    expect_objects(MENU, rows);
    expect_teds(MENU, {});
}

TEST(TreeTables, Cardtree) {
    const uint32_t card_box = OUTWARD | 0x1100;
    std::vector<Obj> rows = {
        {0, G_BOX, NIL, NONE, NORMAL, 0, 0, 76, 21, OUTWARD | 0x114E},
        {6, G_BOX, 0, NONE, NORMAL, 11, 10, 32, 2, card_box},
        {7, G_FBOXTEXT, 6, EDITABLE, NORMAL, 0, 0, 32, 1},
        {8, G_BOX, 0, NONE, NORMAL, 42, 11, 32, 7, card_box},
        {16, G_BOX, 0, NONE, NORMAL, 41, 12, 2, 6, card_box},
        {21, G_BOX, 0, HIDETREE, NORMAL, 56, 1, 16, 3, card_box},
        {22, G_STRING, 21, NONE, NORMAL, 3, 1, 11, 1, 0, "Not found  "},
        {23, G_STRING, 21, NONE, NORMAL, 1, 2, 14, 1, 0, "nearest match "},
        {24, G_TEXT, 21, NONE, NORMAL, 4, 0, 9, 1},
        {34, G_FBOXTEXT, 0, EDITABLE, NORMAL, 1, 20, 32, 1},
        {35, G_FBOXTEXT, 0, EDITABLE | LASTOB, NORMAL, 42, 10, 32, 1},
    };
    for (int16_t i = 0; i < 5; ++i) { // the upper five cards and their titles above them
        int16_t x = int16_t(21 - 2 * i), y = int16_t(1 + 2 * i);
        rows.push_back({int16_t(1 + i), G_BOX, 0, NONE, NORMAL, x, y, 32, 7, card_box});
        rows.push_back(
            {int16_t(25 + i), G_FBOXTEXT, 0, EDITABLE, NORMAL, x, int16_t(y - 1), 32, 1});
    }
    const int16_t lower_heights[4] = {7, 6, 4, 2};
    for (int16_t i = 0; i < 4; ++i) { // the lower cards, clipped by the root's bottom edge
        int16_t x = int16_t(9 - 2 * i), y = int16_t(13 + 2 * i);
        rows.push_back(
            {int16_t(17 + i), G_BOX, 0, NONE, NORMAL, x, y, 32, lower_heights[i], card_box});
        rows.push_back(
            {int16_t(30 + i), G_FBOXTEXT, 0, EDITABLE, NORMAL, x, int16_t(y - 1), 32, 1});
    }
    for (int16_t line = 0; line < 7; ++line)
        rows.push_back({int16_t(9 + line), G_FTEXT, 8, EDITABLE, NORMAL, 0, line, 32, 1});
    expect_objects(CARD, rows);

    const std::string t30 = repeat('_', 30), x30 = repeat('X', 30);
    std::vector<Ted> teds = {{24, "Attention", 10, "", "", SYSTEM, LEFT, 0x1280, -1}};
    for (int16_t obj : {7, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35})
        teds.push_back({obj, nullptr, 31, t30.c_str(), x30.c_str(), SYSTEM, CENTRED, 0x107C, -1});
    for (int16_t obj = 9; obj <= 15; ++obj)
        teds.push_back({obj, nullptr, 31, t30.c_str(), x30.c_str(), SYSTEM, CENTRED, 0x1180, -1});
    expect_teds(CARD, teds);
}

// Both text objects here are 38 cells wide, but their buffers differ, because one shows fixed
// template text and the other doesn't.
TEST(TreeTables, Searchtree) {
    expect_objects(SEARCH,
                   {
                       {0, G_BOX, NIL, NONE, OUTLINED, 0, 0, 43, 7, 0x00021100},
                       {1, G_FTEXT, 0, EDITABLE, NORMAL, 2, 3, 38, 1},
                       {2, G_BUTTON, 0, SELECTABLE | DEFAULT | EXIT, NORMAL, 9, 5, 8, 1, 0, " OK "},
                       {3, G_BUTTON, 0, SELECTABLE | EXIT, NORMAL, 25, 5, 8, 1, 0, "Cancel "},
                       {4, G_TEXT, 0, LASTOB, NORMAL, 2, 1, 38, 1},
                   });
    // The fixed "Title : " takes 8 places and the input 30, which fills the width of 38. The
    // template length is thus 39 with its NUL, while the text buffer holds just the 30 typed
    // characters and a NUL.
    const std::string title = "Title : " + repeat('_', 30), x30 = repeat('X', 30);
    expect_teds(SEARCH, {
                            {1, nullptr, 31, title.c_str(), x30.c_str(), SYSTEM, LEFT, 0x1180, -1},
                            {4, nullptr, 39, "", "", SYSTEM, CENTRED, 0x1180, -1},
                        });
}

// Object 6 stands on row 2, between objects 1 and 2, so the rows here are listed from top to
// bottom and not by number.
TEST(TreeTables, Infotree) {
    // The texts of 2, 3, 4 and 6 are the accessory's own; only their places are given.
    expect_objects(INFO,
                   {
                       {0, G_BOX, NIL, NONE, OUTLINED, 0, 0, 35, 9, 0x00021100},
                       {1, G_STRING, 0, NONE, NORMAL, 5, 1, 26, 1, 0, "ORVA  Card Index     V 1.2"},
                       {6, G_STRING, 0, NONE, NORMAL, 5, 2, 26, 1},
                       {2, G_STRING, 0, NONE, NORMAL, 7, 3, 21, 1},
                       {3, G_STRING, 0, NONE, NORMAL, 4, 4, 28, 1},
                       {4, G_STRING, 0, NONE, NORMAL, 14, 5, 7, 1},
                       {5, G_BUTTON, 0, SELECTABLE | DEFAULT | EXIT, NORMAL, 25, 7, 8, 1, 0, "OK"},
                       {7, G_IMAGE, 0, TOUCHEXIT | LASTOB, NORMAL, 6, 7, 8, C(1, 2)},
                   });
    // The tree has strings, a button and an image, but no object with a TEDINFO.
    expect_teds(INFO, {});
    // For a G_IMAGE, ob_spec is an index into the stored BITBLK table.
    const BITBLK_STORED& emblem = RSC_BITBLK_STORED[tree(INFO)[INFO_PICTURE].ob_spec];
    // The width is in bytes: 8 bytes are 64 pixels in a row, and hl counts 16 such rows.
    EXPECT_EQ(emblem.wb, 8);
    EXPECT_EQ(emblem.hl, 16);
    EXPECT_EQ(emblem.x, 0);
    EXPECT_EQ(emblem.y, 0);
    EXPECT_EQ(emblem.color, BLUE);
}

// Eight rows are written out; the loops add 6 work lines, 33 day cells in three columns and 3
// cells on row 14, giving 50 objects.
TEST(TreeTables, Officetree) {
    std::vector<Obj> rows = {
        {0, G_BOX, NIL, NONE, OUTLINED, 0, 0, 63, 22, 0x0003114E},
        {1, G_BOXTEXT, 0, NONE, NORMAL, 1, 1, 8, 1},
        {2, G_BOXTEXT, 0, NONE, NORMAL, 1, 14, 15, 1},
        {20, G_BOXTEXT, 0, NONE, NORMAL, 9, 1, 33, 1},
        {35, G_BOXTEXT, 0, NONE, NORMAL, 42, 1, 7, 1},
        {47, G_BUTTON, 0, SELECTABLE | DEFAULT | EXIT, NORMAL, 51, 6, 10, 2, 0, "EXIT"},
        {48, G_BUTTON, 0, SELECTABLE | EXIT, NORMAL, 51, 10, 3, 2, 0, "\x01"},
        {49, G_BUTTON, 0, SELECTABLE | EXIT | LASTOB, NORMAL, 58, 10, 3, 2, 0, "\x02"},
    };
    for (int16_t k = 0; k < 6; ++k)
        rows.push_back(
            {int16_t(3 + k), G_FBOXTEXT, 0, EDITABLE, NORMAL, 1, int16_t(15 + k), 61, 1});
    // One pass lays out one line of the day from three separate number ranges. For k = 4, objects
    // 13, 25 and 40 stand side by side on row 6.
    for (int16_t k = 0; k < 11; ++k) {
        int16_t y = int16_t(2 + k);
        rows.push_back({int16_t(9 + k), G_FBOXTEXT, 0, EDITABLE, NORMAL, 2, y, 7, 1});
        rows.push_back({int16_t(21 + k), G_FBOXTEXT, 0, EDITABLE, NORMAL, 9, y, 33, 1});
        rows.push_back({int16_t(36 + k), G_FBOXTEXT, 0, EDITABLE, NORMAL, 42, y, 7, 1});
    }
    // Objects 32 to 34 stand on row 14 at x = 19, 27 and 35, with one free cell between their
    // widths of 7.
    for (int16_t k = 0; k < 3; ++k)
        rows.push_back(
            {int16_t(32 + k), G_FBOXTEXT, 0, EDITABLE, NORMAL, int16_t(19 + 8 * k), 14, 7, 1});
    expect_objects(OFFICE, rows);

    // Odd-numbered lines, times and texts solid yellow, even ones pattern 4 in yellow.
    auto row_colour = [](int16_t obj) -> uint16_t { return obj % 2 ? 0x1176 : 0x1146; };
    // The leading blank belongs to the template and isn't an input place: 59 places need a buffer
    // of 60, while the template itself has 60 characters.
    const std::string work = " " + repeat('_', 59), x59 = repeat('X', 59);
    const std::string text = " " + repeat('_', 30), x30 = repeat('X', 30);
    std::vector<Ted> teds = {
        {1, "TIME", 5, "", "", SYSTEM, CENTRED, 0x114E, 0},
        {2, " Work list    :", 16, "", "", SYSTEM, LEFT, 0x114E, 0},
        {20, nullptr, 31, "", "", SYSTEM, CENTRED, 0x114E, 0},
        {35, "ALARM", 6, "", "", SYSTEM, CENTRED, 0x124E, 0},
    };
    for (int16_t obj = 3; obj <= 8; ++obj)
        teds.push_back(
            {obj, nullptr, 60, work.c_str(), x59.c_str(), SYSTEM, LEFT, row_colour(obj), 0});
    // Hours before ten start with a blank so that each text fills the four input places of its
    // template.
    static const char* const TIMES[11] = {" 800", " 900", "1000", "1100", "1200", "1300",
                                          "1400", "1500", "1600", "1700", "1800"};
    for (int16_t k = 0; k < 11; ++k) {
        // Both ranges start at an odd number, so the time and the text of one line get the same
        // colour: 9 and 21 give 0x1176, 10 and 22 give 0x1146. Shifting one range by one would
        // break that.
        int16_t time = int16_t(9 + k), appointment = int16_t(21 + k);
        teds.push_back({time, TIMES[k], 5, " __:__", "9999", SYSTEM, CENTRED, row_colour(time), 0});
        teds.push_back({appointment, nullptr, 31, text.c_str(), x30.c_str(), SYSTEM, CENTRED,
                        row_colour(appointment), 0});
        // The alarm column doesn't alternate; its eleven cells share one colour.
        teds.push_back({int16_t(36 + k), nullptr, 5, " __:__", "9999", SYSTEM, CENTRED, 0x1172, 0});
    }
    // The template has no leading blank here, so its length is 6 where the cells of the day have
    // 7.
    for (int16_t obj = 32; obj <= 34; ++obj)
        teds.push_back({obj, nullptr, 5, "__:__", "9999", SYSTEM, CENTRED, 0x1170, 0});
    expect_teds(OFFICE, teds);
}

// Twenty-two rows are written out; the loops add 6 week numbers, 42 day cells and 4 weekday names,
// giving 74 objects. Eight of them are boxes or buttons, which leaves 66 rows for the TEDINFO
// list.
TEST(TreeTables, Caltree) {
    std::vector<Obj> rows = {
        {0, G_BOX, NIL, NONE, NORMAL, 0, 0, 25, 11, 0x1176},
        {1, G_BOXTEXT, 0, NONE, NORMAL, 1, 0, 12, 1},
        {2, G_FBOXTEXT, 0, NONE, NORMAL, 14, 0, 7, 1},
        {3, G_TEXT, 0, NONE, NORMAL, 1, 1, 2, 1},
        {10, G_TEXT, 0, NONE, NORMAL, 0, 2, 3, 1},
        {11, G_IBOX, 0, NONE, NORMAL, 3, 2, 19, 7, 0x1100},
        {54, G_BUTTON, 0, SELECTABLE, NORMAL, 22, 2, 3, 3, 0, "\x01"},
        {59, G_BUTTON, 0, SELECTABLE, NORMAL, 22, 6, 3, 3, 0, "\x02"},
        {60, G_TEXT, 0, NONE, NORMAL, 0, 7, 3, 1},
        {61, G_TEXT, 0, NONE, NORMAL, 0, 8, 3, 1},
        {62, G_BOXCHAR, 0, SELECTABLE, NORMAL, 0, 10, 3, 1, 0x09000000 | OUTWARD | 0x1100},
        {63, G_BOX, 0, NONE, NORMAL, 3, 10, 9, 1, OUTWARD | 0x1173},
        {64, G_TEXT, 63, SELECTABLE, NORMAL, 2, 0, 2, 1},
        {65, G_TEXT, 63, NONE, NORMAL, 4, 0, 1, 1},
        {66, G_TEXT, 63, SELECTABLE, NORMAL, 5, 0, 2, 1},
        {67, G_BOXCHAR, 0, SELECTABLE, NORMAL, 12, 10, 3, 1, 0x0E000000 | OUTWARD | 0x1100},
        {68, G_BOX, 0, NONE, NORMAL, 15, 10, 10, 1, OUTWARD | 0x1175},
        {69, G_TEXT, 68, SELECTABLE, NORMAL, 1, 0, 2, 1},
        {70, G_TEXT, 68, NONE, NORMAL, 3, 0, 1, 1},
        {71, G_TEXT, 68, SELECTABLE, NORMAL, 4, 0, 2, 1},
        {72, G_TEXT, 68, NONE, NORMAL, 6, 0, 1, 1},
        {73, G_TEXT, 68, SELECTABLE | LASTOB, NORMAL, 7, 0, 2, 1},
    };
    // The week numbers stand at x = 4, 7 and so on in the root. The day cells start at 1 inside
    // box 11, which itself is at 3, so number and column line up.
    for (int16_t c = 0; c < 6; ++c)
        rows.push_back({int16_t(4 + c), G_TEXT, 0, NONE, NORMAL, int16_t(4 + 3 * c), 1, 2, 1});
    // Numbered down the columns, seven days to a week: column 2, row 3 is 12 + 14 + 3 = object 29,
    // at x = 7, y = 3 within box 11.
    for (int16_t c = 0; c < 6; ++c)
        for (int16_t r = 0; r < 7; ++r)
            rows.push_back({int16_t(12 + 7 * c + r), G_TEXT, 11, SELECTABLE, NORMAL,
                            int16_t(1 + 3 * c), r, 2, 1});
    // Tuesday to Friday on rows 3 to 6. Monday is object 10 on row 2 and the weekend objects 60
    // and 61, so the names match the seven cell rows from y = 2 though their numbers don't run on.
    for (int16_t k = 0; k < 4; ++k)
        rows.push_back({int16_t(55 + k), G_TEXT, 0, NONE, NORMAL, 0, int16_t(3 + k), 3, 1});
    expect_objects(CAL, rows);

    std::vector<Ted> teds = {
        {1, nullptr, 10, "", "", SYSTEM, CENTRED, 0x1176, 0},
        {2, nullptr, 5, "____", "9999", SYSTEM, CENTRED, 0x1176, 0},
        {3, "WK", 3, "", "", SMALL, CENTRED, 0x1100, -1},
        {10, "MON", 4, "", "", SYSTEM, LEFT, 0x1100, -1},
        {55, "TUE", 4, "", "", SYSTEM, LEFT, 0x1100, -1},
        {56, "WED", 4, "", "", SYSTEM, LEFT, 0x1100, -1},
        {57, "THU", 4, "", "", SYSTEM, LEFT, 0x1100, -1},
        {58, "FRI", 4, "", "", SYSTEM, LEFT, 0x1100, -1},
        {60, "SAT", 4, "", "", SYSTEM, LEFT, 0x1400, -1},
        {61, "SUN", 4, "", "", SYSTEM, LEFT, 0x1200, -1},
        {65, ":", 2, "", "", SYSTEM, LEFT, 0x1100, -1},
        {70, ".", 2, "", "", SYSTEM, LEFT, 0x1100, -1},
        {72, ".", 2, "", "", SYSTEM, LEFT, 0x1100, -1},
    };
    // Two characters and a NUL, in the small font of the "WK" heading.
    for (int16_t obj = 4; obj <= 9; ++obj)
        teds.push_back({obj, nullptr, 3, "", "", SMALL, CENTRED, 0x1100, -1});
    for (int16_t c = 0; c < 6; ++c)
        for (int16_t r = 0; r < 7; ++r) {
            // Rows 5 and 6 take the colours of the "SAT" and "SUN" names beside them; the five
            // weekdays share a third.
            uint16_t colour = r == 5 ? 0x1400 : r == 6 ? 0x1200 : 0x1100;
            teds.push_back({int16_t(12 + 7 * c + r), nullptr, 3, "", "", SYSTEM, LEFT, colour, -1});
        }
    // The two-digit fields on either side of the ":" and "." texts, again with a buffer of 3.
    for (int16_t obj : {64, 66, 69, 71, 73})
        teds.push_back({obj, nullptr, 3, "", "", SYSTEM, LEFT, 0x1100, -1});
    expect_teds(CAL, teds);
}

} // namespace
