// What every one of the six trees must be, whatever its objects: its links form one tree, each
// object lies inside its parent, each text fits its object, and every object the code names by
// number exists with the kind of text the code reads from it.

#include "stored_trees.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace stored; // the trees by number, their objects and their sizes
using stored::INFO;     // the tree, not GEM's window part INFO

constexpr int CHAR_W = 8, CHAR_H = 16; // the system font's cell, which the stored cells count

// A stored coordinate in pixels: cells in the low byte, pixels (signed) in the high byte.
int pixels(int16_t v, int cell) {
    return (v & 0xFF) * cell + static_cast<int8_t>(v >> 8);
}

struct Box {
    int x, y, w, h;
};
Box box_of(const OBJECT& o) {
    return {pixels(o.ob_x, CHAR_W), pixels(o.ob_y, CHAR_H), pixels(o.ob_width, CHAR_W),
            pixels(o.ob_height, CHAR_H)};
}

bool is_text(uint16_t type) {
    return type == G_TEXT || type == G_BOXTEXT || type == G_FTEXT || type == G_FBOXTEXT;
}
bool is_string(uint16_t type) {
    return type == G_STRING || type == G_BUTTON || type == G_TITLE;
}

std::string where(int t, int16_t obj) {
    return "tree " + std::to_string(t) + " object " + std::to_string(obj);
}

// From the root along ob_head and ob_next every object is reached once, each child list comes
// back to its parent at ob_tail, and the root has no next.
TEST(TreeShape, EachTreesLinksFormOneTree) {
    for (int t = 0; t < RSC_TREE_COUNT; ++t) {
        const OBJECT* tr = tree(t);
        const int16_t count = TREE_COUNTS[t];
        std::vector<int> reached(size_t(count), 0);
        std::vector<int16_t> open = {ROOT};
        reached[ROOT] = 1;
        EXPECT_EQ(tr[ROOT].ob_next, NIL) << "tree " << t;
        while (!open.empty()) {
            int16_t parent = open.back();
            open.pop_back();
            SCOPED_TRACE(where(t, parent));
            if (tr[parent].ob_head == NIL) {
                EXPECT_EQ(tr[parent].ob_tail, NIL);
                continue;
            }
            int16_t last = NIL;
            for (int16_t c = tr[parent].ob_head, steps = 0; c != parent; c = tr[c].ob_next) {
                ASSERT_TRUE(c >= 0 && c < count && ++steps <= count) << "a link out of the tree";
                ASSERT_EQ(reached[size_t(c)]++, 0) << "object " << c << " reached twice";
                open.push_back(c);
                last = c;
            }
            EXPECT_EQ(tr[parent].ob_tail, last);
        }
        for (int16_t obj = 0; obj < count; ++obj)
            EXPECT_EQ(reached[size_t(obj)], 1) << where(t, obj) << " is in no list of children";
    }
}

// But for the menu's titles, which reach one pixel below the bar, over its lower line, as the
// titles of GEM's own menu bars do.
TEST(TreeShape, EachObjectLiesInsideItsParent) {
    for (int t = 0; t < RSC_TREE_COUNT; ++t) {
        const OBJECT* tr = tree(t);
        for (int16_t parent = 0; parent < TREE_COUNTS[t]; ++parent) {
            Box p = box_of(tr[parent]);
            for (int16_t c = tr[parent].ob_head; c != NIL && c != parent; c = tr[c].ob_next) {
                Box b = box_of(tr[c]);
                if (t == MENU && parent == 1)
                    b.h -= 1;
                EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= p.w && b.y + b.h <= p.h)
                    << where(t, c) << " at " << b.x << "," << b.y << " size " << b.w << "x" << b.h
                    << " in " << p.w << "x" << p.h;
            }
        }
    }
}

// A string shows whole; a text object shows its template with the text in its places, or its
// longest text when it has no template, in its font's characters of 8 pixels.
TEST(TreeShape, EachTextFitsItsObject) {
    for (int t = 0; t < RSC_TREE_COUNT; ++t)
        for (int16_t obj = 0; obj < TREE_COUNTS[t]; ++obj) {
            const OBJECT& o = tree(t)[obj];
            uint16_t type = o.ob_type & 0xFF;
            size_t shown;
            if (is_string(type)) {
                shown = std::strlen(RSC_STRINGS[o.ob_spec]);
            } else if (is_text(type)) {
                const TED_STORED& ted = RSC_TED_STORED[o.ob_spec];
                size_t tmplt = std::strlen(RSC_STRINGS[ted.tmplt]);
                shown = tmplt ? tmplt : size_t(ted.txtlen - 1);
            } else {
                continue;
            }
            EXPECT_LE(int(shown) * CHAR_W, box_of(o).w) << where(t, obj);
        }
}

// The objects the accessory names by number, and the text it reads or writes there: a text
// object's buffer or an object's string.
enum Kind { TEXT, STRING, ANY };

struct Named {
    const char* name;
    int tree;
    int16_t first, count;
    Kind kind;
};

const Named NAMED[] = {
    {"MENU_DESK_TITLE", MENU, MENU_DESK_TITLE, 5, STRING},
    {"MENU_INFO", MENU, MENU_INFO, 1, STRING},
    {"MENU_DESK_LINE1", MENU, MENU_DESK_LINE1, 6, STRING},
    {"MENU_EXIT", MENU, MENU_EXIT, 1, STRING},
    {"MENU_OPEN_FILE", MENU, MENU_OPEN_FILE, 1, STRING},
    {"MENU_DELETE_FILE", MENU, MENU_DELETE_FILE, 1, STRING},
    {"MENU_STANDARD", MENU, MENU_STANDARD, 1, STRING},
    {"MENU_NEW_CARD", MENU, MENU_NEW_CARD, 1, STRING},
    {"MENU_DELETE_CARD", MENU, MENU_DELETE_CARD, 1, STRING},
    {"MENU_SEARCH", MENU, MENU_SEARCH, 1, STRING},
    {"MENU_AN_BOX", MENU, MENU_AN_BOX, 1, ANY},
    {"MENU_OZ_BOX", MENU, MENU_OZ_BOX, 1, ANY},
    {"CARD_MIDDLE_BOX", CARD, CARD_MIDDLE_BOX, 1, ANY},
    {"CARD_MIDDLE_TITLE", CARD, CARD_MIDDLE_TITLE, 1, TEXT},
    {"CARD_FRONT", CARD, CARD_FRONT, 1, ANY},
    {"CARD_LINE1..CARD_LINE7", CARD, CARD_LINE1, CARD_LINE7 - CARD_LINE1 + 1, TEXT},
    {"CARD_STRIP", CARD, CARD_STRIP, 1, ANY},
    {"CARD_NOTFOUND", CARD, CARD_NOTFOUND, 1, ANY},
    {"CARD_FRONT_TITLE", CARD, CARD_FRONT_TITLE, 1, TEXT},
    {"SEARCH_TITLE", SEARCH, SEARCH_TITLE, 1, TEXT},
    {"SEARCH_OK", SEARCH, SEARCH_OK, 1, STRING},
    {"SEARCH_CANCEL", SEARCH, SEARCH_CANCEL, 1, STRING},
    {"SEARCH_HEADING", SEARCH, SEARCH_HEADING, 1, TEXT},
    {"INFO_OK", INFO, INFO_OK, 1, STRING},
    {"INFO_PICTURE", INFO, INFO_PICTURE, 1, ANY},
    {"OFC_WORK_FIRST", OFFICE, OFC_WORK_FIRST, 6, TEXT},
    {"OFC_TIME_FIRST", OFFICE, OFC_TIME_FIRST, 11, TEXT},
    {"OFC_HEADING", OFFICE, OFC_HEADING, 1, TEXT},
    {"OFC_TEXT_FIRST", OFFICE, OFC_TEXT_FIRST, 11, TEXT},
    {"OFC_REMIND_FIRST", OFFICE, OFC_REMIND_FIRST, 3, TEXT},
    {"OFC_ALARM_FIRST", OFFICE, OFC_ALARM_FIRST, 11, TEXT},
    {"OFC_EXIT", OFFICE, OFC_EXIT, 1, ANY},
    {"OFC_PREV_DAY", OFFICE, OFC_PREV_DAY, 1, ANY},
    {"OFC_NEXT_DAY", OFFICE, OFC_NEXT_DAY, 1, ANY},
    {"CAL_MONTH", CAL, CAL_MONTH, 1, TEXT},
    {"CAL_YEAR", CAL, CAL_YEAR, 1, TEXT},
    {"CAL_WEEK_FIRST", CAL, CAL_WEEK_FIRST, 6, TEXT},
    {"CAL_CELL_FIRST..CAL_CELL_LAST", CAL, CAL_CELL_FIRST, CAL_CELL_LAST - CAL_CELL_FIRST + 1,
     TEXT},
    {"CAL_BACK", CAL, CAL_BACK, 1, ANY},
    {"CAL_FORWARD", CAL, CAL_FORWARD, 1, ANY},
    {"CAL_CLOCK_SWITCH", CAL, CAL_CLOCK_SWITCH, 1, ANY},
    {"CAL_CLOCK", CAL, CAL_CLOCK, 1, ANY},
    {"CAL_HOURS", CAL, CAL_HOURS, 1, TEXT},
    {"CAL_MINUTES", CAL, CAL_MINUTES, 1, TEXT},
    {"CAL_ALARM_SWITCH", CAL, CAL_ALARM_SWITCH, 1, ANY},
    {"CAL_DATE", CAL, CAL_DATE, 1, ANY},
    {"CAL_DAY", CAL, CAL_DAY, 1, TEXT},
    {"CAL_DATE_MONTH", CAL, CAL_DATE_MONTH, 1, TEXT},
    {"CAL_DATE_YEAR", CAL, CAL_DATE_YEAR, 1, TEXT},
};

void expect_named(const char* name, int t, int16_t obj, Kind kind) {
    SCOPED_TRACE(std::string(name) + ": " + where(t, obj));
    ASSERT_TRUE(obj > ROOT && obj < TREE_COUNTS[t]);
    uint16_t type = tree(t)[obj].ob_type & 0xFF;
    if (kind == TEXT) {
        EXPECT_TRUE(is_text(type)) << "type " << type;
    } else if (kind == STRING) {
        EXPECT_TRUE(is_string(type)) << "type " << type;
    }
}

TEST(TreeShape, EveryObjectTheCodeNamesExists) {
    for (const Named& n : NAMED)
        for (int16_t k = 0; k < n.count; ++k)
            expect_named(n.name, n.tree, int16_t(n.first + k), n.kind);
    for (int16_t obj : CARD_STACK_TITLES)
        expect_named("CARD_STACK_TITLES", CARD, obj, TEXT);
    for (int16_t obj : OFC_ALARM_SLOTS)
        expect_named("OFC_ALARM_SLOTS", OFFICE, obj, TEXT);
    // The letter boxes hold their items, which the letter tabs read as strings.
    for (int16_t box : {MENU_AN_BOX, MENU_OZ_BOX})
        for (int16_t c = tree(MENU)[box].ob_head; c != box; c = tree(MENU)[c].ob_next)
            expect_named("a letter item", MENU, c, STRING);
}

} // namespace
