// The screen: a 640 x 480 framebuffer of VDI colour indices (0..15; 0 and 1 on one plane),
// the drawing primitives the AES builds on, and the text layer that remembers what text a
// person can read where. Every primitive is clipped to the clip rectangle (whole screen when
// off). Painting over text removes it from the text layer; XOR does not.
#pragma once

#include "gem/gem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host::vdi {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;

enum class Font : uint8_t { System, Small }; // 8 x 16 and 8 x 8, code page 437

void screen_reset(int planes); // clears to white, empties the text layer, clip off
int screen_w();
int screen_h();
int screen_planes();
uint8_t pixel(int x, int y);          // colour index
const std::vector<uint8_t>& pixels(); // row after row
struct Rgb {
    uint8_t r, g, b;
};
Rgb palette(int index); // a one-plane screen shows 0 white and anything else black

void set_clip(const GRECT* clip); // nullptr: off
GRECT clip();

// Fills in replace mode: pattern 0 hollow (colour 0 whatever the colour), 1..6 dithers of
// rising density, 7 solid; the 0-bits of a pattern paint colour 0.
void fill(GRECT r, int pattern, int color);
// Transparent pattern: only the 1-bits paint (DISABLED lays pattern 4 in white this way).
// Text under a dither stays readable; only pattern 7 removes it from the text layer.
void fill_transparent(GRECT r, int pattern, int color);
void frame(GRECT r, int color); // 1-pixel outline along the rectangle's edge
void hline(int x1, int x2, int y, int color);
void vline(int x, int y1, int y2, int color);
void line(int x1, int y1, int x2, int y2, int color);
void xor_rect(GRECT r);         // inverts every pixel (white <-> black)
void xor_frame_dotted(GRECT r); // every other pixel of the outline, inverted

// Text in code page 437 at x, y (top left of the first cell): len characters, fewer if a NUL
// comes first (len < 0: up to the NUL). Transparent draws only the glyphs' pixels; replace
// paints the cells in colour 0 first. Characters whose cells meet the clip join the text layer.
void text(int x, int y, const char* s, int len, Font font, int color, bool replace);
int font_w(Font font);
int font_h(Font font);
void tick_glyph(int x, int y, int color); // the CHECKED mark (8 x 16)

// One bit a pixel, rows of wb bytes, MSB leftmost; 1-bits in color, 0-bits untouched.
// This byte order is the device format of vr_trnfm (see workstation.h).
void blit_mono(int x, int y, const uint8_t* data, int wb, int hl, int color);
// The same from pixel (src_x, src_y) of the bitmap to its right and bottom end.
void blit_mono_from(int x, int y, const uint8_t* data, int wb, int hl, int src_x, int src_y,
                    int color);

// What a person can read: runs of text in drawing order, covered parts left out.
struct TextRun {
    int16_t x, y;
    std::string s; // code page 437
    Font font = Font::System;
};
std::vector<TextRun> text_runs();

// A saved screen area (pixels and the text under it) for menus and alerts. Both ignore the
// clip; the area is limited to the screen.
struct SavedArea {
    GRECT area{};
    std::vector<uint8_t> pixels;
    std::vector<TextRun> runs;
};
SavedArea save_area(GRECT r);
void restore_area(const SavedArea& saved);

// PNG of the screen, or of the part of it that area covers (an area of width 0: all of it);
// false with a message on stderr when it cannot be written.
bool write_png(const std::string& path, GRECT area = {});

// Redraw counters for tests and benchmarks.
uint64_t pixels_painted();

} // namespace host::vdi
