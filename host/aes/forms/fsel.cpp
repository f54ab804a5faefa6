// fsel_input: the item selector's loop. Clicks on the file box are the selector's own (rows,
// closer, wildcard, arrows and track that repeat while held, the elevator that slides);
// everything else goes through the form pieces of form.h.
// The one record of state says whether a selector runs and holds a path a script chose; the
// chooser only fills it in (it runs on the host's thread while the selector waits for input),
// and the loop acts on it after its next input.
#include "host/aes/forms/fsel.h"

#include "gem/aes.h"
#include "host/aes/forms/edit.h"
#include "host/aes/forms/form.h"
#include "host/aes/forms/fsel_tree.h"
#include "host/aes/forms/graf.h"
#include "host/aes/forms/modal_scope.h"
#include "host/aes/objects/objects.h"
#include "host/aes/queue/modal.h"
#include "host/aes/queue/queue.h"
#include "host/core/clock.h"
#include "host/core/rect.h"
#include "host/core/session.h"
#include "host/core/sound.h"
#include "host/dos/names.h"
#include "host/vdi/screen.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace host::aes {
namespace {

struct FselState {
    const FselDialog* running = nullptr; // observed, never owned: the selector's own record
    std::optional<std::string> choice;   // a path from the script, waiting for the loop
};

FselState& state() {
    static FselState s;
    return s;
}

// The loop's view of one running selector.
struct Session {
    FselDialog& d;
    FormRun run;
    int last_click_entry = -1;
    uint64_t last_click_ms = 0;
};

OBJECT* tree_of(Session& s) {
    return s.d.tree.data();
}

// Draws part of the tree again with the cursor taken off and put back, so that the XOR
// line survives texts that change under it.
void redraw(Session& s, int16_t obj) {
    OBJECT* tree = tree_of(s);
    GRECT r = tree_extent(tree, obj);
    if (r.g_w <= 0 || r.g_h <= 0)
        return;
    if (s.run.field > 0)
        edit_xor_cursor(tree, s.run.field, s.run.idx);
    objc_draw(tree, ROOT, MAX_DEPTH, r.g_x, r.g_y, r.g_w, r.g_h);
    if (s.run.field > 0) {
        s.run.idx = static_cast<int16_t>(
            std::min<int>(s.run.idx, std::strlen(edit_field_ted(tree, s.run.field)->te_ptext)));
        edit_xor_cursor(tree, s.run.field, s.run.idx);
    }
}

void redraw_list(Session& s) {
    redraw(s, kFselFileBox);
    redraw(s, kFselDirField);
}

void reread(Session& s) {
    fsel_read(s.d);
    if (s.d.listing.truncated)
        sound::tone(kFselFullBeep_hz, kBeep_ticks);
    redraw_list(s);
}

std::string wildcard_of(const FselDialog& d) {
    return fsel_split(d.listed_line).wildcard;
}

void enter(Session& s, const FselEntry& entry) {
    std::string folder =
        s.d.at_drives ? entry.name + "\\" : fsel_split(s.d.listed_line).folder + entry.name + "\\";
    fsel_set_dir_line(s.d, folder + wildcard_of(s.d));
    reread(s);
}

void go_up(Session& s) {
    if (s.d.at_drives)
        return;
    std::optional<std::string> folder = fsel_canonical(fsel_split(s.d.listed_line).folder);
    std::optional<std::string> parent = folder ? fsel_parent(*folder) : std::nullopt;
    if (parent) {
        fsel_set_dir_line(s.d, *parent + wildcard_of(s.d));
        reread(s);
    } else {
        fsel_show_drives(s.d);
        redraw_list(s);
    }
}

void scroll_to(Session& s, int top) {
    top = std::clamp(top, 0, fsel_max_top(s.d));
    if (top == s.d.top)
        return;
    s.d.top = top;
    fsel_fill_rows(s.d);
    redraw(s, kFselFileBox);
}

void scroll(Session& s, int rows) {
    scroll_to(s, s.d.top + rows);
}

// A file goes into the selection; a second click on it soon after is OK. true for that.
bool pick(Session& s, int entry) {
    uint64_t now = clock::now_ms();
    bool twice = entry == s.last_click_entry && now - s.last_click_ms <= kFselDoubleClick_ms;
    s.last_click_entry = entry;
    s.last_click_ms = now;
    s.d.picked = entry;
    fsel_fill_rows(s.d);
    fsel_set_selection(s.d, s.d.listing.entries[static_cast<std::size_t>(entry)].name);
    redraw(s, kFselFileBox);
    redraw(s, kFselSelField);
    return twice;
}

void click_row(Session& s, int row, bool& ok) {
    int entry = s.d.top + row;
    if (entry >= static_cast<int>(s.d.listing.entries.size()))
        return;
    const FselEntry& e = s.d.listing.entries[static_cast<std::size_t>(entry)];
    if (e.is_dir)
        enter(s, FselEntry(e));
    else
        ok = pick(s, entry);
}

// An arrow scrolls a row, and goes on while it is held with the pointer on it.
void hold_arrow(Session& s, int16_t arrow) {
    const GRECT r = tree_screen_rect(tree_of(s), arrow);
    graf_repeat_held([&](int16_t x, int16_t y) {
        if (rect_contains(r, x, y))
            scroll(s, arrow == kFselUp ? -1 : 1);
    });
}

// The track pages towards the pointer while it is held there, until the elevator reaches it.
void hold_track(Session& s) {
    graf_repeat_held([&](int16_t x, int16_t y) {
        const GRECT track = tree_screen_rect(tree_of(s), kFselTrack);
        const GRECT elevator = tree_screen_rect(tree_of(s), kFselElevator);
        if (!rect_contains(track, x, y))
            return;
        if (y < elevator.g_y)
            scroll(s, -kFselVisible);
        else if (y >= elevator.g_y + elevator.g_h)
            scroll(s, kFselVisible);
    });
}

// Where the elevator is let go, 0 to 1000 along the track, gives the first row, rounded.
void drag_elevator(Session& s) {
    const int position = graf_slide_vertical(tree_of(s), kFselTrack, kFselElevator);
    scroll_to(s, (position * fsel_max_top(s.d) + 500) / 1000);
}

// A press on the file box; false when it is none of the selector's own parts. ok is set by
// a double click on a file.
bool click_file_box(Session& s, const InputEvent& ev, bool& ok) {
    int16_t obj = objc_find(tree_of(s), ROOT, MAX_DEPTH, ev.x, ev.y);
    if (obj >= kFselFirstEntry && obj < kFselFirstEntry + kFselVisible)
        click_row(s, obj - kFselFirstEntry, ok);
    else if (obj == kFselCloser || obj == kFselCloserMark)
        go_up(s);
    else if (obj == kFselWildcard)
        reread(s);
    else if (obj == kFselUp || obj == kFselDown)
        hold_arrow(s, obj);
    else if (obj == kFselTrack)
        hold_track(s);
    else if (obj == kFselElevator)
        drag_elevator(s);
    else if (obj != kFselFileBox)
        return false;
    graf_wait_release();
    return true;
}

// The script's path: its folder with the wildcard shown now, and its name as the selection.
void take_choice(Session& s, const std::string& path) {
    std::size_t backslash = path.rfind('\\');
    std::string folder = backslash == std::string::npos ? fsel_split(s.d.listed_line).folder
                                                        : path.substr(0, backslash + 1);
    fsel_set_dir_line(s.d, folder + wildcard_of(s.d));
    fsel_set_selection(
        s.d, *dos::dos_name(backslash == std::string::npos ? path : path.substr(backslash + 1)));
}

bool choose(const std::string& path) {
    FselState& st = state();
    if (!st.running)
        return false;
    std::size_t backslash = path.rfind('\\');
    std::string name = backslash == std::string::npos ? path : path.substr(backslash + 1);
    std::string folder = backslash == std::string::npos ? fsel_split(st.running->listed_line).folder
                                                        : path.substr(0, backslash + 1);
    if (!dos::dos_name(name) || folder.size() + wildcard_of(*st.running).size() > kFselDirChars)
        return false;
    st.choice = path;
    return true;
}

void publish(Session& s) {
    OBJECT* tree = tree_of(s);
    ModalInfo info;
    info.kind = ModalInfo::Kind::Fsel;
    info.rect = tree_extent(tree, ROOT);
    info.directory = fsel_dir_line(s.d);
    info.selection = fsel_selection(s.d);
    for (const FselEntry& e : s.d.listing.entries)
        info.entries.push_back(fsel_entry_text(e));
    for (int16_t obj : {kFselOk, kFselCancel}) {
        ModalButton b;
        b.object = obj;
        b.text = ob_string(tree[obj]);
        b.rect = tree_screen_rect(tree, obj);
        b.is_default = (tree[obj].ob_flags & DEFAULT) != 0;
        info.buttons.push_back(b);
    }
    modal_info() = std::move(info);
}

// OK, Cancel or Return end the selector, unless the directory line was changed: then they
// read the folder it names instead.
bool ends(Session& s, int16_t exit) {
    if (fsel_dir_line(s.d) == s.d.listed_line)
        return true;
    objc_change(tree_of(s), exit, 0, 0, 0, vdi::screen_w(), vdi::screen_h(), NORMAL, 1);
    reread(s);
    return false;
}

// Runs the selector until it ends; true for OK. An end of the program leaves it as Cancel
// does: no file was chosen.
bool run(Session& s) {
    for (;;) {
        publish(s);
        if (session::quit_requested() && session::take_end_answer())
            return false;
        std::optional<InputEvent> ev = form_next_input();
        if (std::optional<std::string> path = std::exchange(state().choice, std::nullopt)) {
            take_choice(s, *path);
            return true;
        }
        if (!ev)
            continue;
        bool ok = false;
        if (ev->kind == InputKind::Press && click_file_box(s, *ev, ok)) {
            if (ok)
                return true;
            continue;
        }
        int16_t exit = form_handle(s.run, *ev);
        if ((exit == kFselOk || exit == kFselCancel) && ends(s, exit))
            return exit == kFselOk;
    }
}

void write_back(const FselDialog& d, char* path, char* name) {
    std::string line = fsel_dir_line(d);
    std::memcpy(path, line.c_str(), line.size() + 1);
    if (name) {
        std::string chosen = fsel_selection(d).substr(0, kFselNameChars);
        std::memcpy(name, chosen.c_str(), chosen.size() + 1);
    }
}

} // namespace

void fsel_reset() {
    state() = FselState{};
    set_fsel_chooser(nullptr);
}

} // namespace host::aes

int16_t fsel_input(char* path, char* name, int16_t* button) {
    using namespace host::aes;
    if (!path || path[0] == '\0')
        return 0;
    ModalScope scope;
    FselDialog d;
    fsel_build(d, path, name);
    form_center(d.tree.data(), nullptr, nullptr, nullptr, nullptr);
    GRECT painted = tree_extent(d.tree.data(), ROOT);
    state().running = &d;
    set_fsel_chooser(choose);
    set_mouse_form(ARROW);
    Session s{d, FormRun{d.tree.data(), 0, 0}};
    fsel_read(d);
    if (d.listing.truncated)
        host::sound::tone(kFselFullBeep_hz, kBeep_ticks);
    objc_draw(d.tree.data(), ROOT, MAX_DEPTH, painted.g_x, painted.g_y, painted.g_w, painted.g_h);
    s.run = form_begin(d.tree.data(), kFselSelField);
    bool ok = run(s);
    form_end(s.run);
    fsel_reset();
    write_back(d, path, name);
    if (button)
        *button = ok ? 1 : 0;
    form_dial(FMD_FINISH, 0, 0, 0, 0, painted.g_x, painted.g_y, painted.g_w, painted.g_h);
    return 1;
}
