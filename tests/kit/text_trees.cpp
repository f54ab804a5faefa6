// The guarded stand-in trees of text_trees.h: every buffer comes from one pool, followed by
// GUARD bytes of GUARD_BYTE.

#include "tests/kit/text_trees.h"

#include "support/trees/trees.h"

#include <cassert>
#include <cstring>
#include <utility>
#include <vector>

namespace fake {

namespace {

constexpr int GUARD = 8;
constexpr char GUARD_BYTE = '\x5A';

char pool[8192];
size_t pool_used;
std::vector<std::pair<char*, int>> buffers; // each buffer and its size

char* guarded_buffer(int size) {
    assert(pool_used + size_t(size + GUARD) <= sizeof pool);
    char* buffer = pool + pool_used;
    pool_used += size_t(size + GUARD);
    std::memset(buffer, 0, size_t(size));
    std::memset(buffer + size, GUARD_BYTE, GUARD);
    buffers.push_back({buffer, size});
    return buffer;
}

} // namespace

void build_tree(OBJECT* objects, TEDINFO* teds, int count, int (*buffer_size)(int object)) {
    for (int i = 0; i < count; i++) {
        OBJECT& o = objects[i];
        o = OBJECT{};
        o.ob_next = int16_t(i == 0 ? NIL : i + 1 < count ? i + 1 : 0);
        o.ob_head = o.ob_tail = NIL;
        o.ob_x = int16_t(i == 0 ? 0 : 8 * i);
        o.ob_y = int16_t(i == 0 ? 0 : 100 + i);
        o.ob_width = o.ob_height = 16;
        o.ob_type = G_BOX;
        int size = buffer_size(i);
        if (size == 0)
            continue;
        teds[i] = TEDINFO{};
        teds[i].te_ptext = guarded_buffer(size);
        teds[i].te_txtlen = int16_t(size);
        o.ob_type = G_TEXT;
        o.ob_spec = reinterpret_cast<uintptr_t>(&teds[i]);
    }
    if (count > 1) {
        objects[0].ob_head = 1;
        objects[0].ob_tail = int16_t(count - 1);
    }
    objects[count - 1].ob_flags = LASTOB;
}

void forget_buffers() {
    pool_used = 0;
    buffers.clear();
}

bool guards_intact() {
    for (auto& [buffer, n] : buffers)
        for (int k = 0; k < GUARD; k++)
            if (buffer[n + k] != GUARD_BYTE)
                return false;
    return true;
}

} // namespace fake
