// objc_edit: the field model of field.h on the screen. The text is placed by the object
// drawer's own rule (text_place in the interior), so the cursor line lies exactly between
// the characters it separates.
#include "host/aes/forms/edit.h"

#include "gem/aes.h"
#include "host/aes/forms/draw_scope.h"
#include "host/aes/forms/field.h"
#include "host/aes/objects/objects.h"
#include "host/aes/objects/ted_text.h"
#include "host/core/rect.h"
#include "host/vdi/screen.h"

#include <algorithm>

namespace host::aes {
namespace {

constexpr int kCursorOverhang_px = 3; // the cursor reaches this far above and below its cell

// The characters from text index from to the end of the formatted text are drawn again.
// The tree is drawn from its root, clipped to them: a G_FTEXT paints no background of its
// own, and whatever lies behind the field must come back where characters went away.
void redraw_from(OBJECT* tree, int16_t obj, int from) {
    const TEDINFO& ted = *edit_field_ted(tree, obj);
    FieldPlace place = edit_field_place(tree, obj);
    // Every change moves all the characters of a right-justified field.
    int first = ted.te_just == kJustRight ? 0 : field_screen_pos(ted, from);
    int x1 = place.x + first * place.cell_w;
    int x2 = place.x + place.len * place.cell_w;
    GRECT span = rect_intersect({int16_t(x1), place.y, int16_t(x2 - x1), place.cell_h},
                                tree_screen_rect(tree, obj));
    // A width or height of 0 would switch objc_draw's clipping off.
    if (rect_empty(span))
        return;
    DrawScope scope;
    objc_draw(tree, ROOT, MAX_DEPTH, span.g_x, span.g_y, span.g_w, span.g_h);
}

} // namespace

TEDINFO* edit_field_ted(OBJECT* tree, int16_t obj) {
    if (!tree || obj < 0)
        return nullptr;
    const OBJECT& o = tree[obj];
    uint16_t type = o.ob_type & 0xFF;
    if ((type != G_FTEXT && type != G_FBOXTEXT) || object_spec_absent(o) || !object_spec(o))
        return nullptr;
    return reinterpret_cast<TEDINFO*>(object_spec(o));
}

FieldPlace edit_field_place(OBJECT* tree, int16_t obj) {
    const TEDINFO& ted = *edit_field_ted(tree, obj);
    vdi::Font font = ted_font(ted.te_font).value_or(vdi::Font::System);
    FieldPlace place;
    place.cell_w = static_cast<int16_t>(vdi::font_w(font));
    place.cell_h = static_cast<int16_t>(vdi::font_h(font));
    place.len = static_cast<int16_t>(field_template(ted).size());
    GRECT box = tree_interior(tree, obj);
    TextPlace at = text_place(box, place.len, font, ted.te_just);
    if (at.count > 0) {
        place.x = at.x;
        place.y = at.y;
    } else {
        // Too small for any character: the text is not drawn, the cursor keeps to the box.
        place.x = box.g_x;
        place.y = static_cast<int16_t>(box.g_y + (box.g_h - place.cell_h + 1) / 2);
    }
    return place;
}

GRECT edit_cursor_rect(OBJECT* tree, int16_t obj, int idx) {
    FieldPlace place = edit_field_place(tree, obj);
    int x = place.x + field_screen_pos(*edit_field_ted(tree, obj), idx) * place.cell_w;
    return {int16_t(x), int16_t(place.y - kCursorOverhang_px), 1,
            int16_t(place.cell_h + 2 * kCursorOverhang_px)};
}

void edit_xor_cursor(OBJECT* tree, int16_t obj, int idx) {
    DrawScope scope;
    vdi::xor_rect(edit_cursor_rect(tree, obj, idx));
}

} // namespace host::aes

int16_t objc_edit(OBJECT* tree, int16_t obj, int16_t key, int16_t* idx, int16_t kind) {
    using namespace host::aes;
    TEDINFO* ted = obj > 0 && idx ? edit_field_ted(tree, obj) : nullptr;
    if (!ted)
        return 0;
    switch (kind) {
    case ED_START:
        return 1;
    case ED_INIT:
        *idx = static_cast<int16_t>(field_text_len(*ted));
        edit_xor_cursor(tree, obj, *idx);
        return 1;
    case ED_CHAR: {
        edit_xor_cursor(tree, obj, *idx);
        FieldEdit edit = field_key(*ted, *idx, static_cast<uint16_t>(key));
        if (edit.changed_from >= 0)
            redraw_from(tree, obj, edit.changed_from);
        *idx = static_cast<int16_t>(edit.idx);
        edit_xor_cursor(tree, obj, *idx);
        return 1;
    }
    case ED_END:
        edit_xor_cursor(tree, obj, *idx);
        return 1;
    default:
        return 0;
    }
}
