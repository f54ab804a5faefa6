// The fake GEM, DOS, card file and office of fakes.h.

#include "fakes.h"

#include "cardfile/commands.h"
#include "cardfile/display.h"
#include "cardfile/edit.h"
#include "cardfile/storage.h"
#include "gem/aes.h"
#include "gem/vdi.h"
#include "office/calendar.h"
#include "office/clock.h"
#include "office/dayfile.h"
#include "office/entry.h"
#include "office/planner.h"
#include "shell/prepare.h"
#include "shell/start.h"
#include "support/dos/dos.h"
#include "support/trees/trees.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace fake {

State state;

namespace {

// The stored trees as the program starts, taken before anything prepares them.
const std::vector<OBJECT> pristine_objects(RSC_OBJECTS, RSC_OBJECTS + RSC_OBJECT_COUNT);
const std::vector<uint16_t> pristine_emblem(RSC_IMAGES[0], RSC_IMAGES[0] + 64);

std::map<int16_t, GRECT> outer_of; // open windows' outer rectangles
size_t next_rect = 0;

std::string join(const char* name, std::initializer_list<int> args) {
    std::string line = name;
    for (int a : args)
        line += " " + std::to_string(a);
    return line;
}

void note(const char* name, std::initializer_list<int> args = {}) {
    state.log.push_back(join(name, args));
}

void put(int16_t* w1, int16_t* w2, int16_t* w3, int16_t* w4, GRECT r) {
    *w1 = r.g_x;
    *w2 = r.g_y;
    *w3 = r.g_w;
    *w4 = r.g_h;
}

GRECT next_list_rect() {
    return next_rect < state.rects.size() ? state.rects[next_rect++] : GRECT{0, 0, 0, 0};
}

int16_t obfix(int16_t v, int16_t cell, int16_t whole_cells, int16_t whole_px) {
    int16_t cells = int16_t(v & 0xFF);
    int16_t px = int16_t(int8_t(v >> 8));
    return int16_t((cells == whole_cells ? whole_px : cells * cell) + px);
}

} // namespace

GRECT work_of(GRECT outer) {
    return {int16_t(outer.g_x + 1), int16_t(outer.g_y + 20), int16_t(outer.g_w - 2),
            int16_t(outer.g_h - 21)};
}

void reset() {
    state = State{};
    outer_of.clear();
    next_rect = 0;
    aes_global[10] = 4;
    card_pos = 0;
    card_count = 0;
    card_nf_hide = 0;
    card_nf_shown = 0;
    std::strcpy(card_default_path, "A:\\PLANOX\\CARDFILE\\STANDARD.DTA");
    std::strcpy(card_path, "");
    std::strcpy(office_path, "A:\\PLANOX\\TIMFILE\\00150186");
    ofc_cal = CAL_STATE{};
}

std::vector<std::string> calls(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : state.log)
        if (line.compare(0, prefix.size(), prefix) == 0)
            out.push_back(line);
    return out;
}

void restore_stored_trees() {
    std::memcpy(RSC_OBJECTS, pristine_objects.data(), sizeof(OBJECT) * RSC_OBJECT_COUNT);
    std::memcpy(RSC_IMAGES[0], pristine_emblem.data(), sizeof(uint16_t) * 64);
}

void prepare_trees(int16_t planes) {
    restore_stored_trees();
    acc_planes = planes;
    acc_prepare_trees();
}

} // namespace fake

using fake::note;
using fake::state;

// ---- AES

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
    if (state.events.empty())
        throw fake::LoopEnd{};
    fake::Event e = state.events.front();
    state.events.pop_front();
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
    return 1;
}

int16_t menu_register(int16_t ap_id, const char* text) {
    state.log.push_back("menu_register " + std::to_string(ap_id) + " [" + text + "]");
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

int16_t objc_draw(OBJECT*, int16_t start, int16_t depth, int16_t cx, int16_t cy, int16_t cw,
                  int16_t ch) {
    note("objc_draw", {start, depth, cx, cy, cw, ch});
    return 1;
}

int16_t objc_offset(OBJECT* tree, int16_t obj, int16_t* x, int16_t* y) {
    int sx = 0, sy = 0;
    for (int16_t at = obj; at != NIL;) {
        sx += tree[at].ob_x;
        sy += tree[at].ob_y;
        if (at == ROOT)
            break;
        // The parent is the object reached by ob_next whose ob_tail is the one left.
        int16_t from = at;
        at = tree[at].ob_next;
        while (tree[at].ob_tail != from) {
            from = at;
            at = tree[at].ob_next;
        }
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

int16_t form_alert(int16_t defbutton, const char* text) {
    state.log.push_back("form_alert " + std::to_string(defbutton) + " " + text);
    return 1;
}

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
    state.log.push_back("wind_set " + std::to_string(handle) + " " + std::to_string(field) + " [" +
                        text + "]");
    return 1;
}

// The work area grown by the frame: one pixel around, a title bar of 19 pixels above it.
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
    state.opnvwk_handle_in = *handle;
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

// ---- DOS

int16_t sys_error;

int16_t sys_get_drive() {
    note("sys_get_drive");
    return state.drive;
}

int16_t sys_delete(const char* name) {
    state.log.push_back(std::string("sys_delete ") + name);
    return 2;
}

void sys_get_date(int16_t* year, int16_t* month, int16_t* day) {
    note("sys_get_date");
    *year = state.year;
    *month = state.month;
    *day = state.day;
}

// ---- The card file

char card_default_path[CARD_PATH_SIZE];
char card_path[CARD_PATH_SIZE];
int16_t card_count;
int16_t card_pos;
int16_t card_nf_hide;
int16_t card_nf_shown;

int16_t card_open_set(int16_t ask) {
    note("card_open_set", {ask});
    return state.card_open_result;
}
void card_close_set() {
    note("card_close_set");
}
void card_set_window_title() {
    note("card_set_window_title");
}
void card_display() {
    note("card_display", {card_pos, card_nf_hide});
}
void card_key(int16_t key) {
    note("card_key", {key});
}
void card_click(int16_t x, int16_t y) {
    note("card_click", {x, y});
}
void card_menu() {
    note("card_menu", {card_nf_hide});
}
void card_edit_end() {
    note("card_edit_end");
}

// ---- The office

CAL_STATE ofc_cal;
char office_path[27];

int32_t ofc_timer_interval() {
    return state.timer_ms;
}
void ofc_tick() {
    note("ofc_tick");
}
void ofc_key(OBJECT* tree, int16_t key) {
    note("ofc_key", {tree == CALTREE, key});
}
void ofc_click(int16_t x, int16_t y) {
    note("ofc_click", {x, y});
}
void ofc_layout_month(int16_t year) {
    note("ofc_layout_month", {year, ofc_cal.shown_month});
}
void ofc_mark_today() {
    note("ofc_mark_today");
}

void ofc_go_today() {
    note("ofc_go_today");
    ofc_cal.today_year = state.year;
    ofc_cal.today_month = int16_t(state.month - 1);
    ofc_cal.today_day = state.day;
}

// The file name as the office makes it: "00", day, month 1..12, the year's last two digits.
void ofc_day_path(int16_t year, int16_t month, int16_t day) {
    note("ofc_day_path", {year, month, day});
    std::snprintf(office_path + 18, 9, "00%02u%02u%02u", unsigned(day) % 100,
                  unsigned(month + 1) % 100, unsigned(year) % 100);
}
