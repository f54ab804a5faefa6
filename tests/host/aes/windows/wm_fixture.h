// A clean screen, queue and window table for every test, and helpers to read what the
// window manager sent.
#pragma once

#include "gem/aes.h"
#include "host/aes/queue/queue.h"
#include "host/aes/windows/windows.h"
#include "host/core/rect.h"
#include "host/vdi/screen.h"
#include "tests/kit/host_reading.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace host::aes {

using kit::Message;
using kit::messages;

class WindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vdi::screen_reset(4);
        queue_reset();
        windows_reset();
    }

    // The WM_REDRAW rectangles each window got, by handle (empty: none).
    static std::array<GRECT, 8> redraws(const std::vector<Message>& all) {
        // Relies on rect_union ignoring an empty side; otherwise each result would stretch to 0,0.
        // Several requests to one window become their bounding box, which can be larger than the
        // parts.
        std::array<GRECT, 8> r{};
        for (const Message& m : all)
            if (m[0] == WM_REDRAW && m[3] >= 0 && m[3] < 8)
                r[m[3]] = rect_union(r[m[3]], {m[4], m[5], m[6], m[7]});
        return r;
    }

    // Uses EXPECT because gtest's fatal assertions need a function that returns void.
    static int16_t open_window(int16_t kind, GRECT outer) {
        int16_t h = wind_create(kind, 0, 19, 640, 461);
        EXPECT_GT(h, 0);
        EXPECT_EQ(wind_open(h, outer.g_x, outer.g_y, outer.g_w, outer.g_h), 1);
        return h;
    }

    static GRECT work_of(int16_t h) {
        GRECT r{};
        wind_get(h, WF_WORKXYWH, &r.g_x, &r.g_y, &r.g_w, &r.g_h);
        return r;
    }

    // Starts with FIRST on each call, so it can be repeated, but it disturbs a walk the caller has
    // under way on that window. The cap of 100 ends the loop if no empty rectangle comes.
    static std::vector<GRECT> rect_list(int16_t h) {
        std::vector<GRECT> list;
        GRECT r{};
        wind_get(h, WF_FIRSTXYWH, &r.g_x, &r.g_y, &r.g_w, &r.g_h);
        while (r.g_w != 0 && r.g_h != 0 && list.size() < 100) {
            list.push_back(r);
            wind_get(h, WF_NEXTXYWH, &r.g_x, &r.g_y, &r.g_w, &r.g_h);
        }
        return list;
    }

    static void queue_input(std::initializer_list<InputEvent> events) {
        for (const InputEvent& ev : events)
            input_defer(ev);
    }
};

inline InputEvent press(int x, int y) {
    return {InputKind::Press, int16_t(x), int16_t(y), 0};
}
inline InputEvent release(int x, int y) {
    return {InputKind::Release, int16_t(x), int16_t(y), 0};
}
inline InputEvent move(int x, int y) {
    return {InputKind::Move, int16_t(x), int16_t(y), 0};
}

// Reports both rectangles on a mismatch, where a plain bool would only say false.
inline ::testing::AssertionResult is_rect(GRECT r, GRECT want) {
    if (rect_equal(r, want))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << r.g_x << "," << r.g_y << "," << r.g_w << "," << r.g_h << " instead of " << want.g_x
           << "," << want.g_y << "," << want.g_w << "," << want.g_h;
}

} // namespace host::aes
