// The GEM calls answer from fake::state and record what the office asked for.
#include "fake_gem.h"

#include "gem/aes.h"
#include "gem/vdi.h"
#include "shell/windows.h"
#include "support/trees/trees.h"

#include <cstring>

namespace fake {

// The one record all the doubles share. A test sets the answers before it calls the office and
// reads the recorded calls afterwards.
State state;

namespace {

constexpr int OFFICE_OBJECTS = 50;
constexpr int CAL_OBJECTS = 74;
constexpr int GUARD = 8;
// Not zero, so that even a terminating NUL written one byte too far changes a guard.
constexpr char GUARD_BYTE = '\x5A';

OBJECT office[OFFICE_OBJECTS];
OBJECT cal[CAL_OBJECTS];
TEDINFO office_ted[OFFICE_OBJECTS];
TEDINFO cal_ted[CAL_OBJECTS];
// All text buffers of both trees are cut from this block, each followed by its guard. With the
// sizes below they take 1896 bytes; make_tree does not check the end, so larger sizes must still
// fit.
char pool[4096];
size_t pool_used;
std::vector<std::pair<char*, int>> buffers; // each buffer and its size

// Buffer sizes (with the NUL) of the text objects, 0 for the others.
int office_size(int obj) {
    if (obj >= 3 && obj <= 8)
        return 60;
    if ((obj >= 9 && obj <= 19) || (obj >= 32 && obj <= 34) || (obj >= 36 && obj <= 46))
        return 5;
    if (obj >= 20 && obj <= 31)
        return 31;
    if (obj == 1)
        return 5;
    if (obj == 2)
        return 16;
    if (obj == 35)
        return 6;
    return 0;
}

int cal_size(int obj) {
    if (obj == 1)
        return 10;
    if (obj == 2)
        return 5;
    if ((obj >= 4 && obj <= 9) || (obj >= 12 && obj <= 53))
        return 3;
    if (obj == 64 || obj == 66 || obj == 69 || obj == 71 || obj == 73)
        return 3;
    if (obj == 65 || obj == 70 || obj == 72)
        return 2;
    return 0;
}

// Fills a flat array: the links are all -1, so objects are reached by index and not by walking the
// tree. Position follows the index, so object 3 lies at 24,103 and a redraw can be traced to its
// object. An object of size 0 becomes a plain box without text. count must be at least 1.
void make_tree(OBJECT* tree, TEDINFO* ted, int count, int (*size)(int)) {
    for (int i = 0; i < count; i++) {
        tree[i] = OBJECT{};
        tree[i].ob_next = -1;
        tree[i].ob_head = tree[i].ob_tail = -1;
        tree[i].ob_x = static_cast<int16_t>(8 * i);
        tree[i].ob_y = static_cast<int16_t>(100 + i);
        tree[i].ob_width = 16;
        tree[i].ob_height = 16;
        int n = size(i);
        if (n == 0) {
            tree[i].ob_type = G_BOX;
            continue;
        }
        char* buffer = pool + pool_used;
        // A buffer of 5 bytes moves the pool on by 13, so the guard lies between it and the next
        // buffer.
        pool_used += n + GUARD;
        std::memset(buffer, 0, n);
        std::memset(buffer + n, GUARD_BYTE, GUARD);
        buffers.push_back({buffer, n});
        ted[i] = TEDINFO{};
        ted[i].te_ptext = buffer;
        ted[i].te_txtlen = static_cast<int16_t>(n);
        tree[i].ob_type = G_TEXT;
        // The object holds only the address of its TEDINFO, so the ted array has to live as long
        // as the tree.
        tree[i].ob_spec = reinterpret_cast<uintptr_t>(&ted[i]);
    }
    tree[count - 1].ob_flags = LASTOB;
}

} // namespace

void reset() {
    state = State{};
    // Pool and buffer list are rewound together before the trees are built. Otherwise the pool
    // would fill up over the tests and guards_intact would look at buffers no longer in use.
    pool_used = 0;
    buffers.clear();
    make_tree(office, office_ted, OFFICE_OBJECTS, office_size);
    make_tree(cal, cal_ted, CAL_OBJECTS, cal_size);
    office[0].ob_width = 504;
    office[0].ob_height = 352;
    office[0].ob_state = OUTLINED;
    cal[62].ob_type = cal[67].ob_type = G_BOXCHAR;
    cal[62].ob_spec = 0x09FF1100u; // character 9, border -1, black text
    cal[67].ob_spec = 0x0EFF1100u;
    OFFICETREE = office;
    CALTREE = cal;
    acc_office_win = WINDOW_STATE{};
    acc_card_win = WINDOW_STATE{};
}

// Notices writes that land in the eight bytes behind a buffer; one that jumps past them goes
// unseen here.
bool guards_intact() {
    for (auto& [buffer, n] : buffers)
        for (int k = 0; k < GUARD; k++)
            if (buffer[n + k] != GUARD_BYTE)
                return false;
    return true;
}

} // namespace fake

using fake::state;

OBJECT* MENUTREE;
OBJECT* CARDTREE;
OBJECT* SEARCHTREE;
OBJECT* INFOTREE;
OBJECT* OFFICETREE;
OBJECT* CALTREE;

WINDOW_STATE acc_card_win;
WINDOW_STATE acc_office_win;

void acc_redraw(int16_t handle, OBJECT*, int16_t, GRECT clip) {
    // Handle 0 stands for a window that is not open, so nothing is recorded.
    if (handle != 0)
        state.redraws.push_back(clip);
}

// The shell's rule: down to a multiple of 16 when less than 4 pixels above one, else up.
int16_t acc_align_x(int16_t x) {
    // 67 is 3 above 64 and goes down to 64; 68 is 4 above and goes up to 80.
    return (x & 15) < 4 ? x & ~15 : (x & ~15) + 16;
}

int16_t objc_find(OBJECT*, int16_t, int16_t, int16_t, int16_t) {
    return state.find_result;
}

int16_t objc_offset(OBJECT* tree, int16_t obj, int16_t* x, int16_t* y) {
    *x = tree[obj].ob_x;
    *y = tree[obj].ob_y;
    return 1;
}

int16_t objc_change(OBJECT* tree, int16_t obj, int16_t, int16_t, int16_t, int16_t, int16_t,
                    int16_t newstate, int16_t) {
    // Only the new state is kept; the clip and the redraw flag have no effect, and nothing counts
    // as drawn.
    tree[obj].ob_state = static_cast<uint16_t>(newstate);
    return 1;
}

int16_t objc_draw(OBJECT*, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {
    state.draws++;
    return 1;
}

int16_t graf_watchbox(OBJECT* tree, int16_t obj, int16_t instate, int16_t outstate) {
    // Leaves the object in the state it would have when the button is released, inside or outside.
    tree[obj].ob_state = static_cast<uint16_t>(state.watch_inside ? instate : outstate);
    return state.watch_inside;
}

int16_t form_alert(int16_t, const char* text) {
    state.alerts.push_back(text);
    state.events.push_back("alert");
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

int16_t form_do(OBJECT*, int16_t start) {
    state.form_do_starts.push_back(start);
    // The callback runs while the dialog counts as open, so a test can look at the page or type
    // into it there. The start object is recorded first, so the callback can see it too.
    return state.form_do(state.form_do_calls++);
}

int16_t form_dial(int16_t flag, int16_t, int16_t, int16_t, int16_t, int16_t bx, int16_t by,
                  int16_t bw, int16_t bh) {
    state.dials.push_back(flag);
    state.dial_area = {bx, by, bw, bh};
    return 1;
}

// As GEM: the root centred, the rectangle widened by 3 pixels for the outline.
int16_t form_center(OBJECT* tree, int16_t* x, int16_t* y, int16_t* w, int16_t* h) {
    // With the default of 64 the rectangle starts at x 61 and is 510 wide for a root of 504.
    tree[0].ob_x = state.center_root_x;
    tree[0].ob_y = 73;
    *x = tree[0].ob_x - 3;
    *y = tree[0].ob_y - 3;
    *w = tree[0].ob_width + 6;
    *h = tree[0].ob_height + 6;
    return 1;
}

int16_t graf_handle(int16_t* wchar, int16_t* hchar, int16_t* wbox, int16_t* hbox) {
    *wchar = 8;
    *hchar = 16;
    *wbox = *hbox = 19;
    return 1;
}

int16_t evnt_timer(uint16_t tlc, uint16_t thc) {
    // Joins the two halves of the time, so thc 1 and tlc 0 give 65536 ms. The call returns at
    // once.
    state.waits_ms.push_back(static_cast<uint32_t>(thc) << 16 | tlc);
    state.events.push_back("wait");
    return 1;
}

void v_sound(int16_t, int16_t freq, int16_t duration) {
    state.tones.push_back({freq, duration});
    state.events.push_back("tone");
}
