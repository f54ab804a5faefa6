// The six built-in object trees in their stored form, which acc_reset_trees puts in place for
// acc_prepare_trees.
// One array holds all 235 objects, tree after tree (RSC_TREE_INDEX gives each root); strings,
// TEDINFOs and the image are reached by index. Every text the accessory writes has a buffer of
// its own, of the size its TEDINFO's te_txtlen gives; equal templates and validation strings
// are one shared string, and the two "." of the date share one buffer that is never written.

#include "support/trees/trees.h"

OBJECT* MENUTREE;
OBJECT* CARDTREE;
OBJECT* SEARCHTREE;
OBJECT* INFOTREE;
OBJECT* OFFICETREE;
OBJECT* CALTREE;

static_assert(RSC_TREE_INDEX[1] - RSC_TREE_INDEX[0] == MENUTREE_OBJECTS);
static_assert(RSC_TREE_INDEX[2] - RSC_TREE_INDEX[1] == CARDTREE_OBJECTS);
static_assert(RSC_TREE_INDEX[3] - RSC_TREE_INDEX[2] == SEARCHTREE_OBJECTS);
static_assert(RSC_TREE_INDEX[4] - RSC_TREE_INDEX[3] == INFOTREE_OBJECTS);
static_assert(RSC_TREE_INDEX[5] - RSC_TREE_INDEX[4] == OFFICETREE_OBJECTS);
static_assert(RSC_OBJECT_COUNT - RSC_TREE_INDEX[5] == CALTREE_OBJECTS);

// A coordinate of cells characters and px pixels more, as rsrc_obfix reads it.
static constexpr int16_t cells(int16_t count, int16_t px) {
    return int16_t(px << 8 | count);
}

// clang-format off

// ---- Text buffers, each of its te_txtlen; placeholders start empty.

static char CARD_TITLES[12][31];  // CARDTREE 7, 25..35
static char CARD_LINES[7][31];    // CARDTREE 9..15
static char ATTENTION_TEXT[10] = "Attention";
static char SEARCH_TEXT[31];      // SEARCHTREE 1
static char QUESTION_TEXT[39];    // SEARCHTREE 4
static char TIME_TEXT[5] = "TIME";
static char WORK_LIST_TEXT[16] = " Work list    :";
static char WORK_LINES[6][60];    // OFFICETREE 3..8
static const char STORED_TIMES[11][5] = {" 800", " 900", "1000", "1100", "1200", "1300",
                                         "1400", "1500", "1600", "1700", "1800"};
static char TIMES[11][5]; // OFFICETREE 9..19
static char HEADING_TEXT[31];     // OFFICETREE 20
static char APPOINTMENTS[11][31]; // OFFICETREE 21..31
static char REMINDERS[3][5];      // OFFICETREE 32..34
static char ALARM_TEXT[6] = "ALARM";
static char ALARMS[11][5];        // OFFICETREE 36..46
static char MONTH_TEXT[10];       // CALTREE 1
static char YEAR_TEXT[5];         // CALTREE 2
static char WEEK_LABEL_TEXT[3] = "WK";
static char WEEKS[6][3];          // CALTREE 4..9
static char MON_TEXT[4] = "MON";
static char DAYS[42][3];          // CALTREE 12..53
static char TUE_TEXT[4] = "TUE";
static char WED_TEXT[4] = "WED";
static char THU_TEXT[4] = "THU";
static char FRI_TEXT[4] = "FRI";
static char SAT_TEXT[4] = "SAT";
static char SUN_TEXT[4] = "SUN";
static char HOURS_TEXT[3];        // CALTREE 64
static char COLON_TEXT[2] = ":";
static char MINUTES_TEXT[3];      // CALTREE 66
static char DAY_TEXT[3];          // CALTREE 69
static char DOT_TEXT[2] = ".";    // CALTREE 70 and 72
static char MONTH_NUMBER_TEXT[3]; // CALTREE 71
static char YEAR_NUMBER_TEXT[3];  // CALTREE 73

// ---- Templates and validation strings, shared by every TEDINFO that has the same.

static char EMPTY[] = "";         // of every G_TEXT and G_BOXTEXT
static char TEMPLATE_30[] = "______________________________";
static char VALID_30[] = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";
static char TEMPLATE_SEARCH[] = "Title : ______________________________";
static char TEMPLATE_WORK[] = " ___________________________________________________________";
static char VALID_59[] = "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";
static char TEMPLATE_APPOINTMENT[] = " ______________________________";
static char TEMPLATE_TIME[] = " __:__";
static char TEMPLATE_REMINDER[] = "__:__";
static char TEMPLATE_YEAR[] = "____";
static char VALID_TIME[] = "9999"; // of every time and of the year

static_assert(sizeof TEMPLATE_30 == 31 && sizeof VALID_30 == 31 && sizeof TEMPLATE_SEARCH == 39);
static_assert(sizeof TEMPLATE_WORK == 61 && sizeof VALID_59 == 60);
static_assert(sizeof TEMPLATE_APPOINTMENT == 32 && sizeof TEMPLATE_TIME == 7);
static_assert(sizeof TEMPLATE_REMINDER == 6 && sizeof TEMPLATE_YEAR == 5);

// ---- Texts of the G_STRING, G_BUTTON and G_TITLE objects, in object order.

static char LABELS[][29] = {
    " Desk ",                // MENUTREE 3
    "  File  ",              // MENUTREE 4
    "  Card   ",             // MENUTREE 5
    "  A - N  ",             // MENUTREE 6
    "  O - Z  ",             // MENUTREE 7
    "  ORVA-card File   ",   // MENUTREE 10
    "--------------------",  // MENUTREE 11
    "1",                     // MENUTREE 12
    "2",                     // MENUTREE 13
    "3",                     // MENUTREE 14
    "4",                     // MENUTREE 15
    "5",                     // MENUTREE 16
    "6",                     // MENUTREE 17
    "  Exit     ",           // MENUTREE 19
    "  Open File",           // MENUTREE 20
    "-----------",           // MENUTREE 21
    "-----------",           // MENUTREE 22
    "  Delete   ",           // MENUTREE 23
    "-----------",           // MENUTREE 24
    "  Standard ",           // MENUTREE 25
    "  New card ",           // MENUTREE 27
    "  Delete   ",           // MENUTREE 28
    "-----------",           // MENUTREE 29
    "  Search   ",           // MENUTREE 30
    "-----------",           // MENUTREE 31
    "  A      ",             // MENUTREE 33
    "  B      ",             // MENUTREE 34
    "  C      ",             // MENUTREE 35
    "  D      ",             // MENUTREE 36
    "  E      ",             // MENUTREE 37
    "  G      ",             // MENUTREE 38
    "  H      ",             // MENUTREE 39
    "  I      ",             // MENUTREE 40
    "  K      ",             // MENUTREE 41
    "  L      ",             // MENUTREE 42
    "  M      ",             // MENUTREE 43
    "  N      ",             // MENUTREE 44
    "  J      ",             // MENUTREE 45
    "  F      ",             // MENUTREE 46
    "  P      ",             // MENUTREE 48
    "  Q      ",             // MENUTREE 49
    "  R      ",             // MENUTREE 50
    "  S      ",             // MENUTREE 51
    "  Sch    ",             // MENUTREE 52
    "  St     ",             // MENUTREE 53
    "  T      ",             // MENUTREE 54
    "  U      ",             // MENUTREE 55
    "  V      ",             // MENUTREE 56
    "  W      ",             // MENUTREE 57
    "  X      ",             // MENUTREE 58
    "  Y      ",             // MENUTREE 59
    "  Z      ",             // MENUTREE 60
    "  O      ",             // MENUTREE 61
    "Not found  ",           // CARDTREE 22
    "nearest match ",        // CARDTREE 23
    " OK ",                  // SEARCHTREE 2
    "Cancel ",               // SEARCHTREE 3
    "ORVA  Card Index     V 1.2", // INFOTREE 1
    " for the GEM desktop ", // INFOTREE 2
    "      ORVA Desk " ORVA_VERSION, // INFOTREE 3
    "  ***  ",               // INFOTREE 4
    "OK",                    // INFOTREE 5
    " A card index and a diary ", // INFOTREE 6
    "EXIT",                  // OFFICETREE 47
    "\x01",                  // OFFICETREE 48
    "\x02",                  // OFFICETREE 49
    "\x01",                  // CALTREE 54
    "\x02",                  // CALTREE 59
};
static_assert(sizeof("      ORVA Desk " ORVA_VERSION) <= 28 + 1, "INFOTREE 3 is 28 cells wide");

// ---- The emblem of INFOTREE 7: 64 x 16 pixels, four words a row, the leftmost pixel in the
// most significant bit, in standard format until acc_transform_images converts it.

static const uint16_t STORED_EMBLEM[64] = {
    0x03FF, 0x0000, 0x0000, 0x0000, //       ##########
    0x0201, 0x0FC3, 0xFC30, 0x30FC, //       #        #    ######    ########    ##      ##    ######
    0x1FF9, 0x0FC3, 0xFC30, 0x30FC, //    ##########  #    ######    ########    ##      ##    ######
    0x1009, 0x3033, 0x0330, 0x3303, //    #        #  #  ##      ##  ##      ##  ##      ##  ##      ##
    0xFFC9, 0x3033, 0x0330, 0x3303, // ##########  #  #  ##      ##  ##      ##  ##      ##  ##      ##
    0x8049, 0x3033, 0x0330, 0x3303, // #        #  #  #  ##      ##  ##      ##  ##      ##  ##      ##
    0xBF49, 0x3033, 0x0330, 0x3303, // # ###### #  #  #  ##      ##  ##      ##  ##      ##  ##      ##
    0x8049, 0x3033, 0xFC30, 0x33FF, // #        #  #  #  ##      ##  ########    ##      ##  ##########
    0xBE49, 0x3033, 0xFC30, 0x33FF, // # #####  #  #  #  ##      ##  ########    ##      ##  ##########
    0x8049, 0x3033, 0x300C, 0xC303, // #        #  #  #  ##      ##  ##  ##        ##  ##    ##      ##
    0xBF4F, 0x3033, 0x300C, 0xC303, // # ###### #  ####  ##      ##  ##  ##        ##  ##    ##      ##
    0x8048, 0x3033, 0x0C0C, 0xC303, // #        #  #     ##      ##  ##    ##      ##  ##    ##      ##
    0x8078, 0x3033, 0x0C0C, 0xC303, // #        ####     ##      ##  ##    ##      ##  ##    ##      ##
    0x8040, 0x0FC3, 0x0303, 0x0303, // #        #          ######    ##      ##      ##      ##      ##
    0xFFC0, 0x0FC3, 0x0303, 0x0303, // ##########          ######    ##      ##      ##      ##      ##
    0x0000, 0x0000, 0x0000, 0x0000, // 
};

// ---- The string table: one entry for each string an object or a TEDINFO names, in object
// order; a text object's entries are its text, template and validation string.

char* const RSC_STRINGS[RSC_STRING_COUNT] = {
    LABELS[0],                                               //   0      MENUTREE 3
    LABELS[1],                                               //   1      MENUTREE 4
    LABELS[2],                                               //   2      MENUTREE 5
    LABELS[3],                                               //   3      MENUTREE 6
    LABELS[4],                                               //   4      MENUTREE 7
    LABELS[5],                                               //   5      MENUTREE 10
    LABELS[6],                                               //   6      MENUTREE 11
    LABELS[7],                                               //   7      MENUTREE 12
    LABELS[8],                                               //   8      MENUTREE 13
    LABELS[9],                                               //   9      MENUTREE 14
    LABELS[10],                                              //  10      MENUTREE 15
    LABELS[11],                                              //  11      MENUTREE 16
    LABELS[12],                                              //  12      MENUTREE 17
    LABELS[13],                                              //  13      MENUTREE 19
    LABELS[14],                                              //  14      MENUTREE 20
    LABELS[15],                                              //  15      MENUTREE 21
    LABELS[16],                                              //  16      MENUTREE 22
    LABELS[17],                                              //  17      MENUTREE 23
    LABELS[18],                                              //  18      MENUTREE 24
    LABELS[19],                                              //  19      MENUTREE 25
    LABELS[20],                                              //  20      MENUTREE 27
    LABELS[21],                                              //  21      MENUTREE 28
    LABELS[22],                                              //  22      MENUTREE 29
    LABELS[23],                                              //  23      MENUTREE 30
    LABELS[24],                                              //  24      MENUTREE 31
    LABELS[25],                                              //  25      MENUTREE 33
    LABELS[26],                                              //  26      MENUTREE 34
    LABELS[27],                                              //  27      MENUTREE 35
    LABELS[28],                                              //  28      MENUTREE 36
    LABELS[29],                                              //  29      MENUTREE 37
    LABELS[30],                                              //  30      MENUTREE 38
    LABELS[31],                                              //  31      MENUTREE 39
    LABELS[32],                                              //  32      MENUTREE 40
    LABELS[33],                                              //  33      MENUTREE 41
    LABELS[34],                                              //  34      MENUTREE 42
    LABELS[35],                                              //  35      MENUTREE 43
    LABELS[36],                                              //  36      MENUTREE 44
    LABELS[37],                                              //  37      MENUTREE 45
    LABELS[38],                                              //  38      MENUTREE 46
    LABELS[39],                                              //  39      MENUTREE 48
    LABELS[40],                                              //  40      MENUTREE 49
    LABELS[41],                                              //  41      MENUTREE 50
    LABELS[42],                                              //  42      MENUTREE 51
    LABELS[43],                                              //  43      MENUTREE 52
    LABELS[44],                                              //  44      MENUTREE 53
    LABELS[45],                                              //  45      MENUTREE 54
    LABELS[46],                                              //  46      MENUTREE 55
    LABELS[47],                                              //  47      MENUTREE 56
    LABELS[48],                                              //  48      MENUTREE 57
    LABELS[49],                                              //  49      MENUTREE 58
    LABELS[50],                                              //  50      MENUTREE 59
    LABELS[51],                                              //  51      MENUTREE 60
    LABELS[52],                                              //  52      MENUTREE 61
    CARD_TITLES[0], TEMPLATE_30, VALID_30,                   //  53.. 55 CARDTREE 7
    CARD_LINES[0], TEMPLATE_30, VALID_30,                    //  56.. 58 CARDTREE 9
    CARD_LINES[1], TEMPLATE_30, VALID_30,                    //  59.. 61 CARDTREE 10
    CARD_LINES[2], TEMPLATE_30, VALID_30,                    //  62.. 64 CARDTREE 11
    CARD_LINES[3], TEMPLATE_30, VALID_30,                    //  65.. 67 CARDTREE 12
    CARD_LINES[4], TEMPLATE_30, VALID_30,                    //  68.. 70 CARDTREE 13
    CARD_LINES[5], TEMPLATE_30, VALID_30,                    //  71.. 73 CARDTREE 14
    CARD_LINES[6], TEMPLATE_30, VALID_30,                    //  74.. 76 CARDTREE 15
    LABELS[53],                                              //  77      CARDTREE 22
    LABELS[54],                                              //  78      CARDTREE 23
    ATTENTION_TEXT, EMPTY, EMPTY,                            //  79.. 81 CARDTREE 24
    CARD_TITLES[1], TEMPLATE_30, VALID_30,                   //  82.. 84 CARDTREE 25
    CARD_TITLES[2], TEMPLATE_30, VALID_30,                   //  85.. 87 CARDTREE 26
    CARD_TITLES[3], TEMPLATE_30, VALID_30,                   //  88.. 90 CARDTREE 27
    CARD_TITLES[4], TEMPLATE_30, VALID_30,                   //  91.. 93 CARDTREE 28
    CARD_TITLES[5], TEMPLATE_30, VALID_30,                   //  94.. 96 CARDTREE 29
    CARD_TITLES[6], TEMPLATE_30, VALID_30,                   //  97.. 99 CARDTREE 30
    CARD_TITLES[7], TEMPLATE_30, VALID_30,                   // 100..102 CARDTREE 31
    CARD_TITLES[8], TEMPLATE_30, VALID_30,                   // 103..105 CARDTREE 32
    CARD_TITLES[9], TEMPLATE_30, VALID_30,                   // 106..108 CARDTREE 33
    CARD_TITLES[10], TEMPLATE_30, VALID_30,                  // 109..111 CARDTREE 34
    CARD_TITLES[11], TEMPLATE_30, VALID_30,                  // 112..114 CARDTREE 35
    SEARCH_TEXT, TEMPLATE_SEARCH, VALID_30,                  // 115..117 SEARCHTREE 1
    LABELS[55],                                              // 118      SEARCHTREE 2
    LABELS[56],                                              // 119      SEARCHTREE 3
    QUESTION_TEXT, EMPTY, EMPTY,                             // 120..122 SEARCHTREE 4
    LABELS[57],                                              // 123      INFOTREE 1
    LABELS[58],                                              // 124      INFOTREE 2
    LABELS[59],                                              // 125      INFOTREE 3
    LABELS[60],                                              // 126      INFOTREE 4
    LABELS[61],                                              // 127      INFOTREE 5
    LABELS[62],                                              // 128      INFOTREE 6
    TIME_TEXT, EMPTY, EMPTY,                                 // 129..131 OFFICETREE 1
    WORK_LIST_TEXT, EMPTY, EMPTY,                            // 132..134 OFFICETREE 2
    WORK_LINES[0], TEMPLATE_WORK, VALID_59,                  // 135..137 OFFICETREE 3
    WORK_LINES[1], TEMPLATE_WORK, VALID_59,                  // 138..140 OFFICETREE 4
    WORK_LINES[2], TEMPLATE_WORK, VALID_59,                  // 141..143 OFFICETREE 5
    WORK_LINES[3], TEMPLATE_WORK, VALID_59,                  // 144..146 OFFICETREE 6
    WORK_LINES[4], TEMPLATE_WORK, VALID_59,                  // 147..149 OFFICETREE 7
    WORK_LINES[5], TEMPLATE_WORK, VALID_59,                  // 150..152 OFFICETREE 8
    TIMES[0], TEMPLATE_TIME, VALID_TIME,                     // 153..155 OFFICETREE 9
    TIMES[1], TEMPLATE_TIME, VALID_TIME,                     // 156..158 OFFICETREE 10
    TIMES[2], TEMPLATE_TIME, VALID_TIME,                     // 159..161 OFFICETREE 11
    TIMES[3], TEMPLATE_TIME, VALID_TIME,                     // 162..164 OFFICETREE 12
    TIMES[4], TEMPLATE_TIME, VALID_TIME,                     // 165..167 OFFICETREE 13
    TIMES[5], TEMPLATE_TIME, VALID_TIME,                     // 168..170 OFFICETREE 14
    TIMES[6], TEMPLATE_TIME, VALID_TIME,                     // 171..173 OFFICETREE 15
    TIMES[7], TEMPLATE_TIME, VALID_TIME,                     // 174..176 OFFICETREE 16
    TIMES[8], TEMPLATE_TIME, VALID_TIME,                     // 177..179 OFFICETREE 17
    TIMES[9], TEMPLATE_TIME, VALID_TIME,                     // 180..182 OFFICETREE 18
    TIMES[10], TEMPLATE_TIME, VALID_TIME,                    // 183..185 OFFICETREE 19
    HEADING_TEXT, EMPTY, EMPTY,                              // 186..188 OFFICETREE 20
    APPOINTMENTS[0], TEMPLATE_APPOINTMENT, VALID_30,         // 189..191 OFFICETREE 21
    APPOINTMENTS[1], TEMPLATE_APPOINTMENT, VALID_30,         // 192..194 OFFICETREE 22
    APPOINTMENTS[2], TEMPLATE_APPOINTMENT, VALID_30,         // 195..197 OFFICETREE 23
    APPOINTMENTS[3], TEMPLATE_APPOINTMENT, VALID_30,         // 198..200 OFFICETREE 24
    APPOINTMENTS[4], TEMPLATE_APPOINTMENT, VALID_30,         // 201..203 OFFICETREE 25
    APPOINTMENTS[5], TEMPLATE_APPOINTMENT, VALID_30,         // 204..206 OFFICETREE 26
    APPOINTMENTS[6], TEMPLATE_APPOINTMENT, VALID_30,         // 207..209 OFFICETREE 27
    APPOINTMENTS[7], TEMPLATE_APPOINTMENT, VALID_30,         // 210..212 OFFICETREE 28
    APPOINTMENTS[8], TEMPLATE_APPOINTMENT, VALID_30,         // 213..215 OFFICETREE 29
    APPOINTMENTS[9], TEMPLATE_APPOINTMENT, VALID_30,         // 216..218 OFFICETREE 30
    APPOINTMENTS[10], TEMPLATE_APPOINTMENT, VALID_30,        // 219..221 OFFICETREE 31
    REMINDERS[0], TEMPLATE_REMINDER, VALID_TIME,             // 222..224 OFFICETREE 32
    REMINDERS[1], TEMPLATE_REMINDER, VALID_TIME,             // 225..227 OFFICETREE 33
    REMINDERS[2], TEMPLATE_REMINDER, VALID_TIME,             // 228..230 OFFICETREE 34
    ALARM_TEXT, EMPTY, EMPTY,                                // 231..233 OFFICETREE 35
    ALARMS[0], TEMPLATE_TIME, VALID_TIME,                    // 234..236 OFFICETREE 36
    ALARMS[1], TEMPLATE_TIME, VALID_TIME,                    // 237..239 OFFICETREE 37
    ALARMS[2], TEMPLATE_TIME, VALID_TIME,                    // 240..242 OFFICETREE 38
    ALARMS[3], TEMPLATE_TIME, VALID_TIME,                    // 243..245 OFFICETREE 39
    ALARMS[4], TEMPLATE_TIME, VALID_TIME,                    // 246..248 OFFICETREE 40
    ALARMS[5], TEMPLATE_TIME, VALID_TIME,                    // 249..251 OFFICETREE 41
    ALARMS[6], TEMPLATE_TIME, VALID_TIME,                    // 252..254 OFFICETREE 42
    ALARMS[7], TEMPLATE_TIME, VALID_TIME,                    // 255..257 OFFICETREE 43
    ALARMS[8], TEMPLATE_TIME, VALID_TIME,                    // 258..260 OFFICETREE 44
    ALARMS[9], TEMPLATE_TIME, VALID_TIME,                    // 261..263 OFFICETREE 45
    ALARMS[10], TEMPLATE_TIME, VALID_TIME,                   // 264..266 OFFICETREE 46
    LABELS[63],                                              // 267      OFFICETREE 47
    LABELS[64],                                              // 268      OFFICETREE 48
    LABELS[65],                                              // 269      OFFICETREE 49
    MONTH_TEXT, EMPTY, EMPTY,                                // 270..272 CALTREE 1
    YEAR_TEXT, TEMPLATE_YEAR, VALID_TIME,                    // 273..275 CALTREE 2
    WEEK_LABEL_TEXT, EMPTY, EMPTY,                           // 276..278 CALTREE 3
    WEEKS[0], EMPTY, EMPTY,                                  // 279..281 CALTREE 4
    WEEKS[1], EMPTY, EMPTY,                                  // 282..284 CALTREE 5
    WEEKS[2], EMPTY, EMPTY,                                  // 285..287 CALTREE 6
    WEEKS[3], EMPTY, EMPTY,                                  // 288..290 CALTREE 7
    WEEKS[4], EMPTY, EMPTY,                                  // 291..293 CALTREE 8
    WEEKS[5], EMPTY, EMPTY,                                  // 294..296 CALTREE 9
    MON_TEXT, EMPTY, EMPTY,                                  // 297..299 CALTREE 10
    DAYS[0], EMPTY, EMPTY,                                   // 300..302 CALTREE 12
    DAYS[1], EMPTY, EMPTY,                                   // 303..305 CALTREE 13
    DAYS[2], EMPTY, EMPTY,                                   // 306..308 CALTREE 14
    DAYS[3], EMPTY, EMPTY,                                   // 309..311 CALTREE 15
    DAYS[4], EMPTY, EMPTY,                                   // 312..314 CALTREE 16
    DAYS[5], EMPTY, EMPTY,                                   // 315..317 CALTREE 17
    DAYS[6], EMPTY, EMPTY,                                   // 318..320 CALTREE 18
    DAYS[7], EMPTY, EMPTY,                                   // 321..323 CALTREE 19
    DAYS[8], EMPTY, EMPTY,                                   // 324..326 CALTREE 20
    DAYS[9], EMPTY, EMPTY,                                   // 327..329 CALTREE 21
    DAYS[10], EMPTY, EMPTY,                                  // 330..332 CALTREE 22
    DAYS[11], EMPTY, EMPTY,                                  // 333..335 CALTREE 23
    DAYS[12], EMPTY, EMPTY,                                  // 336..338 CALTREE 24
    DAYS[13], EMPTY, EMPTY,                                  // 339..341 CALTREE 25
    DAYS[14], EMPTY, EMPTY,                                  // 342..344 CALTREE 26
    DAYS[15], EMPTY, EMPTY,                                  // 345..347 CALTREE 27
    DAYS[16], EMPTY, EMPTY,                                  // 348..350 CALTREE 28
    DAYS[17], EMPTY, EMPTY,                                  // 351..353 CALTREE 29
    DAYS[18], EMPTY, EMPTY,                                  // 354..356 CALTREE 30
    DAYS[19], EMPTY, EMPTY,                                  // 357..359 CALTREE 31
    DAYS[20], EMPTY, EMPTY,                                  // 360..362 CALTREE 32
    DAYS[21], EMPTY, EMPTY,                                  // 363..365 CALTREE 33
    DAYS[22], EMPTY, EMPTY,                                  // 366..368 CALTREE 34
    DAYS[23], EMPTY, EMPTY,                                  // 369..371 CALTREE 35
    DAYS[24], EMPTY, EMPTY,                                  // 372..374 CALTREE 36
    DAYS[25], EMPTY, EMPTY,                                  // 375..377 CALTREE 37
    DAYS[26], EMPTY, EMPTY,                                  // 378..380 CALTREE 38
    DAYS[27], EMPTY, EMPTY,                                  // 381..383 CALTREE 39
    DAYS[28], EMPTY, EMPTY,                                  // 384..386 CALTREE 40
    DAYS[29], EMPTY, EMPTY,                                  // 387..389 CALTREE 41
    DAYS[30], EMPTY, EMPTY,                                  // 390..392 CALTREE 42
    DAYS[31], EMPTY, EMPTY,                                  // 393..395 CALTREE 43
    DAYS[32], EMPTY, EMPTY,                                  // 396..398 CALTREE 44
    DAYS[33], EMPTY, EMPTY,                                  // 399..401 CALTREE 45
    DAYS[34], EMPTY, EMPTY,                                  // 402..404 CALTREE 46
    DAYS[35], EMPTY, EMPTY,                                  // 405..407 CALTREE 47
    DAYS[36], EMPTY, EMPTY,                                  // 408..410 CALTREE 48
    DAYS[37], EMPTY, EMPTY,                                  // 411..413 CALTREE 49
    DAYS[38], EMPTY, EMPTY,                                  // 414..416 CALTREE 50
    DAYS[39], EMPTY, EMPTY,                                  // 417..419 CALTREE 51
    DAYS[40], EMPTY, EMPTY,                                  // 420..422 CALTREE 52
    DAYS[41], EMPTY, EMPTY,                                  // 423..425 CALTREE 53
    LABELS[66],                                              // 426      CALTREE 54
    TUE_TEXT, EMPTY, EMPTY,                                  // 427..429 CALTREE 55
    WED_TEXT, EMPTY, EMPTY,                                  // 430..432 CALTREE 56
    THU_TEXT, EMPTY, EMPTY,                                  // 433..435 CALTREE 57
    FRI_TEXT, EMPTY, EMPTY,                                  // 436..438 CALTREE 58
    LABELS[67],                                              // 439      CALTREE 59
    SAT_TEXT, EMPTY, EMPTY,                                  // 440..442 CALTREE 60
    SUN_TEXT, EMPTY, EMPTY,                                  // 443..445 CALTREE 61
    HOURS_TEXT, EMPTY, EMPTY,                                // 446..448 CALTREE 64
    COLON_TEXT, EMPTY, EMPTY,                                // 449..451 CALTREE 65
    MINUTES_TEXT, EMPTY, EMPTY,                              // 452..454 CALTREE 66
    DAY_TEXT, EMPTY, EMPTY,                                  // 455..457 CALTREE 69
    DOT_TEXT, EMPTY, EMPTY,                                  // 458..460 CALTREE 70
    MONTH_NUMBER_TEXT, EMPTY, EMPTY,                         // 461..463 CALTREE 71
    DOT_TEXT, EMPTY, EMPTY,                                  // 464..466 CALTREE 72
    YEAR_NUMBER_TEXT, EMPTY, EMPTY,                          // 467..469 CALTREE 73
};

// ---- TEDINFOs in object order. te_junk1 and te_junk2 are 0.

TEDINFO RSC_TEDINFO[RSC_TEDINFO_COUNT];

const TED_STORED RSC_TED_STORED[RSC_TEDINFO_COUNT] = {
    // text tmplt valid font just colour thickness txtlen tmplen
    { 53,  54,  55, 3, 2, 0x107C, -1, 31, 31}, //   0 CARDTREE 7: the middle card's title
    { 56,  57,  58, 3, 2, 0x1180, -1, 31, 31}, //   1 CARDTREE 9: line 1
    { 59,  60,  61, 3, 2, 0x1180, -1, 31, 31}, //   2 CARDTREE 10: line 2
    { 62,  63,  64, 3, 2, 0x1180, -1, 31, 31}, //   3 CARDTREE 11: line 3
    { 65,  66,  67, 3, 2, 0x1180, -1, 31, 31}, //   4 CARDTREE 12: line 4
    { 68,  69,  70, 3, 2, 0x1180, -1, 31, 31}, //   5 CARDTREE 13: line 5
    { 71,  72,  73, 3, 2, 0x1180, -1, 31, 31}, //   6 CARDTREE 14: line 6
    { 74,  75,  76, 3, 2, 0x1180, -1, 31, 31}, //   7 CARDTREE 15: line 7
    { 79,  80,  81, 3, 0, 0x1280, -1, 10,  1}, //   8 CARDTREE 24: "Attention"
    { 82,  83,  84, 3, 2, 0x107C, -1, 31, 31}, //   9 CARDTREE 25: title of stacked card 1
    { 85,  86,  87, 3, 2, 0x107C, -1, 31, 31}, //  10 CARDTREE 26: title of stacked card 2
    { 88,  89,  90, 3, 2, 0x107C, -1, 31, 31}, //  11 CARDTREE 27: title of stacked card 3
    { 91,  92,  93, 3, 2, 0x107C, -1, 31, 31}, //  12 CARDTREE 28: title of stacked card 4
    { 94,  95,  96, 3, 2, 0x107C, -1, 31, 31}, //  13 CARDTREE 29: title of stacked card 5
    { 97,  98,  99, 3, 2, 0x107C, -1, 31, 31}, //  14 CARDTREE 30: title of lower card 1
    {100, 101, 102, 3, 2, 0x107C, -1, 31, 31}, //  15 CARDTREE 31: title of lower card 2
    {103, 104, 105, 3, 2, 0x107C, -1, 31, 31}, //  16 CARDTREE 32: title of lower card 3
    {106, 107, 108, 3, 2, 0x107C, -1, 31, 31}, //  17 CARDTREE 33: title of lower card 4
    {109, 110, 111, 3, 2, 0x107C, -1, 31, 31}, //  18 CARDTREE 34: title of the lowest card
    {112, 113, 114, 3, 2, 0x107C, -1, 31, 31}, //  19 CARDTREE 35: the front card's title
    {115, 116, 117, 3, 0, 0x1180, -1, 31, 39}, //  20 SEARCHTREE 1: the title to enter
    {120, 121, 122, 3, 2, 0x1180, -1, 39,  1}, //  21 SEARCHTREE 4: the question
    {129, 130, 131, 3, 2, 0x114E,  0,  5,  1}, //  22 OFFICETREE 1: "TIME"
    {132, 133, 134, 3, 0, 0x114E,  0, 16,  1}, //  23 OFFICETREE 2: " Work list    :"
    {135, 136, 137, 3, 0, 0x1176,  0, 60, 61}, //  24 OFFICETREE 3: work-list line 1
    {138, 139, 140, 3, 0, 0x1146,  0, 60, 61}, //  25 OFFICETREE 4: work-list line 2
    {141, 142, 143, 3, 0, 0x1176,  0, 60, 61}, //  26 OFFICETREE 5: work-list line 3
    {144, 145, 146, 3, 0, 0x1146,  0, 60, 61}, //  27 OFFICETREE 6: work-list line 4
    {147, 148, 149, 3, 0, 0x1176,  0, 60, 61}, //  28 OFFICETREE 7: work-list line 5
    {150, 151, 152, 3, 0, 0x1146,  0, 60, 61}, //  29 OFFICETREE 8: work-list line 6
    {153, 154, 155, 3, 2, 0x1176,  0,  5,  7}, //  30 OFFICETREE 9: time of row 1
    {156, 157, 158, 3, 2, 0x1146,  0,  5,  7}, //  31 OFFICETREE 10: time of row 2
    {159, 160, 161, 3, 2, 0x1176,  0,  5,  7}, //  32 OFFICETREE 11: time of row 3
    {162, 163, 164, 3, 2, 0x1146,  0,  5,  7}, //  33 OFFICETREE 12: time of row 4
    {165, 166, 167, 3, 2, 0x1176,  0,  5,  7}, //  34 OFFICETREE 13: time of row 5
    {168, 169, 170, 3, 2, 0x1146,  0,  5,  7}, //  35 OFFICETREE 14: time of row 6
    {171, 172, 173, 3, 2, 0x1176,  0,  5,  7}, //  36 OFFICETREE 15: time of row 7
    {174, 175, 176, 3, 2, 0x1146,  0,  5,  7}, //  37 OFFICETREE 16: time of row 8
    {177, 178, 179, 3, 2, 0x1176,  0,  5,  7}, //  38 OFFICETREE 17: time of row 9
    {180, 181, 182, 3, 2, 0x1146,  0,  5,  7}, //  39 OFFICETREE 18: time of row 10
    {183, 184, 185, 3, 2, 0x1176,  0,  5,  7}, //  40 OFFICETREE 19: time of row 11
    {186, 187, 188, 3, 2, 0x114E,  0, 31,  1}, //  41 OFFICETREE 20: the day's weekday and date
    {189, 190, 191, 3, 2, 0x1176,  0, 31, 32}, //  42 OFFICETREE 21: text of row 1
    {192, 193, 194, 3, 2, 0x1146,  0, 31, 32}, //  43 OFFICETREE 22: text of row 2
    {195, 196, 197, 3, 2, 0x1176,  0, 31, 32}, //  44 OFFICETREE 23: text of row 3
    {198, 199, 200, 3, 2, 0x1146,  0, 31, 32}, //  45 OFFICETREE 24: text of row 4
    {201, 202, 203, 3, 2, 0x1176,  0, 31, 32}, //  46 OFFICETREE 25: text of row 5
    {204, 205, 206, 3, 2, 0x1146,  0, 31, 32}, //  47 OFFICETREE 26: text of row 6
    {207, 208, 209, 3, 2, 0x1176,  0, 31, 32}, //  48 OFFICETREE 27: text of row 7
    {210, 211, 212, 3, 2, 0x1146,  0, 31, 32}, //  49 OFFICETREE 28: text of row 8
    {213, 214, 215, 3, 2, 0x1176,  0, 31, 32}, //  50 OFFICETREE 29: text of row 9
    {216, 217, 218, 3, 2, 0x1146,  0, 31, 32}, //  51 OFFICETREE 30: text of row 10
    {219, 220, 221, 3, 2, 0x1176,  0, 31, 32}, //  52 OFFICETREE 31: text of row 11
    {222, 223, 224, 3, 2, 0x1170,  0,  5,  6}, //  53 OFFICETREE 32: reminder time 1
    {225, 226, 227, 3, 2, 0x1170,  0,  5,  6}, //  54 OFFICETREE 33: reminder time 2
    {228, 229, 230, 3, 2, 0x1170,  0,  5,  6}, //  55 OFFICETREE 34: reminder time 3
    {231, 232, 233, 3, 2, 0x124E,  0,  6,  1}, //  56 OFFICETREE 35: "ALARM"
    {234, 235, 236, 3, 2, 0x1172,  0,  5,  7}, //  57 OFFICETREE 36: alarm time of row 1
    {237, 238, 239, 3, 2, 0x1172,  0,  5,  7}, //  58 OFFICETREE 37: alarm time of row 2
    {240, 241, 242, 3, 2, 0x1172,  0,  5,  7}, //  59 OFFICETREE 38: alarm time of row 3
    {243, 244, 245, 3, 2, 0x1172,  0,  5,  7}, //  60 OFFICETREE 39: alarm time of row 4
    {246, 247, 248, 3, 2, 0x1172,  0,  5,  7}, //  61 OFFICETREE 40: alarm time of row 5
    {249, 250, 251, 3, 2, 0x1172,  0,  5,  7}, //  62 OFFICETREE 41: alarm time of row 6
    {252, 253, 254, 3, 2, 0x1172,  0,  5,  7}, //  63 OFFICETREE 42: alarm time of row 7
    {255, 256, 257, 3, 2, 0x1172,  0,  5,  7}, //  64 OFFICETREE 43: alarm time of row 8
    {258, 259, 260, 3, 2, 0x1172,  0,  5,  7}, //  65 OFFICETREE 44: alarm time of row 9
    {261, 262, 263, 3, 2, 0x1172,  0,  5,  7}, //  66 OFFICETREE 45: alarm time of row 10
    {264, 265, 266, 3, 2, 0x1172,  0,  5,  7}, //  67 OFFICETREE 46: alarm time of row 11
    {270, 271, 272, 3, 2, 0x1176,  0, 10,  1}, //  68 CALTREE 1: month name
    {273, 274, 275, 3, 2, 0x1176,  0,  5,  5}, //  69 CALTREE 2: year
    {276, 277, 278, 5, 2, 0x1100, -1,  3,  1}, //  70 CALTREE 3: "WK"
    {279, 280, 281, 5, 2, 0x1100, -1,  3,  1}, //  71 CALTREE 4: week number of column 0
    {282, 283, 284, 5, 2, 0x1100, -1,  3,  1}, //  72 CALTREE 5: week number of column 1
    {285, 286, 287, 5, 2, 0x1100, -1,  3,  1}, //  73 CALTREE 6: week number of column 2
    {288, 289, 290, 5, 2, 0x1100, -1,  3,  1}, //  74 CALTREE 7: week number of column 3
    {291, 292, 293, 5, 2, 0x1100, -1,  3,  1}, //  75 CALTREE 8: week number of column 4
    {294, 295, 296, 5, 2, 0x1100, -1,  3,  1}, //  76 CALTREE 9: week number of column 5
    {297, 298, 299, 3, 0, 0x1100, -1,  4,  1}, //  77 CALTREE 10: "MON"
    {300, 301, 302, 3, 0, 0x1100, -1,  3,  1}, //  78 CALTREE 12: column 0, Monday
    {303, 304, 305, 3, 0, 0x1100, -1,  3,  1}, //  79 CALTREE 13: column 0, Tuesday
    {306, 307, 308, 3, 0, 0x1100, -1,  3,  1}, //  80 CALTREE 14: column 0, Wednesday
    {309, 310, 311, 3, 0, 0x1100, -1,  3,  1}, //  81 CALTREE 15: column 0, Thursday
    {312, 313, 314, 3, 0, 0x1100, -1,  3,  1}, //  82 CALTREE 16: column 0, Friday
    {315, 316, 317, 3, 0, 0x1400, -1,  3,  1}, //  83 CALTREE 17: column 0, Saturday
    {318, 319, 320, 3, 0, 0x1200, -1,  3,  1}, //  84 CALTREE 18: column 0, Sunday
    {321, 322, 323, 3, 0, 0x1100, -1,  3,  1}, //  85 CALTREE 19: column 1, Monday
    {324, 325, 326, 3, 0, 0x1100, -1,  3,  1}, //  86 CALTREE 20: column 1, Tuesday
    {327, 328, 329, 3, 0, 0x1100, -1,  3,  1}, //  87 CALTREE 21: column 1, Wednesday
    {330, 331, 332, 3, 0, 0x1100, -1,  3,  1}, //  88 CALTREE 22: column 1, Thursday
    {333, 334, 335, 3, 0, 0x1100, -1,  3,  1}, //  89 CALTREE 23: column 1, Friday
    {336, 337, 338, 3, 0, 0x1400, -1,  3,  1}, //  90 CALTREE 24: column 1, Saturday
    {339, 340, 341, 3, 0, 0x1200, -1,  3,  1}, //  91 CALTREE 25: column 1, Sunday
    {342, 343, 344, 3, 0, 0x1100, -1,  3,  1}, //  92 CALTREE 26: column 2, Monday
    {345, 346, 347, 3, 0, 0x1100, -1,  3,  1}, //  93 CALTREE 27: column 2, Tuesday
    {348, 349, 350, 3, 0, 0x1100, -1,  3,  1}, //  94 CALTREE 28: column 2, Wednesday
    {351, 352, 353, 3, 0, 0x1100, -1,  3,  1}, //  95 CALTREE 29: column 2, Thursday
    {354, 355, 356, 3, 0, 0x1100, -1,  3,  1}, //  96 CALTREE 30: column 2, Friday
    {357, 358, 359, 3, 0, 0x1400, -1,  3,  1}, //  97 CALTREE 31: column 2, Saturday
    {360, 361, 362, 3, 0, 0x1200, -1,  3,  1}, //  98 CALTREE 32: column 2, Sunday
    {363, 364, 365, 3, 0, 0x1100, -1,  3,  1}, //  99 CALTREE 33: column 3, Monday
    {366, 367, 368, 3, 0, 0x1100, -1,  3,  1}, // 100 CALTREE 34: column 3, Tuesday
    {369, 370, 371, 3, 0, 0x1100, -1,  3,  1}, // 101 CALTREE 35: column 3, Wednesday
    {372, 373, 374, 3, 0, 0x1100, -1,  3,  1}, // 102 CALTREE 36: column 3, Thursday
    {375, 376, 377, 3, 0, 0x1100, -1,  3,  1}, // 103 CALTREE 37: column 3, Friday
    {378, 379, 380, 3, 0, 0x1400, -1,  3,  1}, // 104 CALTREE 38: column 3, Saturday
    {381, 382, 383, 3, 0, 0x1200, -1,  3,  1}, // 105 CALTREE 39: column 3, Sunday
    {384, 385, 386, 3, 0, 0x1100, -1,  3,  1}, // 106 CALTREE 40: column 4, Monday
    {387, 388, 389, 3, 0, 0x1100, -1,  3,  1}, // 107 CALTREE 41: column 4, Tuesday
    {390, 391, 392, 3, 0, 0x1100, -1,  3,  1}, // 108 CALTREE 42: column 4, Wednesday
    {393, 394, 395, 3, 0, 0x1100, -1,  3,  1}, // 109 CALTREE 43: column 4, Thursday
    {396, 397, 398, 3, 0, 0x1100, -1,  3,  1}, // 110 CALTREE 44: column 4, Friday
    {399, 400, 401, 3, 0, 0x1400, -1,  3,  1}, // 111 CALTREE 45: column 4, Saturday
    {402, 403, 404, 3, 0, 0x1200, -1,  3,  1}, // 112 CALTREE 46: column 4, Sunday
    {405, 406, 407, 3, 0, 0x1100, -1,  3,  1}, // 113 CALTREE 47: column 5, Monday
    {408, 409, 410, 3, 0, 0x1100, -1,  3,  1}, // 114 CALTREE 48: column 5, Tuesday
    {411, 412, 413, 3, 0, 0x1100, -1,  3,  1}, // 115 CALTREE 49: column 5, Wednesday
    {414, 415, 416, 3, 0, 0x1100, -1,  3,  1}, // 116 CALTREE 50: column 5, Thursday
    {417, 418, 419, 3, 0, 0x1100, -1,  3,  1}, // 117 CALTREE 51: column 5, Friday
    {420, 421, 422, 3, 0, 0x1400, -1,  3,  1}, // 118 CALTREE 52: column 5, Saturday
    {423, 424, 425, 3, 0, 0x1200, -1,  3,  1}, // 119 CALTREE 53: column 5, Sunday
    {427, 428, 429, 3, 0, 0x1100, -1,  4,  1}, // 120 CALTREE 55: "TUE"
    {430, 431, 432, 3, 0, 0x1100, -1,  4,  1}, // 121 CALTREE 56: "WED"
    {433, 434, 435, 3, 0, 0x1100, -1,  4,  1}, // 122 CALTREE 57: "THU"
    {436, 437, 438, 3, 0, 0x1100, -1,  4,  1}, // 123 CALTREE 58: "FRI"
    {440, 441, 442, 3, 0, 0x1400, -1,  4,  1}, // 124 CALTREE 60: "SAT"
    {443, 444, 445, 3, 0, 0x1200, -1,  4,  1}, // 125 CALTREE 61: "SUN"
    {446, 447, 448, 3, 0, 0x1100, -1,  3,  1}, // 126 CALTREE 64: hours
    {449, 450, 451, 3, 0, 0x1100, -1,  2,  1}, // 127 CALTREE 65: ":"
    {452, 453, 454, 3, 0, 0x1100, -1,  3,  1}, // 128 CALTREE 66: minutes
    {455, 456, 457, 3, 0, 0x1100, -1,  3,  1}, // 129 CALTREE 69: day
    {458, 459, 460, 3, 0, 0x1100, -1,  2,  1}, // 130 CALTREE 70: "."
    {461, 462, 463, 3, 0, 0x1100, -1,  3,  1}, // 131 CALTREE 71: month
    {464, 465, 466, 3, 0, 0x1100, -1,  2,  1}, // 132 CALTREE 72: "." (the same buffer)
    {467, 468, 469, 3, 0, 0x1100, -1,  3,  1}, // 133 CALTREE 73: year, last two digits
};

// ---- The one BITBLK and the image table.

BITBLK RSC_BITBLK[RSC_BITBLK_COUNT];

const BITBLK_STORED RSC_BITBLK_STORED[RSC_BITBLK_COUNT] = {
    {0, 8, 16, 0, 0, BLUE}, // INFOTREE 7: EMBLEM, 8 bytes by 16 lines at 0, 0
};

static uint16_t EMBLEM[64];
uint16_t* const RSC_IMAGES[RSC_IMAGE_COUNT] = {EMBLEM};

// ---- The objects, numbered within their tree. spec is a string index (G_STRING, G_BUTTON,
// G_TITLE), a TEDINFO index (text objects), a BITBLK index (G_IMAGE) or the packed box value:
// character << 24 | thickness << 16 | colour word.

const OBJECT RSC_STORED_OBJECTS[RSC_OBJECT_COUNT] = {
    // next head tail type   flags   state   spec   x, y, w, h
    // MENUTREE
    { -1,   1,   8, G_IBOX,     NONE,                        NORMAL,   0x00000000, 0, 0, 80, 25}, //  0 root
    {  8,   2,   2, G_BOX,      NONE,                        NORMAL,   0x00001100, 0, 0, 80, cells(1, 2)}, //  1 the bar
    {  1,   3,   7, G_IBOX,     NONE,                        NORMAL,   0x00000000, 2, 0, 41, cells(1, 3)}, //  2 holds the titles
    {  4,  -1,  -1, G_TITLE,    NONE,                        NORMAL,   0,          0, 0, 6, cells(1, 3)}, //  3 " Desk "
    {  5,  -1,  -1, G_TITLE,    NONE,                        NORMAL,   1,          6, 0, 8, cells(1, 3)}, //  4 "  File  "
    {  6,  -1,  -1, G_TITLE,    NONE,                        NORMAL,   2,          14, 0, 9, cells(1, 3)}, //  5 "  Card   "
    {  7,  -1,  -1, G_TITLE,    NONE,                        NORMAL,   3,          23, 0, 9, cells(1, 3)}, //  6 "  A - N  "
    {  2,  -1,  -1, G_TITLE,    NONE,                        NORMAL,   4,          32, 0, 9, cells(1, 3)}, //  7 "  O - Z  "
    {  0,   9,  47, G_IBOX,     NONE,                        NORMAL,   0x00000000, 0, cells(1, 3), 80, 19}, //  8 holds the drop-down boxes
    { 18,  10,  17, G_BOX,      NONE,                        NORMAL,   0x00FF1100, 2, 0, 20, 8}, //  9 Desk box
    { 11,  -1,  -1, G_STRING,   NONE,                        NORMAL,   5,          0, 0, 20, 1}, // 10 opens INFOTREE
    { 12,  -1,  -1, G_STRING,   NONE,                        DISABLED, 6,          0, 1, 20, 1}, // 11 separator
    { 13,  -1,  -1, G_STRING,   NONE,                        NORMAL,   7,          0, 2, 20, 1}, // 12 Desk entry line 1
    { 14,  -1,  -1, G_STRING,   NONE,                        NORMAL,   8,          0, 3, 20, 1}, // 13 Desk entry line 2
    { 15,  -1,  -1, G_STRING,   NONE,                        NORMAL,   9,          0, 4, 20, 1}, // 14 Desk entry line 3
    { 16,  -1,  -1, G_STRING,   NONE,                        NORMAL,   10,         0, 5, 20, 1}, // 15 Desk entry line 4
    { 17,  -1,  -1, G_STRING,   NONE,                        NORMAL,   11,         0, 6, 20, 1}, // 16 Desk entry line 5
    {  9,  -1,  -1, G_STRING,   NONE,                        NORMAL,   12,         0, 7, 20, 1}, // 17 Desk entry line 6
    { 26,  19,  25, G_BOX,      NONE,                        NORMAL,   0x00FF1100, 8, 0, 11, 7}, // 18 File box
    { 20,  -1,  -1, G_STRING,   NONE,                        NORMAL,   13,         0, 6, 11, 1}, // 19 row 6 "  Exit     "
    { 21,  -1,  -1, G_STRING,   NONE,                        NORMAL,   14,         0, 0, 11, 1}, // 20 row 0 "  Open File"
    { 22,  -1,  -1, G_STRING,   NONE,                        DISABLED, 15,         0, 1, 11, 1}, // 21 row 1 "-----------"
    { 23,  -1,  -1, G_STRING,   NONE,                        DISABLED, 16,         0, 3, 11, 1}, // 22 row 3 "-----------"
    { 24,  -1,  -1, G_STRING,   NONE,                        NORMAL,   17,         0, 2, 11, 1}, // 23 row 2 "  Delete   "
    { 25,  -1,  -1, G_STRING,   NONE,                        DISABLED, 18,         0, 5, 11, 1}, // 24 row 5 "-----------"
    { 18,  -1,  -1, G_STRING,   NONE,                        NORMAL,   19,         0, 4, 11, 1}, // 25 row 4 "  Standard "
    { 32,  27,  31, G_BOX,      NONE,                        NORMAL,   0x00FF1100, 16, 0, 11, 5}, // 26 Card box
    { 28,  -1,  -1, G_STRING,   NONE,                        NORMAL,   20,         0, 0, 11, 1}, // 27 row 0 "  New card "
    { 29,  -1,  -1, G_STRING,   NONE,                        NORMAL,   21,         0, 4, 11, 1}, // 28 row 4 "  Delete   "
    { 30,  -1,  -1, G_STRING,   NONE,                        DISABLED, 22,         0, 3, 11, 1}, // 29 row 3 "-----------"
    { 31,  -1,  -1, G_STRING,   NONE,                        NORMAL,   23,         0, 2, 11, 1}, // 30 row 2 "  Search   "
    { 26,  -1,  -1, G_STRING,   NONE,                        DISABLED, 24,         0, 1, 11, 1}, // 31 row 1 "-----------"
    { 47,  33,  46, G_BOX,      NONE,                        NORMAL,   0x00FF1100, 25, 0, 9, 14}, // 32 A - N box
    { 34,  -1,  -1, G_STRING,   NONE,                        NORMAL,   25,         0, 0, 9, 1}, // 33 row 0 "  A      "
    { 35,  -1,  -1, G_STRING,   NONE,                        NORMAL,   26,         0, 1, 9, 1}, // 34 row 1 "  B      "
    { 36,  -1,  -1, G_STRING,   NONE,                        NORMAL,   27,         0, 2, 9, 1}, // 35 row 2 "  C      "
    { 37,  -1,  -1, G_STRING,   NONE,                        NORMAL,   28,         0, 3, 9, 1}, // 36 row 3 "  D      "
    { 38,  -1,  -1, G_STRING,   NONE,                        NORMAL,   29,         0, 4, 9, 1}, // 37 row 4 "  E      "
    { 39,  -1,  -1, G_STRING,   NONE,                        NORMAL,   30,         0, 6, 9, 1}, // 38 row 6 "  G      "
    { 40,  -1,  -1, G_STRING,   NONE,                        NORMAL,   31,         0, 7, 9, 1}, // 39 row 7 "  H      "
    { 41,  -1,  -1, G_STRING,   NONE,                        NORMAL,   32,         0, 8, 9, 1}, // 40 row 8 "  I      "
    { 42,  -1,  -1, G_STRING,   NONE,                        NORMAL,   33,         0, 10, 9, 1}, // 41 row 10 "  K      "
    { 43,  -1,  -1, G_STRING,   NONE,                        NORMAL,   34,         0, 11, 9, 1}, // 42 row 11 "  L      "
    { 44,  -1,  -1, G_STRING,   NONE,                        NORMAL,   35,         0, 12, 9, 1}, // 43 row 12 "  M      "
    { 45,  -1,  -1, G_STRING,   NONE,                        NORMAL,   36,         0, 13, 9, 1}, // 44 row 13 "  N      "
    { 46,  -1,  -1, G_STRING,   NONE,                        NORMAL,   37,         0, 9, 9, 1}, // 45 row 9 "  J      "
    { 32,  -1,  -1, G_STRING,   NONE,                        NORMAL,   38,         0, 5, 9, 1}, // 46 row 5 "  F      "
    {  8,  48,  61, G_BOX,      NONE,                        NORMAL,   0x00FF1100, 34, 0, 9, 14}, // 47 O - Z box
    { 49,  -1,  -1, G_STRING,   NONE,                        NORMAL,   39,         0, 1, 9, 1}, // 48 row 1 "  P      "
    { 50,  -1,  -1, G_STRING,   NONE,                        NORMAL,   40,         0, 2, 9, 1}, // 49 row 2 "  Q      "
    { 51,  -1,  -1, G_STRING,   NONE,                        NORMAL,   41,         0, 3, 9, 1}, // 50 row 3 "  R      "
    { 52,  -1,  -1, G_STRING,   NONE,                        NORMAL,   42,         0, 4, 9, 1}, // 51 row 4 "  S      "
    { 53,  -1,  -1, G_STRING,   NONE,                        NORMAL,   43,         0, 5, 9, 1}, // 52 row 5 "  Sch    "
    { 54,  -1,  -1, G_STRING,   NONE,                        NORMAL,   44,         0, 6, 9, 1}, // 53 row 6 "  St     "
    { 55,  -1,  -1, G_STRING,   NONE,                        NORMAL,   45,         0, 7, 9, 1}, // 54 row 7 "  T      "
    { 56,  -1,  -1, G_STRING,   NONE,                        NORMAL,   46,         0, 8, 9, 1}, // 55 row 8 "  U      "
    { 57,  -1,  -1, G_STRING,   NONE,                        NORMAL,   47,         0, 9, 9, 1}, // 56 row 9 "  V      "
    { 58,  -1,  -1, G_STRING,   NONE,                        NORMAL,   48,         0, 10, 9, 1}, // 57 row 10 "  W      "
    { 59,  -1,  -1, G_STRING,   NONE,                        NORMAL,   49,         0, 11, 9, 1}, // 58 row 11 "  X      "
    { 60,  -1,  -1, G_STRING,   NONE,                        NORMAL,   50,         0, 12, 9, 1}, // 59 row 12 "  Y      "
    { 61,  -1,  -1, G_STRING,   NONE,                        NORMAL,   51,         0, 13, 9, 1}, // 60 row 13 "  Z      "
    { 47,  -1,  -1, G_STRING,   LASTOB,                      NORMAL,   52,         0, 0, 9, 1}, // 61 row 0 "  O      "
    // CARDTREE
    { -1,   1,  35, G_BOX,      NONE,                        NORMAL,   0x00FF114E, 0, 0, 76, 21}, //  0 root
    {  2,  -1,  -1, G_BOX,      NONE,                        NORMAL,   0x00FF1100, 21, 1, 32, 7}, //  1 stacked card 1 from the top
    {  3,  -1,  -1, G_BOX,      NONE,                        NORMAL,   0x00FF1100, 19, 3, 32, 7}, //  2 stacked card 2 from the top
    {  4,  -1,  -1, G_BOX,      NONE,                        NORMAL,   0x00FF1100, 17, 5, 32, 7}, //  3 stacked card 3 from the top
    {  5,  -1,  -1, G_BOX,      NONE,                        NORMAL,   0x00FF1100, 15, 7, 32, 7}, //  4 stacked card 4 from the top
    {  6,  -1,  -1, G_BOX,      NONE,                        NORMAL,   0x00FF1100, 13, 9, 32, 7}, //  5 stacked card 5 from the top
    {  8,   7,   7, G_BOX,      NONE,                        NORMAL,   0x00FF1100, 11, 10, 32, 2}, //  6 the middle stacked card
    {  6,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   0,          0, 0, 32, 1}, //  7 the middle card's title
    { 16,   9,  15, G_BOX,      NONE,                        NORMAL,   0x00FF1100, 42, 11, 32, 7}, //  8 the front card
    { 10,  -1,  -1, G_FTEXT,    EDITABLE,                    NORMAL,   1,          0, 0, 32, 1}, //  9 line 1
    { 11,  -1,  -1, G_FTEXT,    EDITABLE,                    NORMAL,   2,          0, 1, 32, 1}, // 10 line 2
    { 12,  -1,  -1, G_FTEXT,    EDITABLE,                    NORMAL,   3,          0, 2, 32, 1}, // 11 line 3
    { 13,  -1,  -1, G_FTEXT,    EDITABLE,                    NORMAL,   4,          0, 3, 32, 1}, // 12 line 4
    { 14,  -1,  -1, G_FTEXT,    EDITABLE,                    NORMAL,   5,          0, 4, 32, 1}, // 13 line 5
    { 15,  -1,  -1, G_FTEXT,    EDITABLE,                    NORMAL,   6,          0, 5, 32, 1}, // 14 line 6
    {  8,  -1,  -1, G_FTEXT,    EDITABLE,                    NORMAL,   7,          0, 6, 32, 1}, // 15 line 7
    { 17,  -1,  -1, G_BOX,      NONE,                        NORMAL,   0x00FF1100, 41, 12, 2, 6}, // 16 strip at the left of the front card
    { 18,  -1,  -1, G_BOX,      NONE,                        NORMAL,   0x00FF1100, 9, 13, 32, 7}, // 17 lower stacked card 1
    { 19,  -1,  -1, G_BOX,      NONE,                        NORMAL,   0x00FF1100, 7, 15, 32, 6}, // 18 lower stacked card 2
    { 20,  -1,  -1, G_BOX,      NONE,                        NORMAL,   0x00FF1100, 5, 17, 32, 4}, // 19 lower stacked card 3
    { 21,  -1,  -1, G_BOX,      NONE,                        NORMAL,   0x00FF1100, 3, 19, 32, 2}, // 20 lower stacked card 4
    { 25,  22,  24, G_BOX,      HIDETREE,                    NORMAL,   0x00FF1100, 56, 1, 16, 3}, // 21 the not-found box
    { 23,  -1,  -1, G_STRING,   NONE,                        NORMAL,   77,         3, 1, 11, 1}, // 22 "Not found  "
    { 24,  -1,  -1, G_STRING,   NONE,                        NORMAL,   78,         1, 2, 14, 1}, // 23 "nearest match "
    { 21,  -1,  -1, G_TEXT,     NONE,                        NORMAL,   8,          4, 0, 9, 1}, // 24 "Attention"
    { 26,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   9,          21, 0, 32, 1}, // 25 title of stacked card 1
    { 27,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   10,         19, 2, 32, 1}, // 26 title of stacked card 2
    { 28,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   11,         17, 4, 32, 1}, // 27 title of stacked card 3
    { 29,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   12,         15, 6, 32, 1}, // 28 title of stacked card 4
    { 30,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   13,         13, 8, 32, 1}, // 29 title of stacked card 5
    { 31,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   14,         9, 12, 32, 1}, // 30 title of lower card 1
    { 32,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   15,         7, 14, 32, 1}, // 31 title of lower card 2
    { 33,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   16,         5, 16, 32, 1}, // 32 title of lower card 3
    { 34,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   17,         3, 18, 32, 1}, // 33 title of lower card 4
    { 35,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   18,         1, 20, 32, 1}, // 34 title of the lowest card
    {  0,  -1,  -1, G_FBOXTEXT, EDITABLE | LASTOB,           NORMAL,   19,         42, 10, 32, 1}, // 35 the front card's title
    // SEARCHTREE
    { -1,   1,   4, G_BOX,      NONE,                        OUTLINED, 0x00021100, 0, 0, 43, 7}, //  0 root
    {  2,  -1,  -1, G_FTEXT,    EDITABLE,                    NORMAL,   20,         2, 3, 38, 1}, //  1 the title to enter
    {  3,  -1,  -1, G_BUTTON,   SELECTABLE | DEFAULT | EXIT, NORMAL,   118,        9, 5, 8, 1}, //  2 " OK "
    {  4,  -1,  -1, G_BUTTON,   SELECTABLE | EXIT,           NORMAL,   119,        25, 5, 8, 1}, //  3 "Cancel "
    {  0,  -1,  -1, G_TEXT,     LASTOB,                      NORMAL,   21,         2, 1, 38, 1}, //  4 the question
    // INFOTREE
    { -1,   1,   7, G_BOX,      NONE,                        OUTLINED, 0x00021100, 0, 0, 35, 9}, //  0 root
    {  2,  -1,  -1, G_STRING,   NONE,                        NORMAL,   123,        5, 1, 26, 1}, //  1 row 1
    {  3,  -1,  -1, G_STRING,   NONE,                        NORMAL,   124,        7, 3, 21, 1}, //  2 row 3
    {  4,  -1,  -1, G_STRING,   NONE,                        NORMAL,   125,        4, 4, 28, 1}, //  3 row 4
    {  5,  -1,  -1, G_STRING,   NONE,                        NORMAL,   126,        14, 5, 7, 1}, //  4 row 5
    {  6,  -1,  -1, G_BUTTON,   SELECTABLE | DEFAULT | EXIT, NORMAL,   127,        25, 7, 8, 1}, //  5 "OK"
    {  7,  -1,  -1, G_STRING,   NONE,                        NORMAL,   128,        5, 2, 26, 1}, //  6 row 2
    {  0,  -1,  -1, G_IMAGE,    TOUCHEXIT | LASTOB,          NORMAL,   0,          6, 7, 8, cells(1, 2)}, //  7 the emblem
    // OFFICETREE
    { -1,   1,  49, G_BOX,      NONE,                        OUTLINED, 0x0003114E, 0, 0, 63, 22}, //  0 root
    {  2,  -1,  -1, G_BOXTEXT,  NONE,                        NORMAL,   22,         1, 1, 8, 1}, //  1 "TIME"
    {  3,  -1,  -1, G_BOXTEXT,  NONE,                        NORMAL,   23,         1, 14, 15, 1}, //  2 " Work list    :"
    {  4,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   24,         1, 15, 61, 1}, //  3 work-list line 1
    {  5,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   25,         1, 16, 61, 1}, //  4 work-list line 2
    {  6,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   26,         1, 17, 61, 1}, //  5 work-list line 3
    {  7,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   27,         1, 18, 61, 1}, //  6 work-list line 4
    {  8,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   28,         1, 19, 61, 1}, //  7 work-list line 5
    {  9,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   29,         1, 20, 61, 1}, //  8 work-list line 6
    { 10,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   30,         2, 2, 7, 1}, //  9 time of row 1
    { 11,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   31,         2, 3, 7, 1}, // 10 time of row 2
    { 12,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   32,         2, 4, 7, 1}, // 11 time of row 3
    { 13,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   33,         2, 5, 7, 1}, // 12 time of row 4
    { 14,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   34,         2, 6, 7, 1}, // 13 time of row 5
    { 15,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   35,         2, 7, 7, 1}, // 14 time of row 6
    { 16,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   36,         2, 8, 7, 1}, // 15 time of row 7
    { 17,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   37,         2, 9, 7, 1}, // 16 time of row 8
    { 18,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   38,         2, 10, 7, 1}, // 17 time of row 9
    { 19,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   39,         2, 11, 7, 1}, // 18 time of row 10
    { 20,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   40,         2, 12, 7, 1}, // 19 time of row 11
    { 21,  -1,  -1, G_BOXTEXT,  NONE,                        NORMAL,   41,         9, 1, 33, 1}, // 20 the day's weekday and date
    { 22,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   42,         9, 2, 33, 1}, // 21 text of row 1
    { 23,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   43,         9, 3, 33, 1}, // 22 text of row 2
    { 24,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   44,         9, 4, 33, 1}, // 23 text of row 3
    { 25,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   45,         9, 5, 33, 1}, // 24 text of row 4
    { 26,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   46,         9, 6, 33, 1}, // 25 text of row 5
    { 27,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   47,         9, 7, 33, 1}, // 26 text of row 6
    { 28,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   48,         9, 8, 33, 1}, // 27 text of row 7
    { 29,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   49,         9, 9, 33, 1}, // 28 text of row 8
    { 30,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   50,         9, 10, 33, 1}, // 29 text of row 9
    { 31,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   51,         9, 11, 33, 1}, // 30 text of row 10
    { 32,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   52,         9, 12, 33, 1}, // 31 text of row 11
    { 33,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   53,         19, 14, 7, 1}, // 32 reminder time 1
    { 34,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   54,         27, 14, 7, 1}, // 33 reminder time 2
    { 35,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   55,         35, 14, 7, 1}, // 34 reminder time 3
    { 36,  -1,  -1, G_BOXTEXT,  NONE,                        NORMAL,   56,         42, 1, 7, 1}, // 35 "ALARM"
    { 37,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   57,         42, 2, 7, 1}, // 36 alarm time of row 1
    { 38,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   58,         42, 3, 7, 1}, // 37 alarm time of row 2
    { 39,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   59,         42, 4, 7, 1}, // 38 alarm time of row 3
    { 40,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   60,         42, 5, 7, 1}, // 39 alarm time of row 4
    { 41,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   61,         42, 6, 7, 1}, // 40 alarm time of row 5
    { 42,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   62,         42, 7, 7, 1}, // 41 alarm time of row 6
    { 43,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   63,         42, 8, 7, 1}, // 42 alarm time of row 7
    { 44,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   64,         42, 9, 7, 1}, // 43 alarm time of row 8
    { 45,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   65,         42, 10, 7, 1}, // 44 alarm time of row 9
    { 46,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   66,         42, 11, 7, 1}, // 45 alarm time of row 10
    { 47,  -1,  -1, G_FBOXTEXT, EDITABLE,                    NORMAL,   67,         42, 12, 7, 1}, // 46 alarm time of row 11
    { 48,  -1,  -1, G_BUTTON,   SELECTABLE | DEFAULT | EXIT, NORMAL,   267,        51, 6, 10, 2}, // 47 "EXIT"
    { 49,  -1,  -1, G_BUTTON,   SELECTABLE | EXIT,           NORMAL,   268,        51, 10, 3, 2}, // 48 up arrow: the previous day
    {  0,  -1,  -1, G_BUTTON,   SELECTABLE | EXIT | LASTOB,  NORMAL,   269,        58, 10, 3, 2}, // 49 down arrow: the next day
    // CALTREE
    { -1,   1,  68, G_BOX,      NONE,                        NORMAL,   0x00001176, 0, 0, 25, 11}, //  0 root
    {  2,  -1,  -1, G_BOXTEXT,  NONE,                        NORMAL,   68,         1, 0, 12, 1}, //  1 month name
    {  3,  -1,  -1, G_FBOXTEXT, NONE,                        NORMAL,   69,         14, 0, 7, 1}, //  2 year
    {  4,  -1,  -1, G_TEXT,     NONE,                        NORMAL,   70,         1, 1, 2, 1}, //  3 "WK"
    {  5,  -1,  -1, G_TEXT,     NONE,                        NORMAL,   71,         4, 1, 2, 1}, //  4 week number of column 0
    {  6,  -1,  -1, G_TEXT,     NONE,                        NORMAL,   72,         7, 1, 2, 1}, //  5 week number of column 1
    {  7,  -1,  -1, G_TEXT,     NONE,                        NORMAL,   73,         10, 1, 2, 1}, //  6 week number of column 2
    {  8,  -1,  -1, G_TEXT,     NONE,                        NORMAL,   74,         13, 1, 2, 1}, //  7 week number of column 3
    {  9,  -1,  -1, G_TEXT,     NONE,                        NORMAL,   75,         16, 1, 2, 1}, //  8 week number of column 4
    { 10,  -1,  -1, G_TEXT,     NONE,                        NORMAL,   76,         19, 1, 2, 1}, //  9 week number of column 5
    { 11,  -1,  -1, G_TEXT,     NONE,                        NORMAL,   77,         0, 2, 3, 1}, // 10 "MON"
    { 54,  12,  53, G_IBOX,     NONE,                        NORMAL,   0x00001100, 3, 2, 19, 7}, // 11 the day grid
    { 13,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   78,         1, 0, 2, 1}, // 12 column 0, Monday
    { 14,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   79,         1, 1, 2, 1}, // 13 column 0, Tuesday
    { 15,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   80,         1, 2, 2, 1}, // 14 column 0, Wednesday
    { 16,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   81,         1, 3, 2, 1}, // 15 column 0, Thursday
    { 17,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   82,         1, 4, 2, 1}, // 16 column 0, Friday
    { 18,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   83,         1, 5, 2, 1}, // 17 column 0, Saturday
    { 19,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   84,         1, 6, 2, 1}, // 18 column 0, Sunday
    { 20,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   85,         4, 0, 2, 1}, // 19 column 1, Monday
    { 21,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   86,         4, 1, 2, 1}, // 20 column 1, Tuesday
    { 22,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   87,         4, 2, 2, 1}, // 21 column 1, Wednesday
    { 23,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   88,         4, 3, 2, 1}, // 22 column 1, Thursday
    { 24,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   89,         4, 4, 2, 1}, // 23 column 1, Friday
    { 25,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   90,         4, 5, 2, 1}, // 24 column 1, Saturday
    { 26,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   91,         4, 6, 2, 1}, // 25 column 1, Sunday
    { 27,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   92,         7, 0, 2, 1}, // 26 column 2, Monday
    { 28,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   93,         7, 1, 2, 1}, // 27 column 2, Tuesday
    { 29,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   94,         7, 2, 2, 1}, // 28 column 2, Wednesday
    { 30,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   95,         7, 3, 2, 1}, // 29 column 2, Thursday
    { 31,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   96,         7, 4, 2, 1}, // 30 column 2, Friday
    { 32,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   97,         7, 5, 2, 1}, // 31 column 2, Saturday
    { 33,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   98,         7, 6, 2, 1}, // 32 column 2, Sunday
    { 34,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   99,         10, 0, 2, 1}, // 33 column 3, Monday
    { 35,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   100,        10, 1, 2, 1}, // 34 column 3, Tuesday
    { 36,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   101,        10, 2, 2, 1}, // 35 column 3, Wednesday
    { 37,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   102,        10, 3, 2, 1}, // 36 column 3, Thursday
    { 38,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   103,        10, 4, 2, 1}, // 37 column 3, Friday
    { 39,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   104,        10, 5, 2, 1}, // 38 column 3, Saturday
    { 40,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   105,        10, 6, 2, 1}, // 39 column 3, Sunday
    { 41,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   106,        13, 0, 2, 1}, // 40 column 4, Monday
    { 42,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   107,        13, 1, 2, 1}, // 41 column 4, Tuesday
    { 43,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   108,        13, 2, 2, 1}, // 42 column 4, Wednesday
    { 44,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   109,        13, 3, 2, 1}, // 43 column 4, Thursday
    { 45,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   110,        13, 4, 2, 1}, // 44 column 4, Friday
    { 46,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   111,        13, 5, 2, 1}, // 45 column 4, Saturday
    { 47,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   112,        13, 6, 2, 1}, // 46 column 4, Sunday
    { 48,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   113,        16, 0, 2, 1}, // 47 column 5, Monday
    { 49,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   114,        16, 1, 2, 1}, // 48 column 5, Tuesday
    { 50,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   115,        16, 2, 2, 1}, // 49 column 5, Wednesday
    { 51,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   116,        16, 3, 2, 1}, // 50 column 5, Thursday
    { 52,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   117,        16, 4, 2, 1}, // 51 column 5, Friday
    { 53,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   118,        16, 5, 2, 1}, // 52 column 5, Saturday
    { 11,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   119,        16, 6, 2, 1}, // 53 column 5, Sunday
    { 55,  -1,  -1, G_BUTTON,   SELECTABLE,                  NORMAL,   426,        22, 2, 3, 3}, // 54 up arrow: back
    { 56,  -1,  -1, G_TEXT,     NONE,                        NORMAL,   120,        0, 3, 3, 1}, // 55 "TUE"
    { 57,  -1,  -1, G_TEXT,     NONE,                        NORMAL,   121,        0, 4, 3, 1}, // 56 "WED"
    { 58,  -1,  -1, G_TEXT,     NONE,                        NORMAL,   122,        0, 5, 3, 1}, // 57 "THU"
    { 59,  -1,  -1, G_TEXT,     NONE,                        NORMAL,   123,        0, 6, 3, 1}, // 58 "FRI"
    { 60,  -1,  -1, G_BUTTON,   SELECTABLE,                  NORMAL,   439,        22, 6, 3, 3}, // 59 down arrow: forward
    { 61,  -1,  -1, G_TEXT,     NONE,                        NORMAL,   124,        0, 7, 3, 1}, // 60 "SAT"
    { 62,  -1,  -1, G_TEXT,     NONE,                        NORMAL,   125,        0, 8, 3, 1}, // 61 "SUN"
    { 63,  -1,  -1, G_BOXCHAR,  SELECTABLE,                  NORMAL,   0x09FF1100, 0, 10, 3, 1}, // 62 switch before the clock
    { 67,  64,  66, G_BOX,      NONE,                        NORMAL,   0x00FF1173, 3, 10, 9, 1}, // 63 clock box
    { 65,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   126,        2, 0, 2, 1}, // 64 hours
    { 66,  -1,  -1, G_TEXT,     NONE,                        NORMAL,   127,        4, 0, 1, 1}, // 65 ":"
    { 63,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   128,        5, 0, 2, 1}, // 66 minutes
    { 68,  -1,  -1, G_BOXCHAR,  SELECTABLE,                  NORMAL,   0x0EFF1100, 12, 10, 3, 1}, // 67 switch before the date
    {  0,  69,  73, G_BOX,      NONE,                        NORMAL,   0x00FF1175, 15, 10, 10, 1}, // 68 date box
    { 70,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   129,        1, 0, 2, 1}, // 69 day
    { 71,  -1,  -1, G_TEXT,     NONE,                        NORMAL,   130,        3, 0, 1, 1}, // 70 "."
    { 72,  -1,  -1, G_TEXT,     SELECTABLE,                  NORMAL,   131,        4, 0, 2, 1}, // 71 month
    { 73,  -1,  -1, G_TEXT,     NONE,                        NORMAL,   132,        6, 0, 1, 1}, // 72 "." (the same buffer)
    { 68,  -1,  -1, G_TEXT,     SELECTABLE | LASTOB,         NORMAL,   133,        7, 0, 2, 1}, // 73 year, last two digits
};

// clang-format on

// The labels are one for each G_STRING, G_BUTTON and G_TITLE; with three strings for each
// TEDINFO they fill the string table.
static_assert((sizeof LABELS / sizeof LABELS[0]) + 3 * RSC_TEDINFO_COUNT == RSC_STRING_COUNT);

OBJECT RSC_OBJECTS[RSC_OBJECT_COUNT];

// Every buffer the accessory writes a text into that starts empty; of the strings with a text
// of their own only the appointment times are written.
struct TEXT_BUFFER {
    char* text;
    uint16_t size;
};
static const TEXT_BUFFER WRITTEN_BUFFERS[] = {
    {CARD_TITLES[0], sizeof CARD_TITLES},
    {CARD_LINES[0], sizeof CARD_LINES},
    {SEARCH_TEXT, sizeof SEARCH_TEXT},
    {QUESTION_TEXT, sizeof QUESTION_TEXT},
    {WORK_LINES[0], sizeof WORK_LINES},
    {HEADING_TEXT, sizeof HEADING_TEXT},
    {APPOINTMENTS[0], sizeof APPOINTMENTS},
    {REMINDERS[0], sizeof REMINDERS},
    {ALARMS[0], sizeof ALARMS},
    {MONTH_TEXT, sizeof MONTH_TEXT},
    {YEAR_TEXT, sizeof YEAR_TEXT},
    {WEEKS[0], sizeof WEEKS},
    {DAYS[0], sizeof DAYS},
    {HOURS_TEXT, sizeof HOURS_TEXT},
    {MINUTES_TEXT, sizeof MINUTES_TEXT},
    {DAY_TEXT, sizeof DAY_TEXT},
    {MONTH_NUMBER_TEXT, sizeof MONTH_NUMBER_TEXT},
    {YEAR_NUMBER_TEXT, sizeof YEAR_NUMBER_TEXT},
};

void acc_reset_trees() {
    MENUTREE = CARDTREE = SEARCHTREE = INFOTREE = OFFICETREE = CALTREE = nullptr;
    for (int16_t i = 0; i < RSC_OBJECT_COUNT; ++i)
        RSC_OBJECTS[i] = RSC_STORED_OBJECTS[i];
    for (int16_t i = 0; i < RSC_TEDINFO_COUNT; ++i)
        RSC_TEDINFO[i] = TEDINFO{};
    for (int16_t i = 0; i < RSC_BITBLK_COUNT; ++i)
        RSC_BITBLK[i] = BITBLK{};
    for (int16_t i = 0; i < 64; ++i)
        EMBLEM[i] = STORED_EMBLEM[i];
    for (const TEXT_BUFFER& buffer : WRITTEN_BUFFERS)
        for (uint16_t i = 0; i < buffer.size; ++i)
            buffer.text[i] = 0;
    for (int16_t row = 0; row < 11; ++row)
        for (int16_t i = 0; i < 5; ++i)
            TIMES[row][i] = STORED_TIMES[row][i];
}
