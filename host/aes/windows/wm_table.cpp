// The window table and the stacking order.
#include "host/aes/windows/wm_table.h"

#include "host/aes/windows/windows.h"

#include <algorithm>

namespace host::aes {
namespace {

Window desktop_slot() {
    Window w;
    w.created = true;
    w.outer = w.prev = w.full = w.work = kDesktop;
    w.pieces = {kDesktop};
    return w;
}

struct Table {
    // The initializer fills slot 0 only; slots 1 to 7 stay uncreated, so wm_window gives nullptr
    // for them until wm_allocate.
    std::array<Window, kMaxWindow + 1> slots{desktop_slot()};
    std::vector<int16_t> stack;
};

Table& table() {
    static Table t;
    return t;
}

} // namespace

void wm_reset() {
    table() = Table{};
}

Window* wm_window(int16_t handle) {
    if (handle < 0 || handle > kMaxWindow)
        return nullptr;
    Window& w = table().slots[handle];
    return w.created ? &w : nullptr;
}

int16_t wm_allocate() {
    for (int16_t h = 1; h <= kMaxWindow; ++h) {
        Window& w = table().slots[h];
        if (!w.created) {
            w = Window{};
            w.created = true;
            return h;
        }
    }
    return -1;
}

void wm_free(int16_t handle) {
    if (handle < 1 || handle > kMaxWindow)
        return;
    // Unstacked before blanking: rectlist_rebuild dereferences wm_window for every stacked handle,
    // and a freed one yields nullptr.
    wm_remove(handle);
    table().slots[handle] = Window{};
}

void wm_push_top(int16_t handle) {
    // Keeps each handle on the stack once: with 1, 2, 3 stacked, pushing 1 gives 2, 3, 1. The open
    // flag is left to the caller.
    wm_remove(handle);
    table().stack.push_back(handle);
}

void wm_remove(int16_t handle) {
    auto& s = table().stack;
    s.erase(std::remove(s.begin(), s.end(), handle), s.end());
}

// A live reference: pushing or removing during a walk invalidates its iterators.
const std::vector<int16_t>& wm_stack() {
    return table().stack;
}

int16_t wm_top() {
    return table().stack.empty() ? 0 : table().stack.back();
}

bool wm_is_top(int16_t handle) {
    // With no window open wm_top is 0, so without the first test the desktop would count as top.
    return handle > 0 && handle == wm_top();
}

} // namespace host::aes
