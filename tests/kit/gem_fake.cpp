// The fake GEM of gem_fake.h: AES and VDI calls that answer from fake::state and log.

#include "tests/kit/gem_fake.h"

#include "gem/aes.h"
#include "gem/vdi.h"

#include <cstring>
#include <map>
#include <sstream>

namespace fake {

State state;

namespace {

std::map<int16_t, GRECT> outer_of; // open windows' outer rectangles
size_t next_rect = 0;

void put(int16_t* w1, int16_t* w2, int16_t* w3, int16_t* w4, GRECT r) {
    *w1 = r.g_x;
    *w2 = r.g_y;
    *w3 = r.g_w;
    *w4 = r.g_h;
}

GRECT next_list_rect() {
    return next_rect < state.rects.size() ? state.rects[next_rect++] : GRECT{0, 0, 0, 0};
}

// As rsrc_obfix: cells in the low byte, signed pixels in the high byte; 80 columns or 25 rows
// are the whole screen.
int16_t obfix(int16_t v, int16_t cell, int16_t whole_cells, int16_t whole_px) {
    int16_t cells = int16_t(v & 0xFF);
    int16_t px = int16_t(int8_t(v >> 8));
    return int16_t((cells == whole_cells ? whole_px : cells * cell) + px);
}

// The parent as GEM finds it: along ob_next to the object whose ob_tail is the one left.
int16_t parent_of(const OBJECT* tree, int16_t obj) {
    int16_t from = obj, at = tree[obj].ob_next;
    while (at != NIL && tree[at].ob_tail != from) {
        from = at;
        at = tree[at].ob_next;
    }
    return at;
}

// Return in a dialog: its DEFAULT object.
int16_t default_object(int, OBJECT* tree) {
    for (int16_t obj = 0;; ++obj) {
        if (tree[obj].ob_flags & DEFAULT)
            return obj;
        if (tree[obj].ob_flags & LASTOB)
            return 0;
    }
}

} // namespace

void reset() {
    state = State{};
    state.form_do = default_object;
    outer_of.clear();
    next_rect = 0;
    for (int16_t& word : aes_global)
        word = 0;
    aes_global[10] = 4;
}

void forget_records() {
    static_cast<Records&>(state) = Records{};
}

std::vector<std::string> calls(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : state.log)
        if (line.compare(0, prefix.size(), prefix) == 0)
            out.push_back(line);
    return out;
}

std::vector<int> args_of(const std::string& line) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    std::vector<int> args;
    for (int arg; words >> arg;)
        args.push_back(arg);
    return args;
}

void note(const char* name, std::initializer_list<int> args) {
    std::string line = name;
    for (int a : args)
        line += " " + std::to_string(a);
    state.log.push_back(line);
}

void note_line(const std::string& line) {
    state.log.push_back(line);
}

GRECT work_of(GRECT outer) {
    return {int16_t(outer.g_x + 1), int16_t(outer.g_y + 20), int16_t(outer.g_w - 2),
            int16_t(outer.g_h - 21)};
}

} // namespace fake

using fake::note;
using fake::state;

// ---- Application, events, menus

int16_t aes_global[15];

int16_t appl_init() {
    note("appl_init");
    return 0;
}

int16_t evnt_multi(int16_t flags, int16_t bclicks, int16_t bmask, int16_t bstate, int16_t, int16_t,
                   int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t,
                   int16_t* msg, uint16_t tlc, uint16_t thc, int16_t* mx, int16_t* my,
                   int16_t* mbutton, int16_t* kstate, int16_t* key, int16_t* clicks) {
    note("evnt_multi", {flags, bclicks, bmask, bstate, tlc, thc});
    if (state.inputs.empty())
        throw fake::LoopEnd{};
    fake::Event e = state.inputs.front();
    state.inputs.pop_front();
    std::memcpy(msg, e.msg, sizeof e.msg);
    *mx = e.mx;
    *my = e.my;
    *mbutton = 1;
    *kstate = 0;
    *key = e.key;
    *clicks = 1;
    return e.events;
}

int16_t evnt_timer(uint16_t tlc, uint16_t thc) {
    note("evnt_timer", {tlc, thc});
    state.waits_ms.push_back(uint32_t(thc) << 16 | tlc);
    return 1;
}

int16_t menu_register(int16_t ap_id, const char* text) {
    fake::note_line("menu_register " + std::to_string(ap_id) + " [" + text + "]");
    return state.next_menu_id++;
}

int16_t menu_bar(OBJECT*, int16_t show) {
    note("menu_bar", {show});
    return 1;
}

int16_t menu_tnormal(OBJECT*, int16_t title, int16_t normal) {
    note("menu_tnormal", {title, normal});
    return 1;
}

// ---- Objects

int16_t objc_draw(OBJECT* tree, int16_t start, int16_t depth, int16_t cx, int16_t cy, int16_t cw,
                  int16_t ch) {
    note("objc_draw", {start, depth, cx, cy, cw, ch});
    if (state.on_draw)
        state.on_draw(tree, start, {cx, cy, cw, ch});
    return 1;
}

int16_t objc_find(OBJECT*, int16_t, int16_t, int16_t, int16_t) {
    return state.find_result;
}

int16_t objc_offset(OBJECT* tree, int16_t obj, int16_t* x, int16_t* y) {
    int sx = 0, sy = 0;
    for (int16_t at = obj; at != NIL; at = at == ROOT ? NIL : fake::parent_of(tree, at)) {
        sx += tree[at].ob_x;
        sy += tree[at].ob_y;
    }
    *x = int16_t(sx);
    *y = int16_t(sy);
    return 1;
}

int16_t objc_change(OBJECT* tree, int16_t obj, int16_t, int16_t cx, int16_t cy, int16_t cw,
                    int16_t ch, int16_t newstate, int16_t redraw) {
    note("objc_change", {obj, cx, cy, cw, ch, newstate, redraw});
    tree[obj].ob_state = uint16_t(newstate);
    return 1;
}

// A small stand-in for GEM's field editing: the cursor at the end, characters inserted,
// Backspace and Esc; enough to type into a line.
int16_t objc_edit(OBJECT* tree, int16_t obj, int16_t key, int16_t* idx, int16_t kind) {
    note("objc_edit", {obj, key, *idx, kind});
    TEDINFO* ted = ob_tedinfo(tree[obj]);
    char* text = ted->te_ptext;
    int16_t length = int16_t(std::strlen(text));
    if (kind == ED_INIT)
        *idx = length;
    if (kind != ED_CHAR)
        return 1;
    char c = char(key & 0xFF);
    if (key == KEY_BACKSPACE && *idx > 0) {
        std::memmove(text + *idx - 1, text + *idx, size_t(length - *idx + 1));
        --*idx;
    } else if (key == KEY_ESC) {
        text[0] = '\0';
        *idx = 0;
    } else if (c >= ' ' && length < ted->te_txtlen - 1) {
        std::memmove(text + *idx + 1, text + *idx, size_t(length - *idx + 1));
        text[(*idx)++] = c;
    }
    return 1;
}

// ---- Forms

// The exit object comes back SELECTED, as GEM leaves it.
int16_t form_do(OBJECT* tree, int16_t start) {
    note("form_do", {start});
    state.form_do_starts.push_back(start);
    int16_t exit = state.form_do(state.form_do_calls++, tree);
    tree[exit & 0x7FFF].ob_state |= SELECTED;
    return exit;
}

int16_t form_dial(int16_t flag, int16_t, int16_t, int16_t, int16_t, int16_t bx, int16_t by,
                  int16_t bw, int16_t bh) {
    note("form_dial", {flag, bx, by, bw, bh});
    state.dials.push_back(flag);
    state.dial_areas.push_back({bx, by, bw, bh});
    return 1;
}

// As GEM: the root centred below the menu bar, x on 8 pixels, the rectangle widened by an
// outline's 3 pixels.
int16_t form_center(OBJECT* tree, int16_t* x, int16_t* y, int16_t* w, int16_t* h) {
    OBJECT& root = tree[ROOT];
    root.ob_x = state.center_x ? *state.center_x : int16_t(((640 - root.ob_width) / 2) & ~7);
    root.ob_y = int16_t(19 + (480 - 19 - root.ob_height) / 2);
    int16_t grow = (root.ob_state & OUTLINED) ? 3 : 0;
    *x = int16_t(root.ob_x - grow);
    *y = int16_t(root.ob_y - grow);
    *w = int16_t(root.ob_width + 2 * grow);
    *h = int16_t(root.ob_height + 2 * grow);
    return 1;
}

int16_t form_alert(int16_t defbutton, const char* text) {
    fake::note_line("form_alert " + std::to_string(defbutton) + " " + text);
    state.alerts.push_back(text);
    if (state.while_alert_waits)
        state.while_alert_waits();
    if (state.alert_answers.empty())
        return 1;
    int16_t answer = state.alert_answers.front();
    state.alert_answers.pop_front();
    return answer;
}

int16_t form_error(int16_t code) {
    note("form_error", {code});
    state.errors.push_back(code);
    return 0;
}

int16_t fsel_input(char* path, char* name, int16_t* button) {
    fake::note_line(std::string("fsel_input ") + path + " " + name);
    state.selectors.push_back({path, name, 0});
    *button = 0;
    if (state.selector_answers.empty())
        return 1;
    fake::Selector answer = state.selector_answers.front();
    state.selector_answers.pop_front();
    std::strcpy(path, answer.path.c_str());
    std::strcpy(name, answer.name.c_str());
    *button = answer.button;
    return 1;
}

// ---- Graphics

int16_t graf_handle(int16_t* wchar, int16_t* hchar, int16_t* wbox, int16_t* hbox) {
    note("graf_handle");
    *wchar = 8;
    *hchar = 16;
    *wbox = 19;
    *hbox = 19;
    return 7; // the physical workstation
}

int16_t graf_mouse(int16_t form, void*) {
    note("graf_mouse", {form});
    return 1;
}

// The object shows the state of where the mouse is let go.
int16_t graf_watchbox(OBJECT* tree, int16_t obj, int16_t instate, int16_t outstate) {
    note("graf_watchbox", {obj, instate, outstate});
    tree[obj].ob_state = uint16_t(state.watch_inside ? instate : outstate);
    return state.watch_inside;
}

int16_t graf_movebox(int16_t w, int16_t h, int16_t sx, int16_t sy, int16_t dx, int16_t dy) {
    note("graf_movebox", {w, h, sx, sy, dx, dy});
    return 1;
}

// ---- Windows

int16_t wind_create(int16_t kind, int16_t x, int16_t y, int16_t w, int16_t h) {
    note("wind_create", {kind, x, y, w, h});
    int16_t handle = state.next_handle;
    if (handle > 0)
        ++state.next_handle;
    return handle;
}

int16_t wind_open(int16_t handle, int16_t x, int16_t y, int16_t w, int16_t h) {
    note("wind_open", {handle, x, y, w, h});
    fake::outer_of[handle] = {x, y, w, h};
    return 1;
}

int16_t wind_close(int16_t handle) {
    note("wind_close", {handle});
    return 1;
}

int16_t wind_delete(int16_t handle) {
    note("wind_delete", {handle});
    fake::outer_of.erase(handle);
    return 1;
}

int16_t wind_get(int16_t handle, int16_t field, int16_t* w1, int16_t* w2, int16_t* w3,
                 int16_t* w4) {
    note("wind_get", {handle, field});
    GRECT r = {0, 0, 0, 0};
    switch (field) {
    case WF_WORKXYWH:
        r = handle == 0 ? state.desk : fake::work_of(fake::outer_of[handle]);
        break;
    case WF_CURRXYWH:
        r = fake::outer_of[handle];
        break;
    case WF_TOP:
        r.g_x = state.top;
        break;
    case WF_FIRSTXYWH:
        fake::next_rect = 0;
        r = fake::next_list_rect();
        break;
    case WF_NEXTXYWH:
        r = fake::next_list_rect();
        break;
    }
    fake::put(w1, w2, w3, w4, r);
    return 1;
}

int16_t wind_set(int16_t handle, int16_t field, int16_t w1, int16_t w2, int16_t w3, int16_t w4) {
    note("wind_set", {handle, field, w1, w2, w3, w4});
    if (field == WF_CURRXYWH)
        fake::outer_of[handle] = {w1, w2, w3, w4};
    return 1;
}

int16_t wind_set(int16_t handle, int16_t field, const char* text) {
    fake::note_line("wind_set " + std::to_string(handle) + " " + std::to_string(field) + " [" +
                    text + "]");
    return 1;
}

// The work area grown by the frame of work_of.
int16_t wind_calc(int16_t type, int16_t kind, int16_t x, int16_t y, int16_t w, int16_t h,
                  int16_t* ox, int16_t* oy, int16_t* ow, int16_t* oh) {
    note("wind_calc", {type, kind, x, y, w, h});
    *ox = int16_t(x - 1);
    *oy = int16_t(y - 20);
    *ow = int16_t(w + 2);
    *oh = int16_t(h + 21);
    return 1;
}

int16_t wind_update(int16_t mode) {
    note("wind_update", {mode});
    return 1;
}

// ---- Resources

int16_t rsrc_obfix(OBJECT* tree, int16_t obj) {
    OBJECT& o = tree[obj];
    o.ob_x = fake::obfix(o.ob_x, 8, 80, 640);
    o.ob_y = fake::obfix(o.ob_y, 16, 25, 480);
    o.ob_width = fake::obfix(o.ob_width, 8, 80, 640);
    o.ob_height = fake::obfix(o.ob_height, 16, 25, 480);
    return 1;
}

// ---- VDI

void v_opnvwk(int16_t* work_in, int16_t* handle, int16_t* work_out) {
    note("v_opnvwk", {*handle});
    std::memcpy(state.work_in, work_in, sizeof state.work_in);
    *handle = 42;
    work_out[0] = 639;
}

// Swaps the bytes of every word, as the host does between standard and device format.
void vr_trnfm(int16_t handle, MFDB* src, MFDB* dst) {
    note("vr_trnfm", {handle});
    ++state.vr_trnfm_calls;
    state.last_mfdb = *src;
    auto* words = static_cast<uint16_t*>(src->fd_addr);
    for (int i = 0; i < src->fd_wdwidth * src->fd_h * src->fd_nplanes; ++i)
        words[i] = uint16_t(words[i] << 8 | words[i] >> 8);
    dst->fd_stand = int16_t(!src->fd_stand);
}

void v_sound(int16_t handle, int16_t freq, int16_t duration) {
    note("v_sound", {handle, freq, duration});
    state.tones.push_back({freq, duration});
}
