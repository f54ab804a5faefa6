// The test kit's tree builder and a clean screen for the object tests.
#pragma once

#include "gem/gem.h"
#include "host/aes/queue/queue.h"
#include "host/vdi/screen.h"
#include "tests/kit/host_reading.h"
#include "tests/kit/tree_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace objects_test {

using kit::all_text;
using kit::count_color;
using kit::packed;
using kit::spec_of;
using kit::Tree;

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

} // namespace objects_test
