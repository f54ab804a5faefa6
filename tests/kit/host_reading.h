// What a host test reads back from the host: the pixels of one colour in a rectangle and the
// texts on the screen (host/vdi), and the messages waiting in the accessory's queue (host/aes).
#pragma once

#include "gem/gem.h"
#include "host/aes/queue/queue.h"
#include "host/vdi/screen.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

inline int count_color(GRECT r, int color) {
    int n = 0;
    for (int y = r.g_y; y < r.g_y + r.g_h; ++y)
        for (int x = r.g_x; x < r.g_x + r.g_w; ++x)
            n += host::vdi::pixel(x, y) == color;
    return n;
}

// The screen's text runs in drawing order, joined by "|".
inline std::string all_text() {
    std::string s;
    for (const auto& run : host::vdi::text_runs())
        s += (s.empty() ? "" : "|") + run.s;
    return s;
}

using Message = std::array<int16_t, 8>;

// Every message waiting, oldest first; the queue is empty afterwards.
inline std::vector<Message> messages() {
    std::vector<Message> all;
    Message m;
    while (host::aes::msg_take(m.data()))
        all.push_back(m);
    return all;
}

} // namespace kit
