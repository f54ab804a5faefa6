// Menu tracking. The pointer moving onto another title drops that title's box instead; an
// enabled item under the pointer is inverted; a click on it chooses it, a click on a
// disabled line or on the open title does nothing, any other click closes the menu.
// A chosen tree item leaves its title selected until the accessory calls menu_tnormal;
// every other ending puts the title back to normal.
#include "host/aes/menus/menu_track.h"

#include "gem/aes.h"
#include "host/aes/menus/menu_draw.h"
#include "host/aes/menus/menu_model.h"
#include "host/aes/queue/queue.h"
#include "host/aes/windows/rect.h"
#include "host/aes/windows/windows.h"
#include "host/core/session.h"

#include <optional>

#ifndef ORVA_VERSION
#define ORVA_VERSION "1.0.0"
#endif

namespace host::aes {
namespace {

constexpr const char* kAboutAlert = "[1][ ORVA Desk| version " ORVA_VERSION " ][ OK ]";

int title_at(const MenuBar& bar, int x, int y) {
    for (std::size_t i = 0; i < bar.titles.size(); ++i)
        if (rect_contains(bar.titles[i].rect, x, y))
            return static_cast<int>(i);
    return -1;
}

int item_at(const MenuTitle& t, int x, int y) {
    for (std::size_t i = 0; i < t.items.size(); ++i)
        if (rect_contains(t.items[i].rect, x, y))
            return static_cast<int>(i);
    return -1;
}

void post(int16_t type, int16_t w3, int16_t w4) {
    const int16_t msg[8] = {type, kScreenManagerId, 0, w3, w4, 0, 0, 0};
    msg_post(msg);
}

class Tracker {
public:
    explicit Tracker(MenuBar bar) : bar_(std::move(bar)) {}

    MenuBar& bar() { return bar_; }
    MenuTitle& title() { return bar_.titles[title_]; }
    int title_index() const { return title_; }

    void drop(int index) {
        title_ = index;
        set_title_state(true);
        under_ = menu_drop_box(title());
        item_ = -1;
    }

    // Lifts the box; the title stays selected only when keep_title.
    void lift(bool keep_title) {
        highlight(-1);
        menu_lift_box(under_);
        if (!keep_title)
            set_title_state(false);
    }

    void highlight(int index) {
        if (index == item_)
            return;
        if (item_ >= 0)
            menu_invert_item(title().items[item_]);
        if (index >= 0)
            menu_invert_item(title().items[index]);
        item_ = index;
    }

private:
    // The tree keeps its title's state, so a later redraw of the bar shows it the same way.
    void set_title_state(bool selected) {
        MenuTitle& t = title();
        if (bar_.tree) {
            uint16_t& state = bar_.tree[t.object].ob_state;
            state = selected ? (state | SELECTED) : (state & ~SELECTED);
        }
        t.selected = selected;
        menu_draw_title(t, selected);
    }

    MenuBar bar_;
    int title_ = -1, item_ = -1;
    vdi::SavedArea under_;
};

void choose(Tracker& tracker, const MenuItem& item) {
    const bool tree_item = item.action == MenuAction::TreeItem;
    tracker.lift(tree_item);
    const int16_t title_object = tracker.title().object;
    const int16_t desk_title = tracker.bar().titles.front().object;
    switch (item.action) {
    case MenuAction::TreeItem: post(MN_SELECTED, title_object, item.id); break;
    case MenuAction::DeskEntry: post(AC_OPEN, desk_title, item.id); break;
    case MenuAction::About: form_alert(1, kAboutAlert); break;
    case MenuAction::Quit: session::request_quit(); break;
    case MenuAction::None: break;
    }
}

// One step of tracking; false when the menu has closed.
bool track_event(Tracker& tracker, const InputEvent& ev) {
    if (ev.kind != InputKind::Move && ev.kind != InputKind::Press)
        return true;
    const int over_title = title_at(tracker.bar(), ev.x, ev.y);
    if (over_title >= 0 && over_title != tracker.title_index()) {
        tracker.lift(false);
        tracker.drop(over_title);
        return true;
    }
    const int item = item_at(tracker.title(), ev.x, ev.y);
    const bool enabled = item >= 0 && menu_item_enabled(tracker.title().items[item]);
    if (ev.kind == InputKind::Move) {
        tracker.highlight(enabled ? item : -1);
        return true;
    }
    if (enabled) {
        const MenuItem chosen = tracker.title().items[item];
        choose(tracker, chosen);
        return false;
    }
    if (item >= 0 || over_title >= 0)
        return true;
    tracker.lift(false);
    return false;
}

void track(MenuBar bar, int title) {
    Tracker tracker(std::move(bar));
    tracker.drop(title);
    while (std::optional<InputEvent> ev = input_next(std::nullopt))
        if (!track_event(tracker, *ev))
            return;
    tracker.lift(false);
}

} // namespace

bool menu_track_input(const InputEvent& ev) {
    if (ev.kind != InputKind::Move && ev.kind != InputKind::Press)
        return false;
    if (!rect_contains(kMenuBar, ev.x, ev.y))
        return false;
    MenuBar bar = menu_model_build();
    const int title = title_at(bar, ev.x, ev.y);
    if (title < 0)
        return ev.kind == InputKind::Press;
    track(std::move(bar), title);
    return true;
}

} // namespace host::aes
