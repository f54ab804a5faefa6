// A small tree builder and a clean screen for the object tests.
#pragma once

#include "gem/gem.h"
#include "host/aes/queue/queue.h"
#include "host/vdi/screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace objects_test {

inline uintptr_t packed(int ch, int thickness, uint16_t colors) {
    // The byte casts keep a negative thickness from spilling into the character: -2 becomes 0xFE,
    // so packed(0, -2, 0x4173) is 0x00FE4173.
    return (uint32_t(uint8_t(ch)) << 24) | (uint32_t(uint8_t(thickness)) << 16) | colors;
}

// Objects appended as the last child of their parent; object 0 is the root.
struct Tree {
    std::vector<OBJECT> objs;

    // Returns the new object's index. The parent must already be in the tree; NIL makes a root.
    int16_t add(int16_t parent, uint16_t type, uintptr_t spec, int x, int y, int w, int h,
                uint16_t flags = 0, uint16_t state = 0) {
        auto id = int16_t(objs.size());
        objs.push_back({NIL, NIL, NIL, type, flags, state, spec, int16_t(x), int16_t(y), int16_t(w),
                        int16_t(h)});
        if (parent >= 0) {
            // Taken only after push_back, which may move the array and leave an earlier reference
            // dangling.
            OBJECT& p = objs[parent];
            if (p.ob_head == NIL)
                p.ob_head = id;
            else
                objs[p.ob_tail].ob_next = id;
            p.ob_tail = id;
            // The last child points back to its parent. Adding 3 under 1 after 2 gives 2 -> 3 ->
            // 1.
            objs[id].ob_next = parent;
        }
        return id;
    }
    // The pointer holds only until the next add, which may move the objects.
    OBJECT* data() { return objs.data(); }
    OBJECT& operator[](int i) { return objs[i]; }
};

// A TEDINFO with its own buffers.
struct Ted {
    // The TEDINFO points into these strings, so a Ted must stay in place and outlive every draw
    // that uses it.
    std::string text, tmplt, valid;
    TEDINFO ted{};
    Ted(const std::string& t, const std::string& tm, int16_t font, int16_t just, uint16_t color,
        int16_t thickness = 0)
        : text(t), tmplt(tm), valid(std::string(tm.size(), 'X')) {
        ted = {text.data(),
               tmplt.data(),
               valid.data(),
               font,
               0,
               just,
               int16_t(color),
               0,
               thickness,
               int16_t(text.size() + 1),
               int16_t(tmplt.size() + 1)};
    }
    uintptr_t spec() { return reinterpret_cast<uintptr_t>(&ted); }
};

// Only the address is kept, so the string must outlive the tree.
inline uintptr_t spec_of(const char* s) {
    return reinterpret_cast<uintptr_t>(s);
}

// A derived fixture that overrides SetUp has to call this one first.
class Screen : public ::testing::Test {
  protected:
    void SetUp() override {
        host::vdi::screen_reset(4);
        host::aes::queue_reset();
    }
};

inline int count_color(GRECT r, int color) {
    int n = 0;
    for (int y = r.g_y; y < r.g_y + r.g_h; ++y)
        for (int x = r.g_x; x < r.g_x + r.g_w; ++x)
            n += host::vdi::pixel(x, y) == color;
    return n;
}

// A bar separates the runs, so two short texts cannot pass for one long one.
inline std::string all_text() {
    std::string s;
    for (const auto& run : host::vdi::text_runs())
        s += (s.empty() ? "" : "|") + run.s;
    return s;
}

} // namespace objects_test
