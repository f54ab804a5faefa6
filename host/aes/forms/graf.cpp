// Mouse tracking, held repeats, the sliding elevator and the moving outline. All run on
// input_next: tracking, repeats and slides until the button is released (repeats with
// deadlines between their steps), the moving outline with short deadlines whose input is put
// back for the caller.
#include "host/aes/forms/graf.h"

#include "gem/aes.h"
#include "host/aes/forms/draw_scope.h"
#include "host/aes/objects/objects.h"
#include "host/aes/queue/queue.h"
#include "host/core/clock.h"
#include "host/core/rect.h"
#include "host/vdi/screen.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace host::aes {
namespace {

// Keys that arrive while the button is held; the caller's next input_next sees them first.
class HeldKeys {
  public:
    void keep(const InputEvent& ev) { keys_.push_back(ev); }
    ~HeldKeys() {
        for (auto it = keys_.rbegin(); it != keys_.rend(); ++it)
            input_unread(*it);
    }

  private:
    std::vector<InputEvent> keys_;
};

void show_state(OBJECT* tree, int16_t obj, int16_t state) {
    objc_change(tree, obj, 0, 0, 0, vdi::screen_w(), vdi::screen_h(), state, 1);
}

// One axis of a move: where box i of a move in steps of step is.
int16_t along(int16_t from, int16_t to, int step, int i) {
    int distance = std::abs(to - from);
    int moved = std::min(distance, step * i);
    return static_cast<int16_t>(to >= from ? from + moved : from - moved);
}

// A short pause in which the front end shows the outline; input that comes meanwhile stays
// queued for whoever waits next.
void pause_for_outline() {
    if (input_pending())
        return;
    if (auto ev = input_next(clock::now_ms() + kMoveboxStep_ms))
        input_unread(*ev);
}

// Each outline is drawn in a scope of its own, so that the mouse is shown again while the
// drag waits for the pointer.
void toggle_outline(GRECT r) {
    DrawScope scope;
    vdi::xor_frame_dotted(r);
}

} // namespace

void graf_wait_release() {
    HeldKeys held;
    while (mouse().left_down) {
        auto ev = input_next(std::nullopt);
        if (ev && ev->kind == InputKind::Key)
            held.keep(*ev);
    }
}

void graf_repeat_held(const std::function<void(int16_t x, int16_t y)>& step) {
    HeldKeys held;
    step(mouse().x, mouse().y);
    uint64_t due_ms = clock::now_ms() + kRepeatDelay_ms;
    while (mouse().left_down) {
        auto ev = input_next(due_ms);
        if (ev && ev->kind == InputKind::Key)
            held.keep(*ev);
        if (ev)
            continue;
        step(mouse().x, mouse().y);
        due_ms = clock::now_ms() + kRepeatStep_ms;
    }
}

int16_t graf_slide_vertical(OBJECT* tree, int16_t track, int16_t elevator) {
    const GRECT bar = tree_screen_rect(tree, track);
    GRECT shown = tree_screen_rect(tree, elevator);
    const int range = bar.g_h - shown.g_h;
    const int grab_y = mouse().y - shown.g_y;
    int offset = shown.g_y - bar.g_y;
    HeldKeys held;
    toggle_outline(shown);
    while (mouse().left_down) {
        auto ev = input_next(std::nullopt);
        if (ev && ev->kind == InputKind::Key)
            held.keep(*ev);
        if (!ev || ev->kind == InputKind::Key)
            continue;
        offset = std::clamp(ev->y - grab_y - bar.g_y, 0, std::max(0, range));
        GRECT next = shown;
        next.g_y = static_cast<int16_t>(bar.g_y + offset);
        if (next.g_y != shown.g_y) {
            toggle_outline(shown);
            toggle_outline(next);
            shown = next;
        }
    }
    toggle_outline(shown);
    return static_cast<int16_t>(range > 0 ? offset * 1000 / range : 0);
}

std::vector<GRECT> graf_move_boxes(int16_t w, int16_t h, int16_t sx, int16_t sy, int16_t dx,
                                   int16_t dy) {
    int dist_x = std::abs(dx - sx), dist_y = std::abs(dy - sy);
    int halvings = std::bit_width(static_cast<unsigned>((dist_x + dist_y) / 2));
    int step_x = std::max(1, halvings ? dist_x / halvings : 0);
    int step_y = std::max(1, halvings ? dist_y / halvings : 0);
    std::vector<GRECT> boxes;
    for (int i = 0; i <= halvings; ++i)
        boxes.push_back({along(sx, dx, step_x, i), along(sy, dy, step_y, i), w, h});
    return boxes;
}

} // namespace host::aes

int16_t graf_watchbox(OBJECT* tree, int16_t obj, int16_t instate, int16_t outstate) {
    using namespace host::aes;
    if (!tree || obj < 0)
        return 0;
    GRECT r = tree_screen_rect(tree, obj);
    MouseState m = mouse();
    bool inside = !m.left_down || host::rect_contains(r, m.x, m.y);
    show_state(tree, obj, inside ? instate : outstate);
    HeldKeys held;
    while (mouse().left_down) {
        auto ev = input_next(std::nullopt);
        if (!ev)
            continue;
        if (ev->kind == host::InputKind::Key) {
            held.keep(*ev);
            continue;
        }
        bool now_inside = host::rect_contains(r, ev->x, ev->y);
        if (now_inside != inside)
            show_state(tree, obj, now_inside ? instate : outstate);
        inside = now_inside;
    }
    return inside ? 1 : 0;
}

int16_t graf_movebox(int16_t w, int16_t h, int16_t sx, int16_t sy, int16_t dx, int16_t dy) {
    using namespace host::aes;
    if (w <= 0 || h <= 0)
        return 1;
    std::vector<GRECT> boxes = graf_move_boxes(w, h, sx, sy, dx, dy);
    DrawScope scope;
    for (GRECT box : boxes) {
        host::vdi::xor_frame_dotted(box);
        pause_for_outline();
    }
    for (GRECT box : boxes)
        host::vdi::xor_frame_dotted(box);
    return 1;
}
