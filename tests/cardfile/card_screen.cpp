// The card window's screen of card_screen.h, read from the fake GEM's log. The watch on
// objc_draw writes what a draw of CARDTREE showed into the log as a line "card EVENT", so that
// it comes in order with the moving boxes.
#include "card_screen.h"

#include "gem/aes.h"
#include "support/trees/trees.h"
#include "windows/windows.h"

namespace fake {

namespace {

size_t events_taken; // the log lines take_events has read

// The object whose area grown by one pixel is clip, the way the card window redraws it; -1 for
// none.
int16_t object_drawn(OBJECT* tree, GRECT clip) {
    for (int16_t obj = 1; obj < CARDTREE_OBJECTS; obj++) {
        int16_t x, y;
        objc_offset(tree, obj, &x, &y);
        if (clip.g_x == x - 1 && clip.g_y == y - 1 && clip.g_w == tree[obj].ob_width + 2 &&
            clip.g_h == tree[obj].ob_height + 2)
            return obj;
    }
    return -1;
}

void watch_card_draw(OBJECT* tree, int16_t start, GRECT clip) {
    if (tree != CARDTREE)
        return;
    int16_t obj = object_drawn(tree, clip);
    std::string n = std::to_string(obj);
    if (obj < 0)
        note("card draw", {start, clip.g_x, clip.g_y, clip.g_w, clip.g_h});
    else if (start != ROOT)
        note_line("card redraw " + n + (start == obj ? "" : " from " + std::to_string(start)));
    else
        note_line(std::string(tree[obj].ob_flags & HIDETREE ? "card hide " : "card show ") + n);
}

} // namespace

void reset_card_window() {
    reset_card_trees();
    acc_reset_windows();
    state.rects = {{0, 0, 640, 480}};
    state.on_draw = watch_card_draw;
    events_taken = 0;
}

void forget_calls() {
    forget_records();
    events_taken = 0;
}

std::vector<std::string> take_events() {
    std::vector<std::string> events;
    for (; events_taken < state.log.size(); events_taken++) {
        const std::string& line = state.log[events_taken];
        if (line.rfind("card ", 0) == 0) {
            events.push_back(line.substr(5));
        } else if (line.rfind("graf_movebox ", 0) == 0) {
            std::vector<int> a = args_of(line);
            events.push_back("move " + std::to_string(a[0]) + "x" + std::to_string(a[1]) + " " +
                             std::to_string(a[2]) + "," + std::to_string(a[3]) + " -> " +
                             std::to_string(a[4]) + "," + std::to_string(a[5]));
        }
    }
    return events;
}

std::string window_title() {
    std::string title;
    for (const std::string& line : calls("wind_set "))
        if (args_of(line).size() == 2 && args_of(line)[1] == WF_NAME)
            title = line.substr(line.find('[') + 1, line.size() - line.find('[') - 2);
    return title;
}

std::vector<int16_t> window_values(int16_t field) {
    std::vector<int16_t> values;
    for (const std::string& line : calls("wind_set ")) {
        std::vector<int> a = args_of(line);
        if (a.size() == 6 && a[1] == field)
            values.push_back(int16_t(a[2]));
    }
    return values;
}

std::vector<Edit> edits(size_t from) {
    std::vector<Edit> found;
    for (size_t i = from; i < state.log.size(); i++)
        if (state.log[i].rfind("objc_edit ", 0) == 0) {
            std::vector<int> a = args_of(state.log[i]);
            found.push_back({int16_t(a[0]), int16_t(a[1]), int16_t(a[2]), int16_t(a[3])});
        }
    return found;
}

} // namespace fake
