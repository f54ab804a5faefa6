// The AES object calls: rsrc_obfix, objc_draw, objc_find, objc_offset, objc_change, and the
// tree helpers. Trees are GEM's: children of P run from P.ob_head along ob_next until the
// link leads back to P. Every walk is bounded, so a malformed tree cannot hang the AES.
#include "host/aes/objects/objects.h"

#include "gem/aes.h"
#include "host/aes/objects/object_draw.h"
#include "host/aes/queue/queue.h"
#include "host/core/rect.h"
#include "host/vdi/screen.h"

#include <cstdint>

namespace host::aes {

namespace {

constexpr int kMaxSteps = 4096; // more links than any tree holds: a cycle
constexpr uint32_t kAbsentSpec = 0xFFFFFFFFu;

bool hidden(const OBJECT& o) {
    return (o.ob_flags & HIDETREE) != 0;
}

GRECT rect_at(const OBJECT& o, int x, int y) {
    return {int16_t(x), int16_t(y), o.ob_width, o.ob_height};
}

// The clip for one AES call: width or height 0 switches clipping off. The caller's clip
// comes back afterwards.
class ClipScope {
  public:
    ClipScope(int16_t x, int16_t y, int16_t w, int16_t h) : saved_(vdi::clip()) {
        GRECT r{x, y, w, h};
        clipped_ = w != 0 && h != 0;
        vdi::set_clip(clipped_ ? &r : nullptr);
    }
    ~ClipScope() { vdi::set_clip(&saved_); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;
    bool clipped() const { return clipped_; }

  private:
    GRECT saved_;
    bool clipped_ = false;
};

// The pointer stays off the screen while the AES draws.
class MouseHidden {
  public:
    MouseHidden() { mouse_hide(); }
    ~MouseHidden() { mouse_show(); }
    MouseHidden(const MouseHidden&) = delete;
    MouseHidden& operator=(const MouseHidden&) = delete;
};

struct DrawWalk {
    OBJECT* tree;
    bool clipped;
    GRECT clip;
    int steps = 0;
};

// Draws obj at its parent's origin (px, py) and its children down to levels more levels.
// A hidden object hides its subtree; one outside the clip is skipped, its children are not.
void draw_subtree(DrawWalk& walk, int16_t obj, int levels, int px, int py) {
    const OBJECT& o = walk.tree[obj];
    if (hidden(o))
        return;
    GRECT r = rect_at(o, px + o.ob_x, py + o.ob_y);
    bool skip = object_spec_absent(o) ||
                (walk.clipped && !host::rect_meets(object_extent(o, r), walk.clip));
    if (!skip)
        draw_object(o, r);
    if (levels <= 0)
        return;
    for (int16_t child = o.ob_head; child != NIL && child != obj;
         child = walk.tree[child].ob_next) {
        if (++walk.steps > kMaxSteps)
            return;
        draw_subtree(walk, child, levels - 1, r.g_x, r.g_y);
    }
}

// The low byte counts cells, the high byte adds signed pixels (129..255 are -127..-1); a
// full line of 80 columns or 25 rows means the whole screen, whatever the screen's size.
int16_t fix_coordinate(int16_t value, int cell_px, int full_cells, int full_px) {
    int cells = value & 0xFF;
    int adjust = (value >> 8) & 0xFF;
    if (adjust > 128)
        adjust -= 256;
    int base = cells == full_cells ? full_px : cells * cell_px;
    return int16_t(base + adjust);
}

} // namespace

uintptr_t object_spec(const OBJECT& o) {
    if (!(o.ob_flags & INDIRECT))
        return o.ob_spec;
    auto* real = reinterpret_cast<const uintptr_t*>(o.ob_spec);
    return real ? *real : 0;
}

bool object_spec_absent(const OBJECT& o) {
    return o.ob_spec == kAbsentSpec || o.ob_spec == UINTPTR_MAX;
}

int16_t object_thickness(const OBJECT& o) {
    switch (o.ob_type & 0xFF) {
    case G_BOX:
    case G_IBOX:
    case G_BOXCHAR: {
        int t = (uint32_t(object_spec(o)) >> 16) & 0xFF;
        return int16_t(t > 128 ? t - 256 : t);
    }
    case G_TEXT:
    case G_BOXTEXT:
    case G_FTEXT:
    case G_FBOXTEXT: {
        auto* ted = reinterpret_cast<const TEDINFO*>(object_spec(o));
        return ted ? ted->te_thickness : 0;
    }
    case G_BUTTON:
        return int16_t(-1 - ((o.ob_flags & EXIT) ? 1 : 0) - ((o.ob_flags & DEFAULT) ? 1 : 0));
    case G_TITLE:
        return 1;
    default:
        return 0;
    }
}

int16_t tree_parent(const OBJECT* tree, int16_t obj) {
    if (!tree || obj < 0)
        return NIL;
    int16_t from = obj;
    for (int steps = 0; steps < kMaxSteps; ++steps) {
        int16_t next = tree[from].ob_next;
        if (next == NIL)
            return NIL;
        if (tree[next].ob_tail == from)
            return next;
        from = next;
    }
    return NIL;
}

GRECT tree_screen_rect(OBJECT* tree, int16_t obj) {
    int16_t x = 0, y = 0;
    objc_offset(tree, obj, &x, &y);
    return rect_at(tree[obj], x, y);
}

GRECT tree_extent(OBJECT* tree, int16_t obj) {
    return object_extent(tree[obj], tree_screen_rect(tree, obj));
}

GRECT tree_interior(OBJECT* tree, int16_t obj) {
    return object_interior(tree[obj], tree_screen_rect(tree, obj));
}

void object_draw_one(OBJECT* tree, int16_t obj) {
    if (!tree || obj < 0 || object_spec_absent(tree[obj]))
        return;
    draw_object(tree[obj], tree_screen_rect(tree, obj));
}

} // namespace host::aes

using namespace host::aes;

int16_t rsrc_obfix(OBJECT* tree, int16_t obj) {
    if (!tree || obj < 0)
        return 0;
    OBJECT& o = tree[obj];
    int w = host::vdi::screen_w(), h = host::vdi::screen_h();
    o.ob_x = fix_coordinate(o.ob_x, 8, 80, w);
    o.ob_y = fix_coordinate(o.ob_y, 16, 25, h);
    o.ob_width = fix_coordinate(o.ob_width, 8, 80, w);
    o.ob_height = fix_coordinate(o.ob_height, 16, 25, h);
    return 1;
}

int16_t objc_offset(OBJECT* tree, int16_t obj, int16_t* x, int16_t* y) {
    int sx = 0, sy = 0;
    int steps = 0;
    for (int16_t at = obj; tree && at != NIL && steps < kMaxSteps;
         at = tree_parent(tree, at), ++steps) {
        sx += tree[at].ob_x;
        sy += tree[at].ob_y;
    }
    if (x)
        *x = int16_t(sx);
    if (y)
        *y = int16_t(sy);
    return 1;
}

int16_t objc_draw(OBJECT* tree, int16_t start, int16_t depth, int16_t cx, int16_t cy, int16_t cw,
                  int16_t ch) {
    if (!tree || start < 0)
        return 0;
    MouseHidden mouse_off;
    ClipScope scope(cx, cy, cw, ch);
    DrawWalk walk{tree, scope.clipped(), host::vdi::clip()};
    GRECT at = tree_screen_rect(tree, start);
    draw_subtree(walk, start, depth, at.g_x - tree[start].ob_x, at.g_y - tree[start].ob_y);
    return 1;
}

int16_t objc_find(OBJECT* tree, int16_t start, int16_t depth, int16_t mx, int16_t my) {
    if (!tree || start < 0 || hidden(tree[start]))
        return NIL;
    GRECT at = tree_screen_rect(tree, start);
    if (!host::rect_contains(at, mx, my))
        return NIL;
    int16_t found = start;
    int steps = 0;
    for (; depth > 0; --depth) {
        // Later children lie on top: the last one that holds the point wins.
        int16_t hit = NIL;
        GRECT hit_rect{};
        const OBJECT& parent = tree[found];
        for (int16_t c = parent.ob_head; c != NIL && c != found && steps < kMaxSteps;
             c = tree[c].ob_next, ++steps) {
            GRECT r = rect_at(tree[c], at.g_x + tree[c].ob_x, at.g_y + tree[c].ob_y);
            if (!hidden(tree[c]) && host::rect_contains(r, mx, my))
                hit = c, hit_rect = r;
        }
        if (hit == NIL)
            break;
        found = hit;
        at = hit_rect;
    }
    return found;
}

int16_t objc_change(OBJECT* tree, int16_t obj, int16_t /*resvd*/, int16_t cx, int16_t cy,
                    int16_t cw, int16_t ch, int16_t newstate, int16_t redraw) {
    if (!tree || obj < 0)
        return 0;
    OBJECT& o = tree[obj];
    auto state = uint16_t(newstate);
    if (object_spec_absent(o) || o.ob_state == state)
        return 1;
    uint16_t old = o.ob_state;
    o.ob_state = state;
    if (!redraw)
        return 1;
    MouseHidden mouse_off;
    ClipScope scope(cx, cy, cw, ch);
    // A change of SELECTED only inverts; other bits changed with it wait for a full redraw.
    if (((old ^ state) & SELECTED) && (o.ob_type & 0xFF) != G_ICON)
        host::vdi::xor_rect(tree_interior(tree, obj));
    else
        object_draw_one(tree, obj);
    return 1;
}
