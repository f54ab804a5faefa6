// The office's stand-in trees of office_trees.h.
#include "office_trees.h"

#include "support/trees/trees.h"

namespace fake {

namespace {

// Static arrays, rebuilt in place: OFFICETREE and CALTREE point into them, so they must outlive
// each test.
OBJECT office[OFFICETREE_OBJECTS];
OBJECT cal[CALTREE_OBJECTS];
TEDINFO office_ted[OFFICETREE_OBJECTS];
TEDINFO cal_ted[CALTREE_OBJECTS];

// Buffer sizes (with the NUL) of the text objects, 0 for the others.
int office_size(int obj) {
    // A size of 60 leaves room for 59 characters and the NUL.
    if (obj >= 3 && obj <= 8)
        return 60;
    if ((obj >= 9 && obj <= 19) || (obj >= 32 && obj <= 34) || (obj >= 36 && obj <= 46))
        return 5;
    if (obj >= 20 && obj <= 31)
        return 31;
    if (obj == 1)
        return 5;
    if (obj == 2)
        return 16;
    if (obj == 35)
        return 6;
    return 0;
}

int cal_size(int obj) {
    if (obj == 1)
        return 10;
    if (obj == 2)
        return 5;
    // Two digits and the NUL. Objects 12 to 53 are the 42 day cells, six weeks of seven days.
    if ((obj >= 4 && obj <= 9) || (obj >= 12 && obj <= 53))
        return 3;
    if (obj == 64 || obj == 66 || obj == 69 || obj == 71 || obj == 73)
        return 3;
    if (obj == 65 || obj == 70 || obj == 72)
        return 2;
    return 0;
}

} // namespace

void reset_office_trees() {
    // Comes before both builds, so the buffers of the previous test are dropped and those of both
    // new trees are kept.
    forget_buffers();
    build_tree(office, office_ted, OFFICETREE_OBJECTS, office_size);
    build_tree(cal, cal_ted, CALTREE_OBJECTS, cal_size);
    office[ROOT].ob_width = 504;
    office[ROOT].ob_height = 352;
    office[ROOT].ob_state = OUTLINED;
    // Added with |= so that flags already set by build_tree stay.
    office[OFC_EXIT].ob_flags |= DEFAULT;
    cal[CAL_CLOCK_SWITCH].ob_type = cal[CAL_ALARM_SWITCH].ob_type = G_BOXCHAR;
    cal[CAL_CLOCK_SWITCH].ob_spec = 0x09FF1100u; // character 9, border -1, black text
    cal[CAL_ALARM_SWITCH].ob_spec = 0x0EFF1100u;
    OFFICETREE = office;
    CALTREE = cal;
}

} // namespace fake
