// One object, drawn the way the PC AES draws it: the box part (border rings, then the fill),
// the text or image part, then the states OUTLINED, SHADOWED, CHECKED, CROSSED, DISABLED and
// SELECTED in that order, so a disabled and selected object shows its dither inverted.
#include "host/aes/objects/object_draw.h"

#include "host/aes/objects/objects.h"
#include "host/aes/objects/ted_text.h"
#include "host/core/rect.h"
#include "host/vdi/screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace host::aes {

namespace {

using vdi::Font;

// A border this thick already covers the whole screen; thicker ones paint nothing more.
constexpr int kMaxBorder = 640;
constexpr int kCellW = 8, kCellH = 16;

// The colour word of packed boxes and TEDINFOs.
struct ColorWord {
    int border, text;
    bool replace; // text cells painted in colour 0 behind the glyphs
    int pattern, fill;
};

ColorWord decode_colors(uint16_t word) {
    return {(word >> 12) & 15, (word >> 8) & 15, (word & 0x80) != 0, (word >> 4) & 7, word & 15};
}

// Buttons ignore any colour: black border, white hollow interior.
constexpr ColorWord kButtonColors{BLACK, BLACK, false, 0, WHITE};

int16_t clamp16(int v) {
    return int16_t(std::clamp(v, -32768, 32767));
}

GRECT grow(GRECT r, int by) {
    return {clamp16(r.g_x - by), clamp16(r.g_y - by), clamp16(r.g_w + 2 * by),
            clamp16(r.g_h + 2 * by)};
}

int border_of(const OBJECT& o) {
    return std::clamp<int>(object_thickness(o), -kMaxBorder, kMaxBorder);
}

uint16_t type_of(const OBJECT& o) {
    return o.ob_type & 0xFF;
}

const TEDINFO* ted_of(const OBJECT& o) {
    return reinterpret_cast<const TEDINFO*>(object_spec(o));
}

const char* string_of(const OBJECT& o) {
    return reinterpret_cast<const char*>(object_spec(o));
}

// Border rings: t > 0 from the edge inwards; t < 0 the edge ring and |t| rings outside.
// The fill covers the interior, or with t <= 0 the whole rectangle (over the edge ring).
void draw_box(GRECT r, int t, const ColorWord& c, bool filled) {
    if (t > 0)
        for (int i = 0; i < t; ++i)
            vdi::frame(grow(r, -i), c.border);
    else if (t < 0)
        for (int i = 0; i <= -t; ++i)
            vdi::frame(grow(r, i), c.border);
    if (filled)
        vdi::fill(t > 0 ? grow(r, -t) : r, c.pattern, c.fill);
}

// G_STRING, G_TITLE and G_BUTTON text: black, transparent, system font, never truncated.
GRECT plain_text_rect(const OBJECT& o, GRECT r) {
    const char* s = string_of(o);
    int len = s ? int(std::strlen(s)) : 0;
    int x = type_of(o) == G_BUTTON ? r.g_x + (r.g_w - len * kCellW) / 2 : r.g_x;
    return {clamp16(x), clamp16(r.g_y + (r.g_h - kCellH) / 2), clamp16(len * kCellW), kCellH};
}

void draw_plain_text(const OBJECT& o, GRECT r) {
    const char* s = string_of(o);
    if (!s)
        return;
    GRECT at = plain_text_rect(o, r);
    vdi::text(at.g_x, at.g_y, s, -1, Font::System, BLACK, false);
}

void draw_packed_box(const OBJECT& o, GRECT r) {
    auto packed = uint32_t(object_spec(o));
    ColorWord c = decode_colors(uint16_t(packed));
    int t = border_of(o);
    draw_box(r, t, c, type_of(o) != G_IBOX);
    if (type_of(o) != G_BOXCHAR)
        return;
    const char ch[2] = {char(packed >> 24), 0};
    TextPlace at = text_place(object_interior(o, r), 1, Font::System, 2);
    if (at.count)
        vdi::text(at.x, at.y, ch, 1, Font::System, c.text, c.replace);
}

// G_TEXT and G_FTEXT draw no box, whatever their thickness; the boxed kinds do.
void draw_ted(const OBJECT& o, GRECT r, bool boxed) {
    const TEDINFO* ted = ted_of(o);
    if (!ted)
        return;
    ColorWord c = decode_colors(uint16_t(ted->te_color));
    if (boxed)
        draw_box(r, border_of(o), c, true);
    auto font = ted_font(ted->te_font);
    if (!font)
        return;
    std::string shown = ted_display(*ted, type_of(o));
    TextPlace at = text_place(object_interior(o, r), int(shown.size()), *font, ted->te_just);
    if (at.count)
        vdi::text(at.x, at.y, shown.data(), at.count, *font, c.text, c.replace);
}

void draw_button(const OBJECT& o, GRECT r) {
    draw_box(r, border_of(o), kButtonColors, true);
    draw_plain_text(o, r);
}

// The bitmap's own size decides what is drawn; the object's width and height do not.
GRECT image_rect(const BITBLK& b, GRECT r) {
    return {r.g_x, r.g_y, clamp16(b.bi_wb * 8 - b.bi_x), clamp16(b.bi_hl - b.bi_y)};
}

void draw_image(const OBJECT& o, GRECT r) {
    auto* b = reinterpret_cast<const BITBLK*>(object_spec(o));
    if (!b || !b->bi_pdata)
        return;
    vdi::blit_mono_from(r.g_x, r.g_y, reinterpret_cast<const uint8_t*>(b->bi_pdata), b->bi_wb,
                        b->bi_hl, b->bi_x, b->bi_y, b->bi_color);
}

int border_color(const OBJECT& o) {
    switch (type_of(o)) {
    case G_BOX:
    case G_IBOX:
    case G_BOXCHAR:
        return decode_colors(uint16_t(object_spec(o))).border;
    case G_TEXT:
    case G_BOXTEXT:
    case G_FTEXT:
    case G_FBOXTEXT:
        return ted_of(o) ? decode_colors(uint16_t(ted_of(o)->te_color)).border : BLACK;
    default:
        return BLACK;
    }
}

// The border's outer edge, where a shadow starts.
GRECT outer_edge(GRECT r, int t) {
    return t < 0 ? grow(r, -t) : r;
}

// Strips 2a wide right of and below the border's outer edge, set in by a at the top and left.
void draw_shadow(GRECT r, int t, int color) {
    int a = std::abs(t);
    GRECT e = outer_edge(r, t);
    vdi::fill({clamp16(e.g_x + e.g_w), clamp16(e.g_y + a), clamp16(2 * a), clamp16(e.g_h + a)}, 7,
              color);
    vdi::fill({clamp16(e.g_x + a), clamp16(e.g_y + e.g_h), clamp16(e.g_w - a), clamp16(2 * a)}, 7,
              color);
}

void draw_outline(GRECT r) {
    vdi::frame(grow(r, 3), BLACK);
    vdi::frame(grow(r, 2), WHITE);
    vdi::frame(grow(r, 1), WHITE);
}

void draw_cross(GRECT in) {
    int right = in.g_x + in.g_w - 1, bottom = in.g_y + in.g_h - 1;
    vdi::line(in.g_x, in.g_y, right, bottom, WHITE);
    vdi::line(right, in.g_y, in.g_x, bottom, WHITE);
}

void draw_states(const OBJECT& o, GRECT r) {
    uint16_t state = o.ob_state;
    int t = border_of(o);
    GRECT in = object_interior(o, r);
    if (state & OUTLINED)
        draw_outline(r);
    if ((state & SHADOWED) && t != 0)
        draw_shadow(r, t, border_color(o));
    if (state & CHECKED)
        vdi::tick_glyph(in.g_x + 2, in.g_y, BLACK);
    if ((state & CROSSED) && in.g_w > 0 && in.g_h > 0)
        draw_cross(in);
    if (state & DISABLED)
        vdi::fill_transparent(in, 4, WHITE);
    if (state & SELECTED)
        vdi::xor_rect(in);
}

} // namespace

GRECT object_interior(const OBJECT& o, GRECT r) {
    int t = border_of(o);
    return t > 0 ? grow(r, -t) : r;
}

void draw_object(const OBJECT& o, GRECT r) {
    switch (type_of(o)) {
    case G_BOX:
    case G_IBOX:
    case G_BOXCHAR:
        draw_packed_box(o, r);
        break;
    case G_TEXT:
    case G_FTEXT:
        draw_ted(o, r, false);
        break;
    case G_BOXTEXT:
    case G_FBOXTEXT:
        draw_ted(o, r, true);
        break;
    case G_BUTTON:
        draw_button(o, r);
        break;
    case G_STRING:
    case G_TITLE:
        draw_plain_text(o, r);
        break;
    case G_IMAGE:
        draw_image(o, r);
        break;
    default:
        break; // G_USERDEF and G_ICON are not drawn by this host
    }
    draw_states(o, r);
}

GRECT object_extent(const OBJECT& o, GRECT r) {
    int t = border_of(o);
    GRECT e = outer_edge(r, t);
    if ((o.ob_state & SHADOWED) && t != 0) {
        int a = std::abs(t);
        e = rect_union(e, {e.g_x, e.g_y, clamp16(e.g_w + 2 * a), clamp16(e.g_h + 2 * a)});
    }
    if (o.ob_state & OUTLINED)
        e = rect_union(e, grow(r, 3));
    if (o.ob_state & CHECKED) {
        GRECT in = object_interior(o, r);
        e = rect_union(e, {clamp16(in.g_x + 2), in.g_y, kCellW, kCellH});
    }
    switch (type_of(o)) {
    case G_STRING:
    case G_TITLE:
    case G_BUTTON:
        return rect_union(e, plain_text_rect(o, r));
    case G_IMAGE:
        if (auto* b = reinterpret_cast<const BITBLK*>(object_spec(o)))
            return rect_union(e, image_rect(*b, r));
        return e;
    default:
        return e;
    }
}

} // namespace host::aes
