// Object trees built in a test: objects appended as the last child of their parent, object 0
// the root, and the packed words of the objects' specs.
#pragma once

#include "gem/gem.h"

#include <cstdint>
#include <vector>

namespace kit {

// A box's spec: its character, frame thickness and colour word.
inline uintptr_t packed(int ch, int thickness, uint16_t colors) {
    return (uint32_t(uint8_t(ch)) << 24) | (uint32_t(uint8_t(thickness)) << 16) | colors;
}

// A spec that points at p (a string, a TEDINFO, a BITBLK...).
inline uintptr_t spec_of(const void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

// Call done() once to mark the last object.
struct Tree {
    std::vector<OBJECT> objs;

    int16_t add(int16_t parent, uint16_t type, uintptr_t spec, int x, int y, int w, int h,
                uint16_t flags = 0, uint16_t state = 0) {
        auto id = int16_t(objs.size());
        objs.push_back({NIL, NIL, NIL, type, flags, state, spec, int16_t(x), int16_t(y), int16_t(w),
                        int16_t(h)});
        if (parent >= 0) {
            OBJECT& p = objs[parent];
            if (p.ob_head == NIL)
                p.ob_head = id;
            else
                objs[p.ob_tail].ob_next = id;
            p.ob_tail = id;
            objs[id].ob_next = parent;
        }
        return id;
    }
    OBJECT* done() {
        objs.back().ob_flags |= LASTOB;
        return objs.data();
    }
    OBJECT* data() { return objs.data(); }
    OBJECT& operator[](int i) { return objs[i]; }
};

} // namespace kit
