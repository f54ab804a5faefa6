// A full redraw of a window-sized tree of 70 objects of mixed types, the way a window's
// WM_REDRAW draws it: whole, and through a rectangle list of four pieces.
#include "gem/aes.h"
#include "host/aes/objects/objects.h"
#include "host/vdi/screen.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The constructor adds exactly this many: 1 root box, 10 edit fields, 10 texts, 20 strings, 10
// buttons, 10 character boxes, 8 invisible boxes and 1 image. add() checks no bound, so a new
// object needs this number raised with it.
constexpr int kObjects = 70;
constexpr GRECT kWindow{100, 60, 440, 360};

// The casts to uint8_t keep a negative thickness inside its byte: packed(1, -1, 0x1180) gives
// 0x01FF1180, where a sign-extended -1 would overwrite the character.
uintptr_t packed(int ch, int thickness, uint16_t colors) {
    return (uint32_t(uint8_t(ch)) << 24) | (uint32_t(uint8_t(thickness)) << 16) | colors;
}

// Buffers stay put for the run: the tree points into them.
struct Window {
    std::array<OBJECT, kObjects> objs{};
    std::array<TEDINFO, 20> teds{};
    std::array<std::string, 20> texts;
    std::string tmplt = "__:__ ____________", valid = "99999XXXXXXXXXXXXX";
    std::string label = "  An entry";
    std::array<int16_t, 32> image{};
    // Two bytes by 16 rows use the first 16 words of image.
    BITBLK blk{image.data(), 2, 16, 0, 0, BLUE};
    int count = 0;

    // The first call makes the root; each later one appends a child to it, with x and y relative
    // to the root.
    void add(uint16_t type, uintptr_t spec, int x, int y, int w, int h, uint16_t flags = 0,
             uint16_t state = 0) {
        auto id = int16_t(count++);
        objs[id] = {NIL,  NIL,        NIL,        type,       flags,     state,
                    spec, int16_t(x), int16_t(y), int16_t(w), int16_t(h)};
        if (id == 0)
            return;
        OBJECT& root = objs[0];
        if (root.ob_head == NIL)
            root.ob_head = id;
        else
            objs[root.ob_tail].ob_next = id;
        root.ob_tail = id;
        // The last child points back to its parent, which ends the sibling chain; the next add()
        // finds it through ob_tail and overwrites this link.
        objs[id].ob_next = 0;
    }

    uintptr_t ted(int i, int16_t font, uint16_t color) {
        texts[i] = "1230Line " + std::to_string(i);
        teds[i] = {texts[i].data(),
                   tmplt.data(),
                   valid.data(),
                   font,
                   0,
                   int16_t(i % 3),
                   int16_t(color),
                   0,
                   1,
                   int16_t(texts[i].size() + 1),
                   int16_t(tmplt.size() + 1)};
        return reinterpret_cast<uintptr_t>(&teds[i]);
    }

    Window() {
        image.fill(int16_t(0x5AA5));
        add(G_BOX, packed(0, 1, 0x1170), kWindow.g_x, kWindow.g_y, kWindow.g_w, kWindow.g_h);
        for (int i = 0; i < 10; ++i)
            add(G_FBOXTEXT, ted(i, 3, 0x1180), 8, 8 + i * 20, 200, 18, EDITABLE);
        for (int i = 10; i < 20; ++i)
            add(G_TEXT, ted(i, i % 2 ? 5 : 3, 0x1100), 216, 8 + (i - 10) * 20, 150, 16);
        // Two columns of ten: entry 3 lands at x 218, y 226. Rows are 14 apart but 16 high, so
        // neighbours overlap by two pixels.
        for (int i = 0; i < 20; ++i)
            add(G_STRING, reinterpret_cast<uintptr_t>(label.data()), 8 + (i % 2) * 210,
                212 + (i / 2) * 14, 100, 16, 0, i % 5 == 0 ? CHECKED : 0);
        for (int i = 0; i < 10; ++i)
            add(G_BUTTON, reinterpret_cast<uintptr_t>(label.data()), 374, 8 + i * 22, 60, 18, EXIT,
                i % 4 == 0 ? SELECTED : 0);
        // A negative thickness puts the border outside the box.
        for (int i = 0; i < 10; ++i)
            add(G_BOXCHAR, packed(0x01 + i % 2, -1, 0x1180), 8 + i * 22, 340, 19, 19);
        for (int i = 0; i < 8; ++i)
            add(G_IBOX, packed(0, 1, 0x1100), 230 + i * 8, 340, 8, 16, 0, i % 2 ? DISABLED : 0);
        add(G_IMAGE, reinterpret_cast<uintptr_t>(&blk), 410, 330, 16, 16);
    }
};

void draw_whole(benchmark::State& state) {
    host::vdi::screen_reset(4);
    Window w;
    for (auto _ : state)
        objc_draw(w.objs.data(), ROOT, 8, 0, 0, 0, 0);
    state.counters["objects"] = kObjects;
    // Read after the loop, when the iteration count is final.
    state.counters["px/redraw"] = double(host::vdi::pixels_painted()) / double(state.iterations());
}

void draw_four_pieces(benchmark::State& state) {
    host::vdi::screen_reset(4);
    Window w;
    // Both sides halve evenly, to 220 and 180, so the pieces cover the window without gap or
    // overlap; an odd size would lose a column or row.
    const int16_t hw = kWindow.g_w / 2, hh = kWindow.g_h / 2;
    const GRECT pieces[4] = {{kWindow.g_x, kWindow.g_y, hw, hh},
                             {int16_t(kWindow.g_x + hw), kWindow.g_y, hw, hh},
                             {kWindow.g_x, int16_t(kWindow.g_y + hh), hw, hh},
                             {int16_t(kWindow.g_x + hw), int16_t(kWindow.g_y + hh), hw, hh}};
    // One iteration is all four pieces, so its time compares directly with one whole redraw.
    for (auto _ : state)
        for (const GRECT& p : pieces)
            objc_draw(w.objs.data(), ROOT, 8, p.g_x, p.g_y, p.g_w, p.g_h);
}

} // namespace

BENCHMARK(draw_whole)->Unit(benchmark::kMicrosecond);
BENCHMARK(draw_four_pieces)->Unit(benchmark::kMicrosecond);
