// The test accessory. Its log has one line for each thing the AES handed it, in order:
//   START ap=<id> planes=<n> version=<hex>      MENUIDS <a> <b>
//   MSG <type> <w3> <w4> <w5> <w6> <w7>           KEY <hex>   BUTTON <x> <y>   TIMER hh:mm:ss
//   RECT <handle> <x> <y> <w> <h>  (each rectangle of a list that a redraw painted)
//   ALERT <button>   FSEL <ok> <path> <name>
// F1 shows an alert, F2 the item selector, F3 plays a tone; Up/Down move the position like
// the arrows.
// Every 30 s the timer shows the DOS time in both windows.
#include "tests/testacc/testacc.h"

#include "gem/aes.h"
#include "gem/vdi.h"
#include "support/dos/dos.h"
#include "support/geometry/geometry.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

// The window asks for the full set of parts, so the AES can send the close, full, move, size,
// arrow and slider messages that window_message handles.
constexpr int16_t kKind = NAME | CLOSER | FULLER | MOVER | INFO | SIZER | UPARROW | DNARROW |
                          VSLIDE | LFARROW | RTARROW | HSLIDE;
// A function key has its scan code in the high byte, so the next key is 0x0100 further on.
constexpr uint16_t kKeyF2 = KEY_F1 + 0x0100, kKeyF3 = KEY_F1 + 0x0200;
// Passed as the low word of the AES timer with a high word of 0; it has to stay within int16_t,
// whose limit is 32767.
constexpr int16_t kTimer_ms = 30000;

// One window's tree: a white box with three lines of text.
enum : int16_t { W_ROOT, W_NAME, W_POS, W_LAST, W_COUNT };

// The tree holds addresses of the text arrays in the same object, so a TestWindow must stay where
// it is once build_window_tree has run. A copy would still show the texts of the first.
struct TestWindow {
    const char* entry;
    // Starts with a blank, which build_window_tree skips for the line inside the window.
    char title[32];
    // Where the window opens next. close_window overwrites it, so a window comes back at the place
    // where it was closed.
    GRECT first_place;
    int16_t menu_id = -1;
    // 0 means not open. Handle 0 belongs to the desktop, so it can't be confused with a window
    // created here.
    int16_t handle = 0;
    // Both run from 0 to 1000, the scale of the GEM sliders, and so can be passed on without
    // conversion.
    int pos = 0, hpos = 0;
    char name_text[32] = "", pos_text[40] = "", last_text[48] = "";
    std::array<OBJECT, W_COUNT> tree{};
};

std::array<TestWindow, 2> wins{{
    {"  Test One", " Test One ", {32, 60, 320, 200}},
    {"  Test Two", " Test Two ", {192, 140, 320, 200}},
}};

// The menu bar installed while window one is on top, shaped like a GEM menu tree.
enum : int16_t {
    // The values are indexes into menu. build_menu needs M_ABOUT to M_ACC6 in one unbroken run,
    // and M_OFF_ITEM last, as it carries LASTOB.
    M_ROOT,
    M_BAR,
    M_TITLES,
    M_DESK,
    M_TEST,
    M_BOXES,
    M_DESKBOX,
    M_ABOUT,
    M_SEP,
    M_ACC1,
    M_ACC2,
    M_ACC3,
    M_ACC4,
    M_ACC5,
    M_ACC6,
    M_TESTBOX,
    M_RESET,
    M_OFF_ITEM,
    M_COUNT
};
std::array<OBJECT, M_COUNT> menu{};
// What menu_bar was last told; follow_top compares with it so that it calls the AES on a change
// and not after every event.
int16_t menu_shown = 0;

// A negative log_handle means there is no log, and log_line then does nothing.
int16_t ap_id, log_handle = -1;
// Filled by evnt_multi and read by dispatch and window_message; it holds one message until the
// next wait.
int16_t msg[8];

void log_line(const char* text) {
    if (log_handle < 0)
        return;
    sys_write(log_handle, static_cast<uint16_t>(std::strlen(text)), text);
    sys_write(log_handle, 2, "\r\n");
}

// Formats into a fixed buffer: a line longer than 159 characters is cut off, not overrun.
template <typename... Args> void logf(const char* format, Args... args) {
    char line[160];
    std::snprintf(line, sizeof line, format, args...);
    log_line(line);
}

// The tree keeps just the address, so the text must outlive the tree. The callers pass literals
// and arrays in static objects.
uintptr_t spec_of(const char* s) {
    return reinterpret_cast<uintptr_t>(s);
}

// Flags start as NONE; the builders set LASTOB afterwards on the last object.
OBJECT object(int16_t next, int16_t head, int16_t tail, uint16_t type, uintptr_t spec, GRECT r,
              uint16_t state = NORMAL) {
    return OBJECT{next, head, tail, type, NONE, state, spec, r.g_x, r.g_y, r.g_w, r.g_h};
}

// The text objects point at the window's own buffers, so new text needs no change to the tree,
// just a redraw. The root's rectangle stays zero here, because redraw fills it in from the work
// area.
void build_window_tree(TestWindow& w) {
    std::snprintf(w.name_text, sizeof w.name_text, "%s", w.title + 1);
    w.tree[W_ROOT] = object(NIL, W_NAME, W_LAST, G_BOX, 0x00001170, {0, 0, 0, 0});
    w.tree[W_NAME] = object(W_POS, NIL, NIL, G_STRING, spec_of(w.name_text), {8, 8, 240, 16});
    w.tree[W_POS] = object(W_LAST, NIL, NIL, G_STRING, spec_of(w.pos_text), {8, 32, 240, 16});
    w.tree[W_LAST] = object(W_ROOT, NIL, NIL, G_STRING, spec_of(w.last_text), {8, 56, 300, 16});
    w.tree[W_LAST].ob_flags = LASTOB;
}

// The root has two children, the bar and the box that holds the drop-downs. Titles and drop-downs
// stand in the same order, which is how GEM pairs a title with its box.
void build_menu() {
    static const char* desk_items[] = {
        "  About Test  ", "--------------", "1", "2", "3", "4", "5", "6"};
    menu[M_ROOT] = object(NIL, M_BAR, M_BOXES, G_IBOX, 0, {0, 0, 640, 480});
    menu[M_BAR] = object(M_BOXES, M_TITLES, M_TITLES, G_BOX, 0x00001100, {0, 0, 640, 19});
    menu[M_TITLES] = object(M_BAR, M_DESK, M_TEST, G_IBOX, 0, {16, 0, 96, 19});
    menu[M_DESK] = object(M_TEST, NIL, NIL, G_TITLE, spec_of(" Desk "), {0, 0, 48, 19});
    menu[M_TEST] = object(M_TITLES, NIL, NIL, G_TITLE, spec_of(" Test "), {48, 0, 48, 19});
    menu[M_BOXES] = object(M_ROOT, M_DESKBOX, M_TESTBOX, G_IBOX, 0, {0, 19, 640, 304});
    menu[M_DESKBOX] = object(M_TESTBOX, M_ABOUT, M_ACC6, G_BOX, 0x00FF1100, {16, 0, 112, 128});
    for (int16_t i = M_ABOUT; i <= M_ACC6; ++i) {
        int16_t k = static_cast<int16_t>(i - M_ABOUT);
        // The last entry links back to its box and the others to the next entry. Rows are 16
        // pixels high: M_ACC6 has k = 7 and y = 112, which ends at the box height of 128.
        menu[i] = object(static_cast<int16_t>(i == M_ACC6 ? M_DESKBOX : i + 1), NIL, NIL, G_STRING,
                         spec_of(desk_items[k]), {0, static_cast<int16_t>(16 * k), 112, 16},
                         i == M_SEP ? DISABLED : NORMAL);
    }
    // Placed under its title: the titles start at 16 and " Test " is 48 further on, which makes
    // 64.
    menu[M_TESTBOX] = object(M_BOXES, M_RESET, M_OFF_ITEM, G_BOX, 0x00FF1100, {64, 0, 112, 32});
    menu[M_RESET] = object(M_OFF_ITEM, NIL, NIL, G_STRING, spec_of("  Reset"), {0, 0, 112, 16});
    menu[M_OFF_ITEM] =
        object(M_TESTBOX, NIL, NIL, G_STRING, spec_of("  Disabled"), {0, 16, 112, 16}, DISABLED);
    menu[M_OFF_ITEM].ob_flags = LASTOB;
}

TestWindow* window_of(int16_t handle) {
    for (TestWindow& w : wins)
        if (handle != 0 && w.handle == handle)
            return &w;
    return nullptr;
}

// Draws the tree from start inside clip, through the window's rectangle list.
void redraw(TestWindow& w, int16_t start, GRECT clip) {
    int16_t x, y, wd, ht;
    wind_get(w.handle, WF_WORKXYWH, &x, &y, &wd, &ht);
    w.tree[W_ROOT].ob_x = x, w.tree[W_ROOT].ob_y = y;
    w.tree[W_ROOT].ob_width = wd, w.tree[W_ROOT].ob_height = ht;
    graf_mouse(M_OFF, nullptr);
    GRECT r;
    wind_get(w.handle, WF_FIRSTXYWH, &r.g_x, &r.g_y, &r.g_w, &r.g_h);
    while (r.g_w != 0 && r.g_h != 0) {
        if (acc_intersect(&clip, &r)) {
            logf("RECT %d %d %d %d %d", w.handle, r.g_x, r.g_y, r.g_w, r.g_h);
            objc_draw(w.tree.data(), start, 10, r.g_x, r.g_y, r.g_w, r.g_h);
        }
        wind_get(w.handle, WF_NEXTXYWH, &r.g_x, &r.g_y, &r.g_w, &r.g_h);
    }
    graf_mouse(M_ON, nullptr);
}

void redraw_object(TestWindow& w, int16_t obj) {
    if (w.handle == 0)
        return;
    int16_t x, y;
    objc_offset(w.tree.data(), obj, &x, &y);
    // Draws from the root with the object's area as the clip, so the white box wipes the old text
    // before the new one appears.
    redraw(w, ROOT, GRECT{x, y, w.tree[obj].ob_width, w.tree[obj].ob_height});
}

// The text is written even for a closed window, so it is up to date when the window opens. The
// slider calls and the drawing need a handle.
void show_position(TestWindow& w) {
    std::snprintf(w.pos_text, sizeof w.pos_text, "Position %d, across %d", w.pos, w.hpos);
    if (w.handle == 0)
        return;
    wind_set(w.handle, WF_VSLIDE, static_cast<int16_t>(w.pos), 0, 0, 0);
    wind_set(w.handle, WF_HSLIDE, static_cast<int16_t>(w.hpos), 0, 0, 0);
    redraw_object(w, W_POS);
}

void show_last(TestWindow& w, const char* text) {
    std::snprintf(w.last_text, sizeof w.last_text, "Last: %s", text);
    redraw_object(w, W_LAST);
}

// For a window that is already open, choosing its entry again just brings it to the top.
void open_window(TestWindow& w) {
    if (w.handle != 0) {
        wind_set(w.handle, WF_TOP, 0, 0, 0, 0);
        return;
    }
    GRECT p = w.first_place;
    w.handle = wind_create(kKind, p.g_x, p.g_y, p.g_w, p.g_h);
    // A failed wind_create gives a negative handle. It is set back to 0, because the other
    // functions test for 0 to see whether a window is open.
    if (w.handle < 0) {
        w.handle = 0;
        form_alert(1, "[3][No window is free.][ OK ]");
        return;
    }
    wind_set(w.handle, WF_NAME, w.title);
    wind_set(w.handle, WF_INFO, " every part ");
    // Slider sizes are in thousandths as well, so 100 makes the slider a tenth of its track.
    wind_set(w.handle, WF_VSLSIZE, 100, 0, 0, 0);
    wind_set(w.handle, WF_HSLSIZE, 100, 0, 0, 0);
    show_position(w);
    wind_open(w.handle, p.g_x, p.g_y, p.g_w, p.g_h);
}

void close_window(TestWindow& w) {
    // The place must be read while the handle is still valid, before the window is closed and
    // deleted.
    wind_get(w.handle, WF_CURRXYWH, &w.first_place.g_x, &w.first_place.g_y, &w.first_place.g_w,
             &w.first_place.g_h);
    wind_close(w.handle);
    wind_delete(w.handle);
    w.handle = 0;
}

void scroll(TestWindow& w, int16_t code) {
    // Indexed by the AES arrow codes 0 to 7: page up, page down, line up, line down, then the same
    // for left and right. Pages move by 10 and lines by 1.
    constexpr std::array<int, 8> kStep{-10, 10, -1, 1, -10, 10, -1, 1};
    // The codes below WA_LFPAGE are the vertical ones, so a single step table serves both
    // positions.
    int& pos = code < WA_LFPAGE ? w.pos : w.hpos;
    // The mask keeps the index inside the table, and the clamp holds the ends: 995 and a page down
    // gives 1000, not 1005.
    pos = std::clamp(pos + kStep[code & 7], 0, 1000);
    show_position(w);
}

void toggle_full(TestWindow& w) {
    GRECT cur, full;
    wind_get(w.handle, WF_CURRXYWH, &cur.g_x, &cur.g_y, &cur.g_w, &cur.g_h);
    wind_get(w.handle, WF_FULLXYWH, &full.g_x, &full.g_y, &full.g_w, &full.g_h);
    GRECT to = full;
    // A window already at full size goes back to its previous place. GRECT is four 16-bit words
    // without gaps, so the bytes can be compared directly.
    if (std::memcmp(&cur, &full, sizeof cur) == 0)
        wind_get(w.handle, WF_PREVXYWH, &to.g_x, &to.g_y, &to.g_w, &to.g_h);
    wind_set(w.handle, WF_CURRXYWH, to.g_x, to.g_y, to.g_w, to.g_h);
}

// Cases that break end by showing the message in the window's last line. Redraw and close return
// early: a redraw would otherwise replace that line and draw once more, and a closed window has
// nothing to show it in.
void window_message(TestWindow& w) {
    char text[48];
    std::snprintf(text, sizeof text, "message %d %d", msg[0], msg[4]);
    switch (msg[0]) {
    case WM_REDRAW:
        redraw(w, ROOT, GRECT{msg[4], msg[5], msg[6], msg[7]});
        return;
    case WM_TOPPED:
        wind_set(w.handle, WF_TOP, 0, 0, 0, 0);
        break;
    case WM_CLOSED:
        close_window(w);
        return;
    case WM_FULLED:
        toggle_full(w);
        break;
    case WM_ARROWED:
        // For WM_ARROWED, word 4 is the arrow code that scroll expects.
        scroll(w, msg[4]);
        break;
    case WM_VSLID:
        // The AES reports the slider's new place on the 0 to 1000 scale, so it is taken over as it
        // is.
        w.pos = msg[4];
        show_position(w);
        break;
    case WM_HSLID:
        w.hpos = msg[4];
        show_position(w);
        break;
    case WM_MOVED:
    case WM_SIZED:
        // Both messages carry the whole outer rectangle, so moving and sizing are handled alike.
        wind_set(w.handle, WF_CURRXYWH, msg[4], msg[5], msg[6], msg[7]);
        break;
    default:
        return;
    }
    show_last(w, text);
}

// Logs the message before acting on it, so the RECT lines of a redraw follow the MSG line that
// caused them.
void dispatch() {
    logf("MSG %d %d %d %d %d %d", msg[0], msg[3], msg[4], msg[5], msg[6], msg[7]);
    if (msg[0] == AC_OPEN) {
        for (TestWindow& w : wins)
            if (w.menu_id == msg[4])
                open_window(w);
    } else if (msg[0] == AC_CLOSE) {
        for (TestWindow& w : wins)
            w.handle = 0; // the AES has taken the windows
    } else if (msg[0] == MN_SELECTED) {
        // Just window one is reset, because this menu belongs to it.
        if (msg[4] == M_RESET) {
            wins[0].pos = wins[0].hpos = 0;
            show_position(wins[0]);
        }
        // The AES leaves the chosen title highlighted; the 1 sets it back to normal, whichever
        // item was picked.
        menu_tnormal(menu.data(), msg[3], 1);
    } else if (TestWindow* w = window_of(msg[3])) {
        window_message(*w);
    }
}

void ask_alert() {
    // The first argument makes button 1, Yes, the default; the return value is 1 for Yes and 2 for
    // No.
    int16_t b = form_alert(1, "[2][Test alert|with two lines][ Yes | No ]");
    logf("ALERT %d", b);
}

void ask_file() {
    char path[128], name[16];
    int16_t drive = sys_get_drive();
    // Drive 0 is A, so drive 2 gives "C:\*.*".
    std::snprintf(path, sizeof path, "%c:\\*.*", 'A' + drive);
    std::strcpy(name, "");
    int16_t ok = 0;
    fsel_input(path, name, &ok);
    logf("FSEL %d %s %s", ok, path, name);
}

// A tone of 440 Hz for half a second, a rest, then the bell.
void beep() {
    int16_t wc, hc, wb, hb;
    int16_t handle = graf_handle(&wc, &hc, &wb, &hb);
    v_sound(handle, 440, 9);
    // Waits half a second so that the next v_sound doesn't start while the tone is still playing.
    evnt_timer(500, 0);
    v_sound(handle, 20000, 2);
    sys_beep();
}

void key(TestWindow& w, uint16_t code) {
    logf("KEY %04x", code);
    if (code == KEY_F1)
        return ask_alert();
    if (code == kKeyF2)
        return ask_file();
    if (code == kKeyF3)
        return beep();
    if (code == KEY_UP || code == KEY_DOWN)
        return scroll(w, code == KEY_UP ? WA_UPLINE : WA_DNLINE);
    char text[32];
    // The low byte is the character. Keys without one have 0 there and are shown as a blank, since
    // a NUL would end the text before its closing quote.
    std::snprintf(text, sizeof text, "key %04x '%c'", code, code & 0xFF ? code & 0xFF : ' ');
    show_last(w, text);
}

// The accessory's menu bar follows window one: installed while it is on top.
void follow_top() {
    int16_t top, dummy;
    wind_get(0, WF_TOP, &top, &dummy, &dummy, &dummy);
    // The test for 0 matters when window one is closed: its handle is then 0 and would equal a top
    // of 0, which means that no window is on top.
    int16_t want = top != 0 && top == wins[0].handle ? 1 : 0;
    if (want != menu_shown) {
        menu_bar(menu.data(), want);
        menu_shown = want;
    }
}

// Both windows show the time, drawn through their rectangle lists even when covered.
void timer() {
    int16_t h, m, s, hs;
    sys_get_time(&h, &m, &s, &hs);
    logf("TIMER %02d:%02d:%02d", h, m, s);
    char text[32];
    std::snprintf(text, sizeof text, "timer %02d:%02d:%02d", h, m, s);
    // For a closed window show_last changes the text without drawing.
    for (TestWindow& w : wins)
        show_last(w, text);
}

void start_log() {
    // An array and not a pointer to a literal, because the drive letter is written into it.
    char name[] = "A:\\TESTACC.LOG";
    name[0] = static_cast<char>('A' + sys_get_drive());
    log_handle = sys_create(name);
    // If the file can't be created, the accessory runs on without a log.
    if (sys_error)
        log_handle = -1;
}

} // namespace

// Sets up both windows, the menu and the log, then serves events for good: an accessory stays
// loaded, so this never returns.
void testacc_start() {
    ap_id = appl_init();
    wind_update(BEG_UPDATE);
    int16_t wc, hc, wb, hb;
    int16_t handle = graf_handle(&wc, &hc, &wb, &hb);
    // The 2 at the end asks for raster coordinates, in which y grows downwards like the AES
    // rectangles.
    int16_t work_in[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}, work_out[57];
    v_opnvwk(work_in, &handle, work_out);
    for (TestWindow& w : wins) {
        w.menu_id = menu_register(ap_id, w.entry);
        build_window_tree(w);
        // No window is open yet, so this fills in the position text and does nothing else.
        show_position(w);
        std::snprintf(w.last_text, sizeof w.last_text, "Last: none");
    }
    build_menu();
    // Must come before the START line, which would be dropped without an open log.
    start_log();
    logf("START ap=%d planes=%d version=%04x", ap_id, aes_global[10], aes_global[0]);
    logf("MENUIDS %d %d", wins[0].menu_id, wins[1].menu_id);
    wind_update(END_UPDATE);
    // Four waits of 200 ms, taken after END_UPDATE so that other programs can use the screen
    // meanwhile.
    for (int i = 0; i < 4; ++i)
        evnt_timer(200, 0);
    for (;;) {
        int16_t mx, my, mb, ks, k, clicks;
        // Waits for a key, a single press of the left button, a message or the timer. The 30
        // seconds count from this call, so another event starts them again.
        int16_t ev = evnt_multi(MU_KEYBD | MU_BUTTON | MU_MESAG | MU_TIMER, 1, 1, 1, 0, 0, 0, 0, 0,
                                0, 0, 0, 0, 0, msg, kTimer_ms, 0, &mx, &my, &mb, &ks, &k, &clicks);
        // Taken after the wait, not around it; holding the screen while waiting would block
        // everyone else.
        wind_update(BEG_UPDATE);
        int16_t top, dummy;
        wind_get(0, WF_TOP, &top, &dummy, &dummy, &dummy);
        // Looked up before dispatch, so a key or click that arrives with a message goes to the
        // window on top before that message was handled.
        TestWindow* on_top = window_of(top);
        // One return can report several events together, hence separate tests and no else.
        if (ev & MU_MESAG)
            dispatch();
        if ((ev & MU_KEYBD) && on_top)
            key(*on_top, static_cast<uint16_t>(k));
        if ((ev & MU_BUTTON) && on_top) {
            logf("BUTTON %d %d", mx, my);
            char text[32];
            std::snprintf(text, sizeof text, "click %d %d", mx, my);
            show_last(*on_top, text);
        }
        if (ev & MU_TIMER)
            timer();
        // Comes last, because the events just handled may have opened, topped or closed window
        // one.
        follow_top();
        wind_update(END_UPDATE);
    }
}
