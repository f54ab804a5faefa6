// Tree preparation: the colour adaptation by number of planes, and the trees as preparation
// leaves them on a one-plane screen (addresses for indices, pixels for cells, the image
// converted once).

#include "fakes/fakes.h"

#include "shell/prepare.h"
#include "shell/start.h"
#include "support/trees/trees.h"

#include <gtest/gtest.h>

namespace {

// Each test compares exact values. The first two call the colour functions directly, feeding table
// rows through 0 to 4 planes so that the threshold between two and three is pinned from both
// sides. The remaining tests share a fixture that prepares the trees for one plane before each of
// them, then read the global object, text and image tables that preparation rewrote in place.
struct ColourCase {
    uint16_t colour, few_planes, many_planes;
};

// Text colours follow the GEM colour word: border, text colour, pattern and fill, from the high
// nibble down. Below three planes red fill 2 turns 0x1172 into 0x1071, with text 0 and fill 1.
// Light blue fill C is left entirely alone. Other words lose their fill nibble and get bit 8 set,
// so 0x1280 becomes 0x1380 and 0x114E becomes 0x1140, its pattern 4 kept.
TEST(ColourAdaptation, TextColoursBecomeBlackAndWhiteBelowThreePlanes) {
    const ColourCase cases[] = {
        {0x1172, 0x1071, 0x1172}, // red fill: white text on solid black
        {0x107C, 0x107C, 0x107C}, // light blue fill stays
        {0x1176, 0x1170, 0x1176}, // any other fill: white
        {0x1280, 0x1380, 0x1280}, {0x1400, 0x1500, 0x1400},
        {0x1200, 0x1300, 0x1200}, {0x114E, 0x1140, 0x114E},
    };
    for (const ColourCase& c : cases) {
        for (int16_t planes : {0, 1, 2})
            EXPECT_EQ(uint16_t(acc_text_colour(int16_t(c.colour), planes)), c.few_planes)
                << std::hex << c.colour << " on " << planes << " planes";
        for (int16_t planes : {3, 4})
            EXPECT_EQ(uint16_t(acc_text_colour(int16_t(c.colour), planes)), c.many_planes)
                << std::hex << c.colour << " on " << planes << " planes";
    }
}

// Boxes have no red or light blue exception among these cases. Bit 8 is set at any depth, which is
// why 0x0000 gives 0x0100 in both columns, while the fill nibble goes only below three planes.
TEST(ColourAdaptation, BoxColoursLoseTheirFillBelowThreePlanesAndAlwaysGetBit8) {
    const ColourCase cases[] = {
        {0x1176, 0x1170, 0x1176},
        {0x1173, 0x1170, 0x1173},
        {0x0000, 0x0100, 0x0100},
        {0x114E, 0x1140, 0x114E},
    };
    for (const ColourCase& c : cases) {
        for (int16_t planes : {0, 1, 2})
            EXPECT_EQ(uint16_t(acc_box_colour(int16_t(c.colour), planes)), c.few_planes);
        for (int16_t planes : {3, 4})
            EXPECT_EQ(uint16_t(acc_box_colour(int16_t(c.colour), planes)), c.many_planes);
    }
}

class PreparedTrees : public ::testing::Test {
  protected:
    void SetUp() override {
        fake::reset_all();
        // The handle must be set before the trees are prepared, because preparation passes it to
        // vr_trnfm and the emblem test expects to find 42 in that call.
        acc_vdi_handle = 42;
        fake::prepare_trees(1);
    }
};

TEST_F(PreparedTrees, TreeAddressesAreTheRootsOfTheObjectArray) {
    // The loop indexes this array by tree number, so it needs one entry for each of the
    // RSC_TREE_COUNT trees, in the order of RSC_TREE_INDEX.
    OBJECT* const roots[] = {MENUTREE, CARDTREE, SEARCHTREE, INFOTREE, OFFICETREE, CALTREE};
    for (int t = 0; t < RSC_TREE_COUNT; ++t)
        EXPECT_EQ(roots[t], &RSC_OBJECTS[RSC_TREE_INDEX[t]]) << "tree " << t;
}

TEST_F(PreparedTrees, StringsAndTextsPointAtTheirOwnData) {
    EXPECT_STREQ(ob_string(MENUTREE[MENU_OPEN_FILE]), "  Open File");
    EXPECT_STREQ(ob_string(MENUTREE[61]), "  O      ");
    EXPECT_STREQ(ob_string(SEARCHTREE[SEARCH_CANCEL]), "Cancel ");
    EXPECT_STREQ(ob_string(INFOTREE[1]), "ORVA  Card Index     V 1.2");
    TEDINFO* time = ob_tedinfo(OFFICETREE[OFC_TIME_FIRST]);
    EXPECT_STREQ(time->te_ptext, " 800");
    EXPECT_STREQ(time->te_ptmplt, " __:__");
    EXPECT_STREQ(time->te_pvalid, "9999");
    // Both lengths count the closing NUL: four characters give 5 and the six of the template give
    // 7.
    EXPECT_EQ(time->te_txtlen, 5);
    EXPECT_EQ(time->te_tmplen, 7);
    TEDINFO* search = ob_tedinfo(SEARCHTREE[SEARCH_TITLE]);
    EXPECT_STREQ(search->te_ptmplt, "Title : ______________________________");
    EXPECT_EQ(search->te_txtlen, 31);
    EXPECT_STREQ(ob_tedinfo(CALTREE[61])->te_ptext, "SUN");
    // Every text object ends up with its own TEDINFO of the stored table.
    for (int16_t i = 0; i < RSC_OBJECT_COUNT; ++i) {
        // The object type is in the low byte; the high byte is free for the program's own use and
        // must be masked off before comparing.
        uint16_t type = RSC_OBJECTS[i].ob_type & 0xFF;
        if (type == G_TEXT || type == G_BOXTEXT || type == G_FTEXT || type == G_FBOXTEXT) {
            TEDINFO* ted = ob_tedinfo(RSC_OBJECTS[i]);
            // These two checks assert, since the pointer difference below becomes an index and
            // must not be used when it lies outside the table.
            ASSERT_GE(ted, RSC_TEDINFO);
            ASSERT_LT(ted, RSC_TEDINFO + RSC_TEDINFO_COUNT);
            const TED_STORED& stored = RSC_TED_STORED[ted - RSC_TEDINFO];
            // On char pointers EXPECT_EQ compares addresses, so an equal text stored elsewhere
            // would not pass.
            EXPECT_EQ(ted->te_ptext, RSC_STRINGS[stored.text]);
            EXPECT_EQ(ted->te_ptmplt, RSC_STRINGS[stored.tmplt]);
            EXPECT_EQ(ted->te_pvalid, RSC_STRINGS[stored.valid]);
        }
    }
}

TEST_F(PreparedTrees, CoordinatesAreInPixels) {
    // A cell is 8 x 16 pixels. The height of 25 cells would come to 400, so the 480 below shows
    // that a full-screen height is taken from the screen and not multiplied out.
    EXPECT_EQ(MENUTREE[ROOT].ob_width, 640);  // 80 cells: the screen's width
    EXPECT_EQ(MENUTREE[ROOT].ob_height, 480); // 25 cells: the screen's height
    EXPECT_EQ(MENUTREE[1].ob_height, 18);     // 1 cell + 2 px
    EXPECT_EQ(MENUTREE[8].ob_y, 19);          // 1 cell + 3 px
    EXPECT_EQ(CARDTREE[ROOT].ob_width, 608);
    EXPECT_EQ(CARDTREE[ROOT].ob_height, 336);
    // Column 42 times 8 is 336, and row 11 times 16 is 176.
    EXPECT_EQ(CARDTREE[CARD_FRONT].ob_x, 336);
    EXPECT_EQ(CARDTREE[CARD_FRONT].ob_y, 176);
    EXPECT_EQ(CALTREE[ROOT].ob_width, 200);
    EXPECT_EQ(CALTREE[ROOT].ob_height, 176);
    EXPECT_EQ(INFOTREE[INFO_PICTURE].ob_height, 18);
}

TEST_F(PreparedTrees, ColoursAreAdaptedToOnePlane) {
    EXPECT_EQ(uint16_t(ob_tedinfo(OFFICETREE[OFC_ALARM_FIRST])->te_color), 0x1071);
    EXPECT_EQ(uint16_t(ob_tedinfo(OFFICETREE[OFC_REMIND_FIRST])->te_color), 0x1170);
    EXPECT_EQ(uint16_t(ob_tedinfo(CARDTREE[CARD_FRONT_TITLE])->te_color), 0x107C);
    EXPECT_EQ(uint16_t(ob_tedinfo(CARDTREE[24])->te_color), 0x1380);
    // Box values keep character and thickness in their high half.
    EXPECT_EQ(ob_packed(CALTREE[CAL_CLOCK]), 0x00FF1170u);
    // The character is 9 and the thickness byte FF is -1, a border outside the box; only the low
    // word, 0x1100, is colour.
    EXPECT_EQ(ob_packed(CALTREE[CAL_CLOCK_SWITCH]), 0x09FF1100u);
    EXPECT_EQ(ob_packed(MENUTREE[ROOT]), 0x00000100u);
}

TEST_F(PreparedTrees, TheEmblemGoesThroughVrTrnfmOnceInPlace) {
    ASSERT_EQ(fake::state.vr_trnfm_calls, 1);
    BITBLK* blk = ob_bitblk(INFOTREE[INFO_PICTURE]);
    // The width is in bytes here, in pixels and 16-bit words in the MFDB: 8 bytes are 64 pixels or
    // 4 words.
    EXPECT_EQ(blk->bi_wb, 8);
    EXPECT_EQ(blk->bi_hl, 16);
    EXPECT_EQ(blk->bi_color, BLUE);
    const MFDB& m = fake::state.last_mfdb;
    EXPECT_EQ(m.fd_addr, blk->bi_pdata);
    EXPECT_EQ(m.fd_w, 64);
    EXPECT_EQ(m.fd_h, 16);
    EXPECT_EQ(m.fd_wdwidth, 4);
    // Zero marks the device-specific format, the form the image has after conversion.
    EXPECT_EQ(m.fd_stand, 0);
    EXPECT_EQ(m.fd_nplanes, 1);
    EXPECT_EQ(fake::calls("vr_trnfm"), std::vector<std::string>{"vr_trnfm 42"});
}

} // namespace
