// The test kit's tree builder and a clean screen for the object tests.
#pragma once

#include "gem/gem.h"
#include "host/aes/queue/queue.h"
#include "host/vdi/screen.h"
#include "tests/kit/tree_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace objects_test {

using kit::packed;
using kit::spec_of;
using kit::Tree;

// A TEDINFO with its own buffers.
struct Ted {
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

inline uintptr_t spec_of(const char* s) {
    return reinterpret_cast<uintptr_t>(s);
}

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

inline std::string all_text() {
    std::string s;
    for (const auto& run : host::vdi::text_runs())
        s += (s.empty() ? "" : "|") + run.s;
    return s;
}

} // namespace objects_test
