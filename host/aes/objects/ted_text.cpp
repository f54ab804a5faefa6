// TEDINFO text. Placement follows the PC AES: the slack is what the box leaves beside the
// text; centring adds (slack + 1) / 2, right adds it all; with the system font and a slack
// of more than 16 pixels x is snapped to a multiple of 8 (text on byte boundaries draws fast
// on the PC's planar screen), always towards the inside of the box.
#include "host/aes/objects/ted_text.h"

#include <algorithm>
#include <cstring>

namespace host::aes {

namespace {

constexpr int16_t kJustRight = 1;
constexpr int16_t kJustCentre = 2;

int snap_to_byte(int x, int16_t just) {
    switch (just) {
    case kJustRight:
        return x & ~7;
    case kJustCentre:
        return (x + 4) & ~7;
    default:
        return (x + 7) & ~7; // left
    }
}

} // namespace

std::optional<vdi::Font> ted_font(int16_t te_font) {
    if (te_font == kFontSystem)
        return vdi::Font::System;
    if (te_font == kFontSmall)
        return vdi::Font::Small;
    return std::nullopt;
}

std::string ted_typed(const TEDINFO& ted) {
    if (!ted.te_ptext || ted.te_ptext[0] == '@')
        return {};
    return ted.te_ptext;
}

std::string ted_formatted(const TEDINFO& ted) {
    if (!ted.te_ptmplt)
        return {};
    std::string shown = ted.te_ptmplt;
    std::string typed = ted_typed(ted);
    if (ted.te_just == kJustRight) {
        auto next = typed.rbegin();
        for (auto place = shown.rbegin(); place != shown.rend() && next != typed.rend(); ++place)
            if (*place == '_')
                *place = *next++;
    } else {
        auto next = typed.begin();
        for (auto place = shown.begin(); place != shown.end() && next != typed.end(); ++place)
            if (*place == '_')
                *place = *next++;
    }
    return shown;
}

std::string ted_display(const TEDINFO& ted, uint16_t type) {
    if (type == G_FTEXT || type == G_FBOXTEXT)
        return ted_formatted(ted);
    return ted.te_ptext ? std::string(ted.te_ptext) : std::string();
}

TextPlace text_place(GRECT box, int len, vdi::Font font, int16_t just) {
    int cell_w = vdi::font_w(font), cell_h = vdi::font_h(font);
    TextPlace place;
    if (box.g_h < cell_h || box.g_w < cell_w || len <= 0)
        return place;
    place.count = std::min(len, box.g_w / cell_w);
    int slack = box.g_w - place.count * cell_w;
    int x = box.g_x;
    if (just == kJustCentre)
        x += (slack + 1) / 2;
    else if (just == kJustRight)
        x += slack;
    if (font == vdi::Font::System && slack > 16)
        x = snap_to_byte(x, just);
    place.x = int16_t(x);
    place.y = int16_t(box.g_y + (box.g_h - cell_h + 1) / 2);
    return place;
}

} // namespace host::aes
