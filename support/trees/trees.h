// The accessory's six built-in object trees and the numbers of the objects other modules name.
// The trees are static data in their stored form (indices for addresses, character cells for
// pixels); acc_prepare_trees converts them once at start-up and sets the six addresses below.
#pragma once

#include "gem/gem.h"

extern OBJECT* MENUTREE;
extern OBJECT* CARDTREE;
extern OBJECT* SEARCHTREE;
extern OBJECT* INFOTREE;
extern OBJECT* OFFICETREE;
extern OBJECT* CALTREE;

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

// CARDTREE
constexpr int16_t CARD_MIDDLE_BOX = 6;    // the front card's slot in the stack, holds 7
constexpr int16_t CARD_MIDDLE_TITLE = 7;
constexpr int16_t CARD_FRONT = 8;         // the pulled-out card, holds the seven lines
constexpr int16_t CARD_LINE1 = 9;         // lines 1..7 are objects 9..15
constexpr int16_t CARD_LINE7 = 15;
constexpr int16_t CARD_STRIP = 16;
constexpr int16_t CARD_NOTFOUND = 21;
constexpr int16_t CARD_FRONT_TITLE = 35;

// SEARCHTREE
constexpr int16_t SEARCH_TITLE = 1;
constexpr int16_t SEARCH_OK = 2;
constexpr int16_t SEARCH_CANCEL = 3;
constexpr int16_t SEARCH_HEADING = 4;

// INFOTREE
constexpr int16_t INFO_OK = 5;
constexpr int16_t INFO_PICTURE = 7;

// OFFICETREE: the day page
constexpr int16_t OFC_WORK_FIRST = 3;     // work-list lines 3..8
constexpr int16_t OFC_TIME_FIRST = 9;     // appointment times 9..19
constexpr int16_t OFC_HEADING = 20;
constexpr int16_t OFC_TEXT_FIRST = 21;    // appointment texts 21..31
constexpr int16_t OFC_REMIND_FIRST = 32;  // reminder times 32..34
constexpr int16_t OFC_ALARM_FIRST = 36;   // alarm times 36..46
constexpr int16_t OFC_EXIT = 47;
constexpr int16_t OFC_PREV_DAY = 48;
constexpr int16_t OFC_NEXT_DAY = 49;

// CALTREE: the calendar
constexpr int16_t CAL_MONTH = 1;
constexpr int16_t CAL_YEAR = 2;
constexpr int16_t CAL_WEEK_FIRST = 4;     // week numbers 4..9
constexpr int16_t CAL_CELL_FIRST = 12;    // day cells 12..53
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
