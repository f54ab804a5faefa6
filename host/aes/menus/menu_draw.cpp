// Menu drawing as GEM's objects look: titles and items are black text without background,
// a selected title is inverted, a disabled item gets the white dither over it, a checked
// one the tick, and a drop-down box is white with a one-pixel black border outside it.
#include "host/aes/menus/menu_draw.h"

#include "host/aes/windows/frame_draw.h"
#include "host/aes/windows/windows.h"
#include "host/core/rect.h"

#include <algorithm>

namespace host::aes {
namespace {

constexpr GRECT kScreen{0, 0, vdi::kScreenW, vdi::kScreenH};
constexpr int kDisabledPattern = 4;

GRECT grow(GRECT r) {
    return rect_shrink(r, -1);
}

// The part of a title that is inverted: above the bar's foot line.
GRECT title_face(const MenuTitle& t) {
    return rect_intersect(t.rect,
                          {kMenuBar.g_x, kMenuBar.g_y, kMenuBar.g_w, int16_t(kMenuBar.g_h - 1)});
}

void draw_label(GRECT r, const std::string& text) {
    const int len = std::min<int>(static_cast<int>(text.size()), r.g_w / kCharW);
    if (len > 0)
        vdi::text(r.g_x, r.g_y + (r.g_h - kCharH) / 2, text.data(), len, vdi::Font::System, BLACK,
                  false);
}

void draw_item(const MenuItem& item) {
    draw_label(item.rect, item.text);
    if (item.checked)
        vdi::tick_glyph(item.rect.g_x + 2, item.rect.g_y, BLACK);
    if (item.disabled)
        vdi::fill_transparent(item.rect, kDisabledPattern, WHITE);
}

} // namespace

void menu_draw_bar(const MenuBar& bar) {
    ScreenClipKeeper keep_clip;
    vdi::set_clip(&kMenuBar);
    vdi::fill(kMenuBar, 0, WHITE);
    vdi::hline(kMenuBar.g_x, kMenuBar.g_x + kMenuBar.g_w - 1, kMenuBar.g_y + kMenuBar.g_h - 1,
               BLACK);
    for (const MenuTitle& t : bar.titles)
        menu_draw_title(t, t.selected);
}

void menu_draw_title(const MenuTitle& title, bool selected) {
    ScreenClipKeeper keep_clip;
    vdi::set_clip(&kMenuBar);
    const GRECT face = title_face(title);
    vdi::fill(face, 0, WHITE);
    draw_label(title.rect, title.text);
    if (selected)
        vdi::xor_rect(face);
}

vdi::SavedArea menu_drop_box(const MenuTitle& title) {
    ScreenClipKeeper keep_clip;
    vdi::set_clip(nullptr);
    vdi::SavedArea under = vdi::save_area(rect_intersect(grow(title.box), kScreen));
    vdi::fill(title.box, 0, WHITE);
    vdi::frame(grow(title.box), BLACK);
    for (const MenuItem& item : title.items)
        draw_item(item);
    return under;
}

void menu_lift_box(const vdi::SavedArea& under) {
    ScreenClipKeeper keep_clip;
    vdi::set_clip(nullptr);
    vdi::restore_area(under);
}

void menu_invert_item(const MenuItem& item) {
    ScreenClipKeeper keep_clip;
    vdi::set_clip(nullptr);
    vdi::xor_rect(item.rect);
}

} // namespace host::aes
