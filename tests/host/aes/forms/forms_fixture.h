// Fields with their own buffers on the test kit's trees, queued input and a clean host for the
// forms tests. Input is queued before the call that waits, so no test needs the accessory's
// thread unless it looks at the screen while a modal call runs.
#pragma once

#include "gem/gem.h"
#include "host/aes/forms/fsel.h"
#include "host/aes/queue/modal.h"
#include "host/aes/queue/queue.h"
#include "host/aes/windows/windows.h"
#include "host/core/clock.h"
#include "host/core/rect.h"
#include "host/core/sound.h"
#include "host/vdi/screen.h"
#include "tests/kit/host_reading.h"
#include "tests/kit/tree_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace forms_test {

using kit::all_text;
using kit::count_color;
using kit::packed;
using kit::spec_of;
using kit::Tree;

// An editable field's TEDINFO with buffers of its own: a text buffer of txtlen bytes.
struct Field {
    std::vector<char> text;
    std::string tmplt, valid;
    TEDINFO ted{};
    Field(const std::string& typed, const std::string& tm, const std::string& va, int txtlen,
          int16_t just = 0, uint16_t color = 0x1180)
        : text(size_t(txtlen), '\0'), tmplt(tm), valid(va) {
        typed.copy(text.data(), std::min<size_t>(typed.size(), size_t(txtlen - 1)));
        ted = {text.data(),
               tmplt.data(),
               valid.data(),
               3,
               0,
               just,
               int16_t(color),
               0,
               0,
               int16_t(txtlen),
               int16_t(tmplt.size() + 1)};
    }
    std::string typed() const { return text.data(); }
    uintptr_t spec() { return spec_of(&ted); }
};

inline host::InputEvent key(uint16_t code) {
    return {host::InputKind::Key, 0, 0, code};
}
inline host::InputEvent press(int x, int y) {
    return {host::InputKind::Press, int16_t(x), int16_t(y), 0};
}
inline host::InputEvent release(int x, int y) {
    return {host::InputKind::Release, int16_t(x), int16_t(y), 0};
}
inline host::InputEvent move(int x, int y) {
    return {host::InputKind::Move, int16_t(x), int16_t(y), 0};
}

// Events for the next waiting call, in order.
inline void queue(std::initializer_list<host::InputEvent> events) {
    for (const auto& ev : events)
        host::aes::input_defer(ev);
}
inline void queue_click(GRECT r) {
    int x = host::rect_centre_x(r), y = host::rect_centre_y(r);
    queue({press(x, y), release(x, y)});
}
inline void queue_text(const std::string& s) {
    for (char c : s)
        host::aes::input_defer(key(uint16_t(uint8_t(c))));
}

// Tones played, as (frequency, duration in ms).
inline std::vector<std::pair<int, int>>& tones() {
    static std::vector<std::pair<int, int>> t;
    return t;
}
inline void record_tone(int freq_hz, int duration_ms) {
    tones().emplace_back(freq_hz, duration_ms);
}

class Host : public ::testing::Test {
  protected:
    void SetUp() override {
        host::clock::use_virtual(true);
        host::vdi::screen_reset(4);
        host::aes::queue_reset();
        host::aes::modal_clear();
        host::aes::windows_reset();
        host::aes::fsel_reset();
        host::sound::reset();
        tones().clear();
        host::sound::set_sink(record_tone);
    }
    void TearDown() override { host::sound::set_sink(nullptr); }
};

} // namespace forms_test
