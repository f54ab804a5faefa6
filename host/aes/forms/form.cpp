// form_do and its pieces. The form owns the mouse and the keyboard while it runs: it reads
// input_next itself, so neither the menus nor the window manager see a click, and the
// accessory's event loop waits until an exit object is chosen.
#include "host/aes/forms/form.h"

#include "gem/aes.h"
#include "host/aes/forms/edit.h"
#include "host/aes/forms/field.h"
#include "host/aes/forms/graf.h"
#include "host/aes/forms/modal_scope.h"
#include "host/aes/objects/objects.h"
#include "host/aes/queue/modal.h"
#include "host/aes/queue/queue.h"
#include "host/aes/windows/windows.h"
#include "host/core/session.h"
#include "host/core/sound.h"
#include "host/vdi/screen.h"

#include <cstring>

namespace host::aes {
namespace {

constexpr int16_t kMaxObjects = 4096; // a tree without LASTOB is searched no further
constexpr std::size_t kMaxButtonText = 256;
constexpr int16_t kOutline_px = 3; // what OUTLINED and SHADOWED add around a root

int16_t next_field(OBJECT* tree, int16_t from) {
    int16_t last = form_last_object(tree);
    for (int32_t obj = from + 1; obj <= last; ++obj)
        if (form_is_field(tree, static_cast<int16_t>(obj)))
            return static_cast<int16_t>(obj);
    return 0;
}

int16_t previous_field(OBJECT* tree, int16_t from) {
    for (int16_t obj = static_cast<int16_t>(from - 1); obj > 0; --obj)
        if (form_is_field(tree, obj))
            return obj;
    return 0;
}

int16_t first_default(OBJECT* tree) {
    int16_t last = form_last_object(tree);
    for (int32_t obj = 0; obj <= last; ++obj) {
        const OBJECT& o = tree[obj];
        if ((o.ob_flags & DEFAULT) && !(o.ob_state & DISABLED) &&
            !form_is_hidden(tree, static_cast<int16_t>(obj)))
            return static_cast<int16_t>(obj);
    }
    return kFormGoOn;
}

void set_state(OBJECT* tree, int16_t obj, uint16_t state) {
    objc_change(tree, obj, 0, 0, 0, vdi::screen_w(), vdi::screen_h(), static_cast<int16_t>(state),
                1);
}

// Tab and Down go to the next field, Shift-Tab and Up to the previous one, without wrapping;
// Return chooses the default object; every other key goes to the field with the cursor.
int16_t handle_key(FormRun& run, uint16_t key) {
    switch (key) {
    case KEY_TAB:
    case KEY_DOWN:
        if (int16_t next = next_field(run.tree, run.field))
            form_move_cursor(run, next);
        return kFormGoOn;
    case KEY_SHIFT_TAB:
    case KEY_UP:
        if (int16_t previous = previous_field(run.tree, run.field))
            form_move_cursor(run, previous);
        return kFormGoOn;
    case KEY_RETURN: {
        int16_t def = first_default(run.tree);
        if (def != kFormGoOn)
            set_state(run.tree, def, run.tree[def].ob_state | SELECTED);
        return def;
    }
    default:
        if (run.field > 0)
            objc_edit(run.tree, run.field, static_cast<int16_t>(key), &run.idx, ED_CHAR);
        return kFormGoOn;
    }
}

// A radio button is selected at once and its selected siblings are set normal.
void select_radio(OBJECT* tree, int16_t obj) {
    int16_t parent = tree_parent(tree, obj);
    if (parent >= 0) {
        for (int16_t sib = tree[parent].ob_head; sib != parent && sib >= 0; sib = tree[sib].ob_next)
            if (sib != obj && (tree[sib].ob_flags & RBUTTON) && (tree[sib].ob_state & SELECTED))
                set_state(tree, sib, tree[sib].ob_state & ~SELECTED);
    }
    set_state(tree, obj, tree[obj].ob_state | SELECTED);
}

// What a press on a selectable object does to its state: radio buttons and touch-exit
// objects change at once, the others follow the mouse until the release.
void press_selectable(OBJECT* tree, int16_t obj) {
    const OBJECT& o = tree[obj];
    if (o.ob_flags & RBUTTON)
        select_radio(tree, obj);
    else if (o.ob_flags & TOUCHEXIT)
        set_state(tree, obj, o.ob_state ^ SELECTED);
    else
        graf_watchbox(tree, obj, static_cast<int16_t>(o.ob_state ^ SELECTED),
                      static_cast<int16_t>(o.ob_state));
}

// GEM's form button: a press on an object of the form. A touch-exit object ends the form at
// once, after the wait for a second click: a double click is one exit, with bit 15 set. The
// other objects do not look at the clicks and do not wait for them.
int16_t handle_press(FormRun& run, int16_t obj, const InputEvent& press) {
    OBJECT* tree = run.tree;
    bool enabled = !(tree[obj].ob_state & DISABLED);
    bool touch_exit = enabled && (tree[obj].ob_flags & TOUCHEXIT);
    int clicks = touch_exit ? input_count_clicks(press, 2) : 1;
    if (enabled && (tree[obj].ob_flags & SELECTABLE))
        press_selectable(tree, obj);
    if (touch_exit)
        return static_cast<int16_t>(clicks == 2 ? obj | FORM_DOUBLE_CLICK : obj);
    graf_wait_release();
    if (enabled && (tree[obj].ob_flags & EXIT) && (tree[obj].ob_state & SELECTED))
        return obj;
    if (obj != run.field && form_is_field(tree, obj))
        form_move_cursor(run, obj);
    return kFormGoOn;
}

GRECT outlined_root(OBJECT* tree) {
    GRECT r = tree_screen_rect(tree, ROOT);
    if (tree[ROOT].ob_state & (OUTLINED | SHADOWED))
        r = {int16_t(r.g_x - kOutline_px), int16_t(r.g_y - kOutline_px),
             int16_t(r.g_w + 2 * kOutline_px), int16_t(r.g_h + 2 * kOutline_px)};
    return r;
}

ModalField field_info(const FormRun& run, int16_t obj) {
    const TEDINFO& ted = *edit_field_ted(run.tree, obj);
    ModalField f;
    f.object = obj;
    f.text.assign(ted.te_ptext, static_cast<std::size_t>(field_text_len(ted)));
    f.tmplt = std::string(field_template(ted));
    f.rect = tree_screen_rect(run.tree, obj);
    f.cursor = obj == run.field ? run.idx : -1;
    return f;
}

ModalButton button_info(OBJECT* tree, int16_t obj) {
    ModalButton b;
    b.object = obj;
    if (const char* s = ob_string(tree[obj]))
        b.text.assign(s, strnlen(s, kMaxButtonText));
    b.rect = tree_screen_rect(tree, obj);
    b.is_default = (tree[obj].ob_flags & DEFAULT) != 0;
    return b;
}

} // namespace

bool form_is_hidden(OBJECT* tree, int16_t obj) {
    for (int16_t o = obj; o >= 0; o = tree_parent(tree, o))
        if (tree[o].ob_flags & HIDETREE)
            return true;
    return false;
}

bool form_is_field(OBJECT* tree, int16_t obj) {
    const OBJECT& o = tree[obj];
    return (o.ob_flags & EDITABLE) && !(o.ob_state & DISABLED) && edit_field_ted(tree, obj) &&
           !form_is_hidden(tree, obj);
}

int16_t form_last_object(const OBJECT* tree) {
    int16_t obj = 0;
    while (obj < kMaxObjects - 1 && !(tree[obj].ob_flags & LASTOB))
        ++obj;
    return obj;
}

FormRun form_begin(OBJECT* tree, int16_t start) {
    FormRun run{tree, 0, 0};
    int16_t field = start == 0 ? next_field(tree, 0) : start;
    if (field > 0 && field <= form_last_object(tree) && form_is_field(tree, field))
        form_move_cursor(run, field);
    return run;
}

void form_move_cursor(FormRun& run, int16_t field) {
    if (run.field > 0)
        objc_edit(run.tree, run.field, 0, &run.idx, ED_END);
    run.field = field;
    run.idx = 0;
    if (run.field > 0)
        objc_edit(run.tree, run.field, 0, &run.idx, ED_INIT);
}

void form_end(FormRun& run) {
    form_move_cursor(run, 0);
}

int16_t form_handle(FormRun& run, const InputEvent& ev) {
    switch (ev.kind) {
    case InputKind::Key:
        return handle_key(run, ev.key);
    case InputKind::Press: {
        int16_t obj = objc_find(run.tree, ROOT, MAX_DEPTH, ev.x, ev.y);
        if (obj < 0) {
            sound::tone(kBeep_hz, kBeep_ticks);
            return kFormGoOn;
        }
        return handle_press(run, obj, ev);
    }
    case InputKind::Move:
    case InputKind::Release:
        return kFormGoOn;
    }
    return kFormGoOn;
}

int16_t form_answer_end(FormRun& run) {
    if (!session::quit_requested() || first_default(run.tree) == kFormGoOn ||
        !session::take_end_answer())
        return kFormGoOn;
    return handle_key(run, KEY_RETURN);
}

std::optional<InputEvent> form_next_input() {
    modal_set_waiting(true);
    std::optional<InputEvent> ev = input_next(std::nullopt);
    modal_set_waiting(false);
    return ev;
}

void form_publish_dialog(const FormRun& run) {
    ModalInfo info;
    info.kind = ModalInfo::Kind::Dialog;
    info.rect = outlined_root(run.tree);
    int16_t last = form_last_object(run.tree);
    for (int32_t k = 1; k <= last; ++k) {
        int16_t obj = static_cast<int16_t>(k);
        const OBJECT& o = run.tree[obj];
        if (form_is_hidden(run.tree, obj))
            continue;
        if ((o.ob_flags & EDITABLE) && edit_field_ted(run.tree, obj))
            info.fields.push_back(field_info(run, obj));
        if ((o.ob_type & 0xFF) == G_BUTTON && (o.ob_flags & SELECTABLE))
            info.buttons.push_back(button_info(run.tree, obj));
    }
    modal_info() = std::move(info);
}

} // namespace host::aes

int16_t form_do(OBJECT* tree, int16_t start) {
    using namespace host::aes;
    if (!tree)
        return kFormGoOn;
    ModalScope scope;
    FormRun run = form_begin(tree, start);
    int16_t exit = kFormGoOn;
    while (exit == kFormGoOn) {
        form_publish_dialog(run);
        exit = form_answer_end(run);
        if (exit != kFormGoOn)
            break;
        if (auto ev = form_next_input())
            exit = form_handle(run, *ev);
    }
    form_end(run);
    return exit;
}

int16_t form_center(OBJECT* tree, int16_t* x, int16_t* y, int16_t* w, int16_t* h) {
    using namespace host::aes;
    if (!tree)
        return 0;
    OBJECT& root = tree[ROOT];
    int free_w = host::vdi::screen_w() - root.ob_width;
    root.ob_x = static_cast<int16_t>((free_w >= 0 ? free_w / 2 : (free_w - 1) / 2) & ~7);
    root.ob_y = static_cast<int16_t>(kMenuBar.g_h +
                                     (host::vdi::screen_h() - kMenuBar.g_h - root.ob_height) / 2);
    GRECT r = outlined_root(tree);
    if (x)
        *x = r.g_x;
    if (y)
        *y = r.g_y;
    if (w)
        *w = r.g_w;
    if (h)
        *h = r.g_h;
    return 1;
}

int16_t form_dial(int16_t flag, int16_t, int16_t, int16_t, int16_t, int16_t bx, int16_t by,
                  int16_t bw, int16_t bh) {
    // FMD_START saves nothing and GROW / SHRINK draw nothing on the PC; FINISH has the
    // desktop and the windows under the box drawn again.
    if (flag == FMD_FINISH)
        host::aes::windows_redraw_area({bx, by, bw, bh});
    return 1;
}
