// The GEM calls answer from fake::state and record what the card file asked for. The object
// operations work on the trees below as the real ones do, and log hiding, showing and
// redrawing instead of drawing.
#include "fake_gem.h"

#include "gem/aes.h"
#include "office/clock.h"
#include "shell/start.h"
#include "shell/windows/windows.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"

#include <cstring>

namespace fake {

// Stands in for GEM and the shell's helpers so that the card file can run without a screen. Calls
// append what they were asked to the lists in state, and those that need an answer take it from
// state, from a queue or from the form_do handler. The object operations change real trees in
// static memory, so tests can read texts and flags back from them. reset must run before anything
// else, as it builds the trees and points the globals at them; reset_counts later empties the
// records and leaves the trees alone.
State state;

namespace {

// Each text buffer is followed by this many known bytes, so that a copy running over its end can
// be noticed.
constexpr int GUARD = 8;
constexpr char GUARD_BYTE = '\x5A';
constexpr int MENU_OBJECTS = 62, CARD_OBJECTS = 36, SEARCH_OBJECTS = 5, INFO_OBJECTS = 8;

OBJECT menu[MENU_OBJECTS], card[CARD_OBJECTS], search[SEARCH_OBJECTS], info[INFO_OBJECTS];
// Indexed by object number like the trees, so the entries of objects without text stay unused.
TEDINFO card_ted[CARD_OBJECTS], search_ted[SEARCH_OBJECTS];
char menu_strings[MENU_OBJECTS][24];
// Holds the text buffers one after another. make_text does not check for the end, so a new text
// must still fit: the trees now take 845 of the 4096 bytes.
char pool[4096];
size_t pool_used;
// Start and usable size of each buffer, which guards_intact needs to find the guard bytes.
std::vector<std::pair<char*, int>> buffers;

// The letter of each item of the A - N and O - Z menus, by object number.
const char* letter_item(int obj) {
    // The order is that of the objects, not of the alphabet: J and F are objects 45 and 46, and O
    // is 61.
    static const char* const an[] = {"A", "B", "C", "D", "E", "G", "H",
                                     "I", "K", "L", "M", "N", "J", "F"}; // objects 33..46
    static const char* const oz[] = {"P", "Q", "R", "S", "Sch", "St", "T",
                                     "U", "V", "W", "X", "Y",   "Z",  "O"}; // objects 48..61
    if (obj >= 33 && obj <= 46)
        return an[obj - 33];
    if (obj >= 48 && obj <= 61)
        return oz[obj - 48];
    return nullptr;
}

// Places depend on the object number, so a logged coordinate tells which object was meant. The
// links are all -1, which makes the tree flat.
void make_objects(OBJECT* tree, int count) {
    for (int i = 0; i < count; i++) {
        tree[i] = OBJECT{};
        tree[i].ob_next = tree[i].ob_head = tree[i].ob_tail = -1;
        tree[i].ob_type = G_BOX;
        tree[i].ob_x = static_cast<int16_t>(8 * i);
        tree[i].ob_y = static_cast<int16_t>(20 + 4 * i);
        tree[i].ob_width = 256;
        tree[i].ob_height = 16;
    }
    tree[count - 1].ob_flags = LASTOB;
}

// Takes the next piece of the pool and fills it with zeros, so the text starts empty and size
// counts the closing zero: 31 leaves room for 30 characters.
void make_text(OBJECT* tree, TEDINFO* ted, int obj, int size) {
    char* buffer = pool + pool_used;
    pool_used += size + GUARD;
    std::memset(buffer, 0, size);
    std::memset(buffer + size, GUARD_BYTE, GUARD);
    buffers.push_back({buffer, size});
    ted[obj] = TEDINFO{};
    ted[obj].te_ptext = buffer;
    ted[obj].te_txtlen = static_cast<int16_t>(size);
    tree[obj].ob_type = G_FTEXT;
    tree[obj].ob_spec = reinterpret_cast<uintptr_t>(&ted[obj]);
}

void make_menu() {
    make_objects(menu, MENU_OBJECTS);
    for (int i = 3; i < MENU_OBJECTS; i++) {
        const char* letter = letter_item(i);
        std::string text = letter ? "  " + std::string(letter) : "  item";
        // Padding with spaces gives the items the width of menu entries; "  Sch" grows from 5 to 9
        // characters.
        text.resize(letter ? 9 : 11, ' ');
        std::strcpy(menu_strings[i], text.c_str());
        menu[i].ob_type = G_STRING;
        menu[i].ob_spec = reinterpret_cast<uintptr_t>(menu_strings[i]);
    }
    // The loop above made strings of these too. As boxes their ob_spec is a plain number, and code
    // that follows it as a text pointer would go wrong.
    for (int box : {8, 9, 18, 26, 32, 47}) {
        menu[box].ob_type = G_BOX;
        menu[box].ob_spec = 0x00FF1100u;
    }
}

void make_card() {
    make_objects(card, CARD_OBJECTS);
    card[0].ob_width = 608;
    card[0].ob_height = 336;
    card[8].ob_width = 256;
    card[8].ob_height = 112;
    for (int obj = 7; obj <= 35; obj++)
        if (obj == 7 || (obj >= 9 && obj <= 15) || obj >= 25)
            make_text(card, card_ted, obj, 31);
    // Object 24 has a shorter text than the card's lines and titles, 9 characters at most.
    make_text(card, card_ted, 24, 10);
    // The card starts put away, with the pulled-out card and its title hidden. The assignment also
    // removes the LASTOB that make_objects gave object 35, so it is added again below.
    card[8].ob_flags = card[35].ob_flags = HIDETREE;
    card[21].ob_flags = HIDETREE;
    card[35].ob_flags |= LASTOB;
}

void make_search() {
    make_objects(search, SEARCH_OBJECTS);
    search[0].ob_width = 344;
    search[0].ob_height = 112;
    // The outline makes form_center return a rectangle 3 pixels larger on each side.
    search[0].ob_state = OUTLINED;
    make_text(search, search_ted, 1, 31);
    make_text(search, search_ted, 4, 39);
    search[2].ob_type = search[3].ob_type = G_BUTTON;
    search[2].ob_flags = SELECTABLE | DEFAULT | EXIT;
    search[3].ob_flags = SELECTABLE | EXIT;
    search[4].ob_flags |= LASTOB;
}

void make_info() {
    make_objects(info, INFO_OBJECTS);
    info[0].ob_width = 280;
    info[0].ob_height = 144;
    info[0].ob_state = OUTLINED;
    info[5].ob_type = G_BUTTON;
    info[5].ob_flags = SELECTABLE | DEFAULT | EXIT;
    info[7].ob_type = G_IMAGE;
    // The assignment replaces all flags, so LASTOB has to be named again. TOUCHEXIT makes a click
    // on the picture leave form_do at once.
    info[7].ob_flags = TOUCHEXIT | LASTOB;
}

} // namespace

void reset() {
    state = State{};
    // The pool and the buffer list must be emptied before the trees are built, or every reset
    // would use up more of the pool.
    pool_used = 0;
    buffers.clear();
    make_menu();
    make_card();
    make_search();
    make_info();
    MENUTREE = menu;
    CARDTREE = card;
    SEARCHTREE = search;
    INFOTREE = info;
    acc_card_win = WINDOW_STATE{};
    acc_office_win = WINDOW_STATE{};
    acc_menubar_shown = 0;
    for (int16_t& word : acc_msg)
        word = 0;
}

// The handler is carried over because it is set up once for several steps. Queued selector and
// alert answers, find_result and the number of form_do calls go back to their defaults.
void reset_counts() {
    State fresh;
    fresh.form_do = state.form_do;
    state = fresh;
}

// False as soon as one guard byte differs, which means that some text was longer than its buffer.
bool guards_intact() {
    for (auto& [buffer, n] : buffers)
        for (int k = 0; k < GUARD; k++)
            if (buffer[n + k] != GUARD_BYTE)
                return false;
    return true;
}

// Call n of form_do gets answer n, whichever tree it shows. The title is put into the search
// dialog's field as if typed, and the number is the exit object. The list is copied into the
// handler, so it outlives the caller's.
void answer_dialogs(std::vector<std::pair<std::string, int16_t>> answers) {
    state.form_do_calls = 0;
    state.form_do = [answers](int call, OBJECT* tree) -> int16_t {
        // With the answers used up, a dialog is left through object 3, the button that is not the
        // default.
        if (call >= static_cast<int>(answers.size()))
            return 3;
        if (tree == SEARCHTREE)
            std::strncpy(obj_text_ptr(SEARCHTREE, 1), answers[call].first.c_str(), 30);
        return answers[call].second;
    };
}

// Hands over the log and leaves it empty, so the next call returns only what happened since.
std::vector<std::string> take_events() {
    std::vector<std::string> events;
    events.swap(state.events);
    return events;
}

} // namespace fake

using fake::state;

OBJECT* MENUTREE;
OBJECT* CARDTREE;
OBJECT* SEARCHTREE;
OBJECT* INFOTREE;
// reset sets the four pointers above; this one and the next stay null.
OBJECT* OFFICETREE;
OBJECT* CALTREE;

WINDOW_STATE acc_card_win;
WINDOW_STATE acc_office_win;
int16_t acc_menubar_shown;
int16_t acc_msg[8];

// Rounds to a multiple of 16, but not at the half: remainders 0 to 3 go down, 4 to 15 go up. So
// 131 gives 128, while 132 and 141 give 144.
int16_t acc_align_x(int16_t x) {
    int16_t aligned = static_cast<int16_t>(x & ~15);
    return (x & 12) ? static_cast<int16_t>(aligned + 16) : aligned;
}

int16_t acc_min(int16_t a, int16_t b) {
    return a < b ? a : b;
}

int16_t acc_max(int16_t a, int16_t b) {
    return a > b ? a : b;
}

const TONE INFO_TONES[] = {{440, 2}, {0, 0}};

void ofc_play_tones(const TONE*) {
    state.events.push_back("tones");
}

// ---- object operations ----

char* obj_text_ptr(OBJECT* tree, int16_t object) {
    // Works only on objects prepared by make_text, since ob_spec has to point to a TEDINFO.
    return ob_tedinfo(tree[object])->te_ptext;
}
void obj_clear_text(OBJECT* tree, int16_t object) {
    obj_text_ptr(tree, object)[0] = '\0';
}
// Copies without looking at the size; a text that is too long runs into the guard bytes.
void obj_set_text(OBJECT* tree, int16_t object, const char* text) {
    std::strcpy(obj_text_ptr(tree, object), text);
}
int16_t obj_text_len(OBJECT* tree, int16_t object) {
    return static_cast<int16_t>(std::strlen(obj_text_ptr(tree, object)));
}
void str_copy(char* dest, const char* src) {
    std::strcpy(dest, src);
}
void str_append(char* dest, const char* src) {
    std::strcat(dest, src);
}
int16_t str_len(const char* s) {
    return static_cast<int16_t>(std::strlen(s));
}
void str_zero(void* dest, uint32_t count) {
    std::memset(dest, 0, count);
}

// Replaces the whole state rather than adding a bit. The redraw argument is dropped and nothing is
// logged.
void obj_set_state(OBJECT* tree, int16_t object, uint16_t new_state, int16_t) {
    tree[object].ob_state = new_state;
}
void obj_normal(OBJECT* tree, int16_t object, int16_t redraw) {
    obj_set_state(tree, object, 0, redraw);
}
void obj_set_flag(OBJECT* tree, int16_t object, uint16_t mask, int16_t on) {
    if (on)
        tree[object].ob_flags |= mask;
    else
        tree[object].ob_flags &= static_cast<uint16_t>(~mask);
}
void obj_card_redraw(OBJECT*, int16_t object, int16_t start) {
    // The start object is named only when it differs from the object, which keeps the usual entry
    // short.
    state.events.push_back("redraw " + std::to_string(object) +
                           (start == object ? "" : " from " + std::to_string(start)));
}
// Changes the flag as well as logging, so later code that tests HIDETREE sees the object as
// hidden.
void obj_card_hide(int16_t object) {
    obj_set_flag(CARDTREE, object, HIDETREE, 1);
    state.events.push_back("hide " + std::to_string(object));
}
void obj_card_show(int16_t object) {
    obj_set_flag(CARDTREE, object, HIDETREE, 0);
    state.events.push_back("show " + std::to_string(object));
}

// ---- GEM ----

// A small stand-in for GEM's field editing: the cursor at the end, characters inserted,
// Backspace and Esc; enough to type into a line.
int16_t objc_edit(OBJECT* tree, int16_t obj, int16_t key, int16_t* idx, int16_t kind) {
    // Logged before anything changes, so the entry holds the cursor position the caller passed in.
    state.edits.push_back({obj, kind, key, *idx});
    TEDINFO* ted = ob_tedinfo(tree[obj]);
    char* text = ted->te_ptext;
    int16_t length = static_cast<int16_t>(std::strlen(text));
    if (kind == ED_INIT)
        *idx = length;
    if (kind != ED_CHAR)
        return 1;
    char c = static_cast<char>(key & 0xFF);
    // The move takes the closing zero along: with "abc" and the cursor at 3, one byte moves down
    // and leaves "ab".
    if (key == 0x0E08 && *idx > 0) {
        std::memmove(text + *idx - 1, text + *idx, length - *idx + 1);
        --*idx;
    } else if (key == 0x011B) {
        text[0] = '\0';
        *idx = 0;
    } else if (c >= ' ' && length < ted->te_txtlen - 1) {
        std::memmove(text + *idx + 1, text + *idx, length - *idx + 1);
        text[(*idx)++] = c;
    }
    return 1;
}

int16_t objc_find(OBJECT*, int16_t, int16_t, int16_t, int16_t) {
    return state.find_result;
}

// The object's own place is enough here because the trees are flat; in a nested tree the parents'
// offsets would have to be added.
int16_t objc_offset(OBJECT* tree, int16_t obj, int16_t* x, int16_t* y) {
    *x = tree[obj].ob_x;
    *y = tree[obj].ob_y;
    return 1;
}

// Records the clipping rectangle alone, which shows how much of the screen a dialog draws on.
int16_t objc_draw(OBJECT*, int16_t, int16_t, int16_t cx, int16_t cy, int16_t cw, int16_t ch) {
    state.dialog_draws.push_back({cx, cy, cw, ch});
    return 1;
}

int16_t graf_watchbox(OBJECT*, int16_t, int16_t, int16_t) {
    return state.watch_inside;
}

int16_t graf_movebox(int16_t w, int16_t h, int16_t sx, int16_t sy, int16_t dx, int16_t dy) {
    state.events.push_back("move " + std::to_string(w) + "x" + std::to_string(h) + " " +
                           std::to_string(sx) + "," + std::to_string(sy) + " -> " +
                           std::to_string(dx) + "," + std::to_string(dy));
    return 1;
}

int16_t graf_mouse(int16_t, void*) {
    return 1;
}

// Only the first value matters for the sliders; other fields are accepted and forgotten.
int16_t wind_set(int16_t, int16_t field, int16_t w1, int16_t, int16_t, int16_t) {
    if (field == WF_VSLIDE)
        state.vslide.push_back(w1);
    if (field == WF_VSLSIZE)
        state.vslsize.push_back(w1);
    return 1;
}

int16_t wind_set(int16_t, int16_t field, const char* text) {
    if (field == WF_NAME)
        state.title = text;
    return 1;
}

int16_t wind_close(int16_t handle) {
    state.window_calls.push_back("close " + std::to_string(handle));
    return 1;
}

int16_t wind_delete(int16_t handle) {
    state.window_calls.push_back("delete " + std::to_string(handle));
    return 1;
}

int16_t menu_tnormal(OBJECT*, int16_t title, int16_t) {
    state.tnormal.push_back(title);
    return 1;
}

int16_t menu_bar(OBJECT*, int16_t show) {
    state.menu_bars.push_back(show);
    return 1;
}

// As GEM: the root centred below the menu bar, x on 8 pixels, the rectangle widened by the
// outline's 3 pixels.
int16_t form_center(OBJECT* tree, int16_t* x, int16_t* y, int16_t* w, int16_t* h) {
    // Clearing the low three bits puts x on 8 pixels: a width of 344 gives 148 and then 144. With
    // the outline the caller gets x 141 and width 350.
    tree[0].ob_x = static_cast<int16_t>(((640 - tree[0].ob_width) / 2) & ~7);
    tree[0].ob_y = static_cast<int16_t>(19 + (480 - 19 - tree[0].ob_height) / 2);
    int16_t grow = (tree[0].ob_state & OUTLINED) ? 3 : 0;
    *x = static_cast<int16_t>(tree[0].ob_x - grow);
    *y = static_cast<int16_t>(tree[0].ob_y - grow);
    *w = static_cast<int16_t>(tree[0].ob_width + 2 * grow);
    *h = static_cast<int16_t>(tree[0].ob_height + 2 * grow);
    return 1;
}

int16_t form_dial(int16_t flag, int16_t, int16_t, int16_t, int16_t, int16_t bx, int16_t by,
                  int16_t bw, int16_t bh) {
    // Of the two rectangles only the second, the dialog's full area, is recorded; dials and
    // dial_areas stay in step, one entry each per call.
    state.dials.push_back(flag);
    state.dial_areas.push_back({bx, by, bw, bh});
    return 1;
}

int16_t form_do(OBJECT* tree, int16_t start) {
    state.form_do_starts.push_back(start);
    // The handler is given the number of earlier calls, so its first call sees 0.
    int16_t exit = state.form_do(state.form_do_calls++, tree);
    // As in GEM, the exit object is left selected and the caller has to clear it. The mask removes
    // the double-click bit, without which 0x8007 would index far outside the tree.
    tree[exit & 0x7FFF].ob_state |= SELECTED;
    return exit;
}

int16_t form_alert(int16_t defbutton, const char* text) {
    state.alerts.push_back({defbutton, text});
    // An alert nobody prepared for is answered with its first button.
    if (state.alert_answers.empty())
        return 1;
    int16_t answer = state.alert_answers.front();
    state.alert_answers.pop_front();
    return answer;
}

int16_t form_error(int16_t code) {
    state.errors.push_back(code);
    return 0;
}

int16_t fsel_input(char* path, char* name, int16_t* button) {
    // Path and name are recorded before the answer overwrites them, so a test sees what the
    // selector was opened with.
    state.selectors.push_back({path, name, 0});
    *button = 0;
    if (state.selector_answers.empty())
        return 1;
    fake::Selector answer = state.selector_answers.front();
    state.selector_answers.pop_front();
    // The caller's buffers are filled without a size check, so they must hold the whole queued
    // answer.
    std::strcpy(path, answer.path.c_str());
    std::strcpy(name, answer.name.c_str());
    *button = answer.button;
    return 1;
}
