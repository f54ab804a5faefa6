// The accessory's six built-in object trees and the numbers of the objects other modules name.
// The trees are static data in their stored form (indices for addresses, character cells for
// pixels); acc_reset_trees puts that form in place and acc_prepare_trees then converts it and
// sets the six addresses below.
#pragma once

#include "gem/gem.h"

// Objects of each tree, and where each root lies in RSC_OBJECTS.
constexpr int16_t MENUTREE_OBJECTS = 62;
constexpr int16_t CARDTREE_OBJECTS = 36;
constexpr int16_t SEARCHTREE_OBJECTS = 5;
constexpr int16_t INFOTREE_OBJECTS = 8;
constexpr int16_t OFFICETREE_OBJECTS = 50;
constexpr int16_t CALTREE_OBJECTS = 74;
constexpr int16_t RSC_TREE_COUNT = 6;
// MENUTREE, CARDTREE, SEARCHTREE, INFOTREE, OFFICETREE, CALTREE
constexpr int16_t RSC_TREE_INDEX[RSC_TREE_COUNT] = {0, 62, 98, 103, 111, 161};

constexpr int16_t RSC_OBJECT_COUNT = 235;
constexpr int16_t RSC_STRING_COUNT = 470;
constexpr int16_t RSC_TEDINFO_COUNT = 134;
constexpr int16_t RSC_BITBLK_COUNT = 1;
constexpr int16_t RSC_IMAGE_COUNT = 1;

// A TEDINFO as stored: its three addresses as indices into RSC_STRINGS, the rest as GEM has it.
struct TED_STORED {
    int16_t text, tmplt, valid;
    int16_t font, just, color, thickness, txtlen, tmplen;
};
// A BITBLK as stored: its data as an index into RSC_IMAGES.
struct BITBLK_STORED {
    int16_t image;
    int16_t wb, hl, x, y, color;
};

// The stored resource. Before preparation an object's ob_spec holds a string index (G_STRING,
// G_BUTTON, G_TITLE), a TEDINFO index (text objects), a BITBLK index (G_IMAGE) or its packed box
// value, and its coordinates are cells in the low byte plus pixels in the high byte.
// RSC_TEDINFO and RSC_BITBLK are empty until preparation fills them from the stored records.
// RSC_OBJECTS are the trees in use: acc_reset_trees copies RSC_STORED_OBJECTS into them.
extern const OBJECT RSC_STORED_OBJECTS[RSC_OBJECT_COUNT];
extern OBJECT RSC_OBJECTS[RSC_OBJECT_COUNT];
extern char* const RSC_STRINGS[RSC_STRING_COUNT];
extern const TED_STORED RSC_TED_STORED[RSC_TEDINFO_COUNT];
extern TEDINFO RSC_TEDINFO[RSC_TEDINFO_COUNT];
extern const BITBLK_STORED RSC_BITBLK_STORED[RSC_BITBLK_COUNT];
extern BITBLK RSC_BITBLK[RSC_BITBLK_COUNT];
extern uint16_t* const RSC_IMAGES[RSC_IMAGE_COUNT]; // words, the leftmost pixel in the MSB

extern OBJECT* MENUTREE;
extern OBJECT* CARDTREE;
extern OBJECT* SEARCHTREE;
extern OBJECT* INFOTREE;
extern OBJECT* OFFICETREE;
extern OBJECT* CALTREE;

// The trees as the program is loaded: the stored objects and image, empty text buffers, empty
// TEDINFOs and BITBLK, no tree addresses.
void acc_reset_trees();

// MENUTREE: titles and the items that start commands
constexpr int16_t MENU_DESK_TITLE = 3;
constexpr int16_t MENU_FILE_TITLE = 4;
constexpr int16_t MENU_CARD_TITLE = 5;
constexpr int16_t MENU_AN_TITLE = 6;
constexpr int16_t MENU_OZ_TITLE = 7;
constexpr int16_t MENU_INFO = 10;
constexpr int16_t MENU_EXIT = 19;
constexpr int16_t MENU_OPEN_FILE = 20;
constexpr int16_t MENU_DELETE_FILE = 23;
constexpr int16_t MENU_STANDARD = 25;
constexpr int16_t MENU_NEW_CARD = 27;
constexpr int16_t MENU_DELETE_CARD = 28;
constexpr int16_t MENU_SEARCH = 30;
constexpr int16_t MENU_DESK_LINE1 = 12; // lines 12..17: GEM lists the accessories there
constexpr int16_t MENU_AN_BOX = 32;     // holds the letter items 33..46
constexpr int16_t MENU_OZ_BOX = 47;     // holds the letter items 48..61

// CARDTREE
constexpr int16_t CARD_MIDDLE_BOX = 6; // the front card's slot in the stack, holds 7
constexpr int16_t CARD_MIDDLE_TITLE = 7;
constexpr int16_t CARD_FRONT = 8; // the pulled-out card, holds the seven lines
constexpr int16_t CARD_LINE1 = 9; // lines 1..7 are objects 9..15
constexpr int16_t CARD_LINE7 = 15;
constexpr int16_t CARD_STRIP = 16;
constexpr int16_t CARD_NOTFOUND = 21;
constexpr int16_t CARD_FRONT_TITLE = 35;
// The eleven stacked titles from the bottom of the stack to the top.
inline constexpr int16_t CARD_STACK_TITLES[11] = {34, 33, 32, 31, 30, 7, 29, 28, 27, 26, 25};

// SEARCHTREE
constexpr int16_t SEARCH_TITLE = 1;
constexpr int16_t SEARCH_OK = 2;
constexpr int16_t SEARCH_CANCEL = 3;
constexpr int16_t SEARCH_HEADING = 4;

// INFOTREE
constexpr int16_t INFO_OK = 5;
constexpr int16_t INFO_PICTURE = 7;

// OFFICETREE: the day page
constexpr int16_t OFC_WORK_FIRST = 3; // work-list lines 3..8
constexpr int16_t OFC_TIME_FIRST = 9; // appointment times 9..19
constexpr int16_t OFC_HEADING = 20;
constexpr int16_t OFC_TEXT_FIRST = 21;   // appointment texts 21..31
constexpr int16_t OFC_REMIND_FIRST = 32; // reminder times 32..34
constexpr int16_t OFC_ALARM_FIRST = 36;  // alarm times 36..46
// The fourteen alarm slots in slot order: the rows' alarm times, then the reminder times.
inline constexpr int16_t OFC_ALARM_SLOTS[14] = {36, 37, 38, 39, 40, 41, 42,
                                                43, 44, 45, 46, 32, 33, 34};
constexpr int16_t OFC_EXIT = 47;
constexpr int16_t OFC_PREV_DAY = 48;
constexpr int16_t OFC_NEXT_DAY = 49;

// CALTREE: the calendar
constexpr int16_t CAL_MONTH = 1;
constexpr int16_t CAL_YEAR = 2;
constexpr int16_t CAL_WEEK_FIRST = 4;  // week numbers 4..9
constexpr int16_t CAL_CELL_FIRST = 12; // day cells 12..53
constexpr int16_t CAL_CELL_LAST = 53;
constexpr int16_t CAL_BACK = 54;
constexpr int16_t CAL_FORWARD = 59;
constexpr int16_t CAL_CLOCK_SWITCH = 62;
constexpr int16_t CAL_CLOCK = 63;
constexpr int16_t CAL_HOURS = 64;
constexpr int16_t CAL_MINUTES = 66;
constexpr int16_t CAL_ALARM_SWITCH = 67;
constexpr int16_t CAL_DATE = 68;
constexpr int16_t CAL_DAY = 69;
constexpr int16_t CAL_DATE_MONTH = 71;
constexpr int16_t CAL_DATE_YEAR = 73;
