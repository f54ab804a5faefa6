// The stored trees as the trees' tests walk them: each tree's objects by its number, and the
// parent of an object found as GEM finds it. The texts are read as the program is loaded:
// acc_reset_trees runs before the tests.
#pragma once

#include "support/trees/trees.h"

#include <gtest/gtest.h>

namespace stored {

class TreesAsLoaded : public ::testing::Environment {
  public:
    void SetUp() override { acc_reset_trees(); }
};
inline ::testing::Environment* const AS_LOADED =
    ::testing::AddGlobalTestEnvironment(new TreesAsLoaded);

enum { MENU, CARD, SEARCH, INFO, OFFICE, CAL };

inline constexpr int16_t TREE_COUNTS[RSC_TREE_COUNT] = {MENUTREE_OBJECTS,   CARDTREE_OBJECTS,
                                                        SEARCHTREE_OBJECTS, INFOTREE_OBJECTS,
                                                        OFFICETREE_OBJECTS, CALTREE_OBJECTS};

inline const OBJECT* tree(int t) {
    return &RSC_STORED_OBJECTS[RSC_TREE_INDEX[t]];
}

// Along ob_next to the object whose ob_tail we came from; NIL for the root.
inline int16_t parent(const OBJECT* tr, int16_t obj) {
    if (obj == ROOT)
        return NIL;
    int16_t from = obj, at = tr[obj].ob_next;
    while (tr[at].ob_tail != from) {
        from = at;
        at = tr[at].ob_next;
    }
    return at;
}

} // namespace stored
