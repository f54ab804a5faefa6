// The screen: one byte a pixel holding the VDI colour index, clipped primitives that write it,
// and the text layer kept beside it. On one plane every index is 0 or 1. Pixels painted are
// counted for benchmarks.
#include "host/vdi/screen.h"

#include "host/core/rect.h"
#include "host/vdi/font.h"
#include "host/vdi/png_file.h"
#include "host/vdi/text_layer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>

namespace host::vdi {

namespace {

struct Screen {
    int planes = 4;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kScreenW * kScreenH, 0);
    GRECT clip{0, 0, kScreenW, kScreenH};
    uint64_t painted = 0;
};
Screen g_screen;

// VDI index -> IBM pen (the attribute the VGA shows) and that pen's colour.
constexpr std::array<uint8_t, 16> kPenOfIndex = {15, 0, 4,  2,  1, 3,  6,  5,
                                                 7,  8, 12, 10, 9, 11, 14, 13};
constexpr std::array<Rgb, 16> kPenRgb = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

// XOR inverts every plane: pen p becomes 15 - p, taken back to the index showing that pen.
constexpr std::array<uint8_t, 16> make_xor_table() {
    std::array<uint8_t, 16> table{};
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j)
            if (kPenOfIndex[j] == 15 - kPenOfIndex[i])
                table[i] = uint8_t(j);
    return table;
}
constexpr std::array<uint8_t, 16> kXorOfIndex = make_xor_table();

// Fill patterns 1..6 as 4 x 4 cells repeating from the screen's origin; bit 3 leftmost.
// Densities 2, 4, 6, 8, 12 and 14 of 16; pattern 4 is the 50 % checker.
constexpr uint8_t kDither[7][4] = {
    {0x0, 0x0, 0x0, 0x0}, {0x8, 0x0, 0x2, 0x0}, {0x8, 0x2, 0x8, 0x2}, {0xA, 0x4, 0xA, 0x1},
    {0xA, 0x5, 0xA, 0x5}, {0x7, 0xD, 0x7, 0xD}, {0x7, 0xF, 0xD, 0xF},
};

// The four pixels' bits of a dither's row y, repeating from x = 0 (bit 3 leftmost).
unsigned pattern_row(int pattern, int y) {
    return kDither[pattern][y & 3];
}

bool pattern_bit(unsigned bits, int x) {
    return (bits >> (3 - (x & 3))) & 1;
}

uint8_t ink(int color) {
    if (g_screen.planes == 1)
        return color == 0 ? 0 : 1;
    return uint8_t(color & 15);
}

uint8_t* row(int y) {
    return g_screen.pixels.data() + y * kScreenW;
}

void paint_span(int x1, int x2, int y, uint8_t color) {
    // A short span (a glyph's cell, a line's pixel) is cheaper stored than handed to memset.
    uint8_t* p = row(y);
    if (x2 - x1 <= 8)
        for (int x = x1; x < x2; ++x)
            p[x] = color;
    else
        std::memset(p + x1, color, size_t(x2 - x1));
    g_screen.painted += uint64_t(x2 - x1);
}

// Paints a rectangle already inside the clip and covers its text.
void paint_rect(GRECT r, uint8_t color) {
    for (int y = r.g_y; y < r.g_y + r.g_h; ++y)
        paint_span(r.g_x, r.g_x + r.g_w, y, color);
    text_layer_cover(r);
}

// Byte i of kSpread[b] is 0xFF where bit 7 - i of b is set: eight pixels' mask, leftmost first.
using Eight = std::array<uint8_t, 8>;
constexpr std::array<Eight, 256> make_spread() {
    std::array<Eight, 256> table{};
    for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i)
            if (b & (0x80 >> i))
                table[size_t(b)][size_t(i)] = 0xFF;
    return table;
}
constexpr std::array<Eight, 256> kSpread = make_spread();

// Sets those of eight pixels whose bits are set in b (MSB leftmost), as one word.
void paint_eight(uint8_t* dst, unsigned b, uint8_t color) {
    uint64_t mask, pixels;
    std::memcpy(&mask, kSpread[b].data(), 8);
    std::memcpy(&pixels, dst, 8);
    pixels = (pixels & ~mask) | (uint64_t(0x0101010101010101) * color & mask);
    std::memcpy(dst, &pixels, 8);
    g_screen.painted += unsigned(std::popcount(b));
}

// Paints eight pixels, those whose bits are set in b in color and the others in colour 0, as
// a cell painted in colour 0 and then its glyph would (and counted so).
void set_eight(uint8_t* dst, unsigned b, uint8_t color) {
    uint64_t mask, pixels;
    std::memcpy(&mask, kSpread[b].data(), 8);
    pixels = uint64_t(0x0101010101010101) * color & mask;
    std::memcpy(dst, &pixels, 8);
    g_screen.painted += 8 + unsigned(std::popcount(b));
}

// Inside the clip, set pixels of a one-bit row (MSB leftmost, starting at pixel bit0 of bits).
// Eight pixels go at a time; bytes of the row that hold none of the pixels are never read.
void paint_bits(int x, int y, const uint8_t* bits, int first_bit, int count, uint8_t color) {
    const GRECT& c = g_screen.clip;
    if (y < c.g_y || y >= c.g_y + c.g_h)
        return;
    int from = std::max(0, c.g_x - x), to = std::min(count, c.g_x + c.g_w - x);
    uint8_t* dst = row(y) + x;
    for (int i = from; i < to; i += 8) {
        int bit = first_bit + i, shift = bit & 7, n = std::min(8, to - i);
        unsigned b = unsigned(bits[bit >> 3]) << shift;
        if (shift + n > 8)
            b |= bits[(bit >> 3) + 1] >> (8 - shift);
        b &= 0xFF00u >> n & 0xFF; // the n pixels' bits only
        if (b == 0)
            continue;
        if (n == 8) {
            paint_eight(dst + i, b, color);
            continue;
        }
        for (int k = 0; k < n; ++k)
            if (b & (0x80u >> k)) {
                dst[i + k] = color;
                ++g_screen.painted;
            }
    }
}

// A glyph is one byte a row: the rows inside the clip are painted eight pixels at a time,
// masked to the columns inside it.
void draw_glyph(int x, int y, const uint8_t* rows, int height, uint8_t color, bool replace) {
    const GRECT& c = g_screen.clip;
    int x1 = std::max<int>(x, c.g_x), x2 = std::min(x + 8, c.g_x + c.g_w);
    int y1 = std::max<int>(y, c.g_y), y2 = std::min(y + height, c.g_y + c.g_h);
    if (x1 >= x2 || y1 >= y2)
        return;
    unsigned shown = (0xFFu >> (x1 - x)) & (0xFFu << (x + 8 - x2));
    if (shown == 0xFF) {
        for (int r = y1; r < y2; ++r)
            if (replace)
                set_eight(row(r) + x, rows[r - y], color);
            else if (rows[r - y] != 0)
                paint_eight(row(r) + x, rows[r - y], color);
        return;
    }
    if (replace)
        for (int r = y1; r < y2; ++r)
            paint_span(x1, x2, r, 0);
    for (int r = y1; r < y2; ++r)
        if ((rows[r - y] & shown) != 0)
            paint_bits(x, r, &rows[r - y], 0, 8, color);
}

// The pixels of a line within each row form one span; covering them keeps lines from
// removing text their bounding box merely meets.
void cover_line_rows(int x1, int y1, int x2, int y2) {
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1, err = dx + dy;
    int span_y = y1, span_lo = x1, span_hi = x1;
    auto flush = [&] {
        GRECT r = rect_intersect(
            {int16_t(span_lo), int16_t(span_y), int16_t(span_hi - span_lo + 1), 1}, g_screen.clip);
        if (!rect_empty(r))
            text_layer_cover(r);
    };
    for (int x = x1, y = y1;;) {
        if (y != span_y) {
            flush();
            span_y = y, span_lo = span_hi = x;
        }
        span_lo = std::min(span_lo, x), span_hi = std::max(span_hi, x);
        if (x == x2 && y == y2)
            break;
        int e2 = 2 * err;
        if (e2 >= dy)
            err += dy, x += sx;
        if (e2 <= dx)
            err += dx, y += sy;
    }
    flush();
}

} // namespace

void screen_reset(int planes) {
    // The framebuffer is kept, only cleared: a reset costs no new memory.
    std::memset(g_screen.pixels.data(), 0, g_screen.pixels.size());
    g_screen.clip = {0, 0, kScreenW, kScreenH};
    g_screen.painted = 0;
    g_screen.planes = planes == 1 ? 1 : 4;
    text_layer_reset();
}

int screen_w() {
    return kScreenW;
}

int screen_h() {
    return kScreenH;
}

int screen_planes() {
    return g_screen.planes;
}

uint8_t pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH)
        return 0;
    return g_screen.pixels[y * kScreenW + x];
}

const std::vector<uint8_t>& pixels() {
    return g_screen.pixels;
}

Rgb palette(int index) {
    if (g_screen.planes == 1)
        return index == 0 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
    return kPenRgb[kPenOfIndex[index & 15]];
}

void set_clip(const GRECT* clip) {
    GRECT screen{0, 0, kScreenW, kScreenH};
    g_screen.clip = clip ? rect_intersect(*clip, screen) : screen;
}

GRECT clip() {
    return g_screen.clip;
}

void fill(GRECT r, int pattern, int color) {
    GRECT area = rect_intersect(r, g_screen.clip);
    if (rect_empty(area))
        return;
    if (pattern <= 0 || pattern >= 7) {
        paint_rect(area, pattern <= 0 ? 0 : ink(color));
        return;
    }
    // A dither repeats every four rows: each of the four is made once, then copied.
    uint8_t on = ink(color);
    std::array<std::array<uint8_t, kScreenW>, 4> lines;
    int x1 = area.g_x, x2 = area.g_x + area.g_w;
    for (int y = area.g_y; y < area.g_y + std::min<int>(area.g_h, 4); ++y) {
        unsigned bits = pattern_row(pattern, y);
        uint8_t* line = lines[size_t(y & 3)].data();
        for (int x = x1; x < x2; ++x)
            line[x] = pattern_bit(bits, x) ? on : 0;
    }
    for (int y = area.g_y; y < area.g_y + area.g_h; ++y)
        std::memcpy(row(y) + x1, lines[size_t(y & 3)].data() + x1, size_t(area.g_w));
    g_screen.painted += uint64_t(area.g_w) * area.g_h;
    text_layer_cover(area);
}

void fill_transparent(GRECT r, int pattern, int color) {
    GRECT area = rect_intersect(r, g_screen.clip);
    if (rect_empty(area) || pattern <= 0)
        return;
    if (pattern >= 7) {
        paint_rect(area, ink(color));
        return;
    }
    // Each of a row's four columns of the pattern is painted or skipped as a whole.
    uint8_t on = ink(color);
    int x1 = area.g_x, x2 = area.g_x + area.g_w;
    for (int y = area.g_y; y < area.g_y + area.g_h; ++y) {
        unsigned bits = pattern_row(pattern, y);
        uint8_t* p = row(y);
        for (int x0 = x1; x0 < std::min(x1 + 4, x2); ++x0) {
            if (!pattern_bit(bits, x0))
                continue;
            for (int x = x0; x < x2; x += 4)
                p[x] = on;
            g_screen.painted += uint64_t((x2 - x0 + 3) / 4);
        }
    }
}

void frame(GRECT r, int color) {
    if (rect_empty(r))
        return;
    int right = r.g_x + r.g_w - 1, bottom = r.g_y + r.g_h - 1;
    hline(r.g_x, right, r.g_y, color);
    hline(r.g_x, right, bottom, color);
    vline(r.g_x, r.g_y, bottom, color);
    vline(right, r.g_y, bottom, color);
}

void hline(int x1, int x2, int y, int color) {
    if (x2 < x1)
        std::swap(x1, x2);
    GRECT area = rect_intersect({int16_t(x1), int16_t(y), int16_t(x2 - x1 + 1), 1}, g_screen.clip);
    if (!rect_empty(area))
        paint_rect(area, ink(color));
}

void vline(int x, int y1, int y2, int color) {
    if (y2 < y1)
        std::swap(y1, y2);
    GRECT area = rect_intersect({int16_t(x), int16_t(y1), 1, int16_t(y2 - y1 + 1)}, g_screen.clip);
    if (!rect_empty(area))
        paint_rect(area, ink(color));
}

void line(int x1, int y1, int x2, int y2, int color) {
    if (y1 == y2)
        return hline(x1, x2, y1, color);
    if (x1 == x2)
        return vline(x1, y1, y2, color);
    uint8_t c = ink(color);
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1, err = dx + dy;
    for (int x = x1, y = y1;;) {
        if (rect_contains(g_screen.clip, x, y)) {
            row(y)[x] = c;
            ++g_screen.painted;
        }
        if (x == x2 && y == y2)
            break;
        int e2 = 2 * err;
        if (e2 >= dy)
            err += dy, x += sx;
        if (e2 <= dx)
            err += dx, y += sy;
    }
    cover_line_rows(x1, y1, x2, y2);
}

void xor_rect(GRECT r) {
    GRECT area = rect_intersect(r, g_screen.clip);
    if (rect_empty(area))
        return;
    bool mono = g_screen.planes == 1;
    for (int y = area.g_y; y < area.g_y + area.g_h; ++y) {
        uint8_t* p = row(y);
        for (int x = area.g_x; x < area.g_x + area.g_w; ++x)
            p[x] = mono ? p[x] ^ 1 : kXorOfIndex[p[x] & 15];
    }
    g_screen.painted += uint64_t(area.g_w) * area.g_h;
}

void xor_frame_dotted(GRECT r) {
    if (rect_empty(r))
        return;
    bool mono = g_screen.planes == 1;
    const GRECT& c = g_screen.clip;
    // The pixels of the outline with x + y even that lie inside the clip, of a row's part
    // [x1, x2] or a column's part [y1, y2].
    auto invert = [&](uint8_t* p) {
        *p = mono ? *p ^ 1 : kXorOfIndex[*p & 15];
        ++g_screen.painted;
    };
    auto invert_row = [&](int y, int x1, int x2) {
        if (y < c.g_y || y >= c.g_y + c.g_h)
            return;
        x1 = std::max<int>(x1, c.g_x), x2 = std::min(x2, c.g_x + c.g_w - 1);
        for (int x = x1 + ((x1 + y) & 1); x <= x2; x += 2)
            invert(row(y) + x);
    };
    auto invert_column = [&](int x, int y1, int y2) {
        if (x < c.g_x || x >= c.g_x + c.g_w)
            return;
        y1 = std::max<int>(y1, c.g_y), y2 = std::min(y2, c.g_y + c.g_h - 1);
        for (int y = y1 + ((x + y1) & 1); y <= y2; y += 2)
            invert(row(y) + x);
    };
    int right = r.g_x + r.g_w - 1, bottom = r.g_y + r.g_h - 1;
    // Each outline pixel once, so corners are not inverted twice.
    invert_row(r.g_y, r.g_x, right);
    if (bottom != r.g_y)
        invert_row(bottom, r.g_x, right);
    invert_column(r.g_x, r.g_y + 1, bottom - 1);
    if (right != r.g_x)
        invert_column(right, r.g_y + 1, bottom - 1);
}

void text(int x, int y, const char* s, int len, Font font, int color, bool replace) {
    if (!s)
        return;
    size_t n = len < 0 ? std::strlen(s) : strnlen(s, size_t(len));
    if (n == 0)
        return;
    int h = font_h(font), w = font_w(font);
    uint8_t c = ink(color);
    const GRECT& cl = g_screen.clip;
    for (size_t i = 0; i < n; ++i) {
        int cx = x + int(i) * w;
        if (cx >= cl.g_x + cl.g_w)
            break;
        if (cx + w <= cl.g_x)
            continue;
        draw_glyph(cx, y, glyph_rows(font, uint8_t(s[i])), h, c, replace);
    }
    text_layer_add(x, y, font, std::string_view(s, n), cl);
}

void tick_glyph(int x, int y, int color) {
    const uint8_t* rows = tick_rows();
    draw_glyph(x, y, rows, 16, ink(color), false);
    GRECT cell = rect_intersect({int16_t(x), int16_t(y), 8, 16}, g_screen.clip);
    if (!rect_empty(cell))
        text_layer_cover(cell);
}

void blit_mono(int x, int y, const uint8_t* data, int wb, int hl, int color) {
    blit_mono_from(x, y, data, wb, hl, 0, 0, color);
}

void blit_mono_from(int x, int y, const uint8_t* data, int wb, int hl, int src_x, int src_y,
                    int color) {
    if (!data || wb <= 0 || hl <= 0 || src_x < 0 || src_y < 0 || src_x >= wb * 8 || src_y >= hl)
        return;
    int w = wb * 8 - src_x, h = hl - src_y;
    uint8_t c = ink(color);
    for (int r = 0; r < h; ++r)
        paint_bits(x, y + r, data + (src_y + r) * wb, src_x, w, c);
    GRECT area = rect_intersect({int16_t(x), int16_t(y), int16_t(w), int16_t(h)}, g_screen.clip);
    if (!rect_empty(area))
        text_layer_cover(area);
}

std::vector<TextRun> text_runs() {
    return text_layer_runs();
}

SavedArea save_area(GRECT r) {
    SavedArea saved;
    saved.area = rect_intersect(r, {0, 0, kScreenW, kScreenH});
    const GRECT& a = saved.area;
    if (rect_empty(a))
        return saved;
    saved.pixels.reserve(size_t(a.g_w) * a.g_h);
    for (int y = a.g_y; y < a.g_y + a.g_h; ++y)
        saved.pixels.insert(saved.pixels.end(), row(y) + a.g_x, row(y) + a.g_x + a.g_w);
    saved.runs = text_layer_inside(a);
    return saved;
}

void restore_area(const SavedArea& saved) {
    const GRECT& a = saved.area;
    if (rect_empty(a) || saved.pixels.size() != size_t(a.g_w) * a.g_h)
        return;
    for (int y = 0; y < a.g_h; ++y) {
        const uint8_t* src = saved.pixels.data() + size_t(y) * a.g_w;
        uint8_t* dst = row(a.g_y + y) + a.g_x;
        // The screen only ever holds valid indices, so on four planes the saved ones go back
        // as they are; a saved area may come from a screen of more planes than now.
        if (g_screen.planes != 1)
            std::memcpy(dst, src, size_t(a.g_w));
        else
            for (int x = 0; x < a.g_w; ++x)
                dst[x] = ink(src[x]);
    }
    g_screen.painted += uint64_t(a.g_w) * a.g_h;
    text_layer_cover(a);
    text_layer_put(saved.runs);
}

bool write_png(const std::string& path, GRECT area) {
    const GRECT screen{0, 0, kScreenW, kScreenH};
    area = area.g_w <= 0 ? screen : host::rect_intersect(area, screen);
    if (host::rect_empty(area)) {
        std::fprintf(stderr, "cannot write the screen to %s: the area lies outside it\n",
                     path.c_str());
        return false;
    }
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(area.g_w) * area.g_h * 3);
    for (int y = area.g_y; y < area.g_y + area.g_h; ++y)
        for (int x = area.g_x; x < area.g_x + area.g_w; ++x) {
            Rgb c = palette(g_screen.pixels[static_cast<size_t>(y) * kScreenW + x]);
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    std::string error = png_write_rgb(path, area.g_w, area.g_h, rgb);
    if (!error.empty()) {
        std::fprintf(stderr, "cannot write the screen to %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

uint64_t pixels_painted() {
    return g_screen.painted;
}

} // namespace host::vdi
