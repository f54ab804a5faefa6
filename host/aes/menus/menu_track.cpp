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
#include "host/aes/windows/windows.h"
#include "host/core/rect.h"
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

// The menu being tracked: the bar as it was built when tracking began, the dropped title,
// the inverted item (-1: none) and the screen under the box.
struct Tracking {
    MenuBar bar;
    int title = -1, item = -1;
    vdi::SavedArea under;
};

MenuTitle& dropped(Tracking& t) {
    return t.bar.titles[t.title];
}

// The tree keeps its title's state, so a later redraw of the bar shows it the same way.
void set_title_state(Tracking& t, bool selected) {
    MenuTitle& title = dropped(t);
    if (t.bar.tree) {
        uint16_t& state = t.bar.tree[title.object].ob_state;
        state = selected ? (state | SELECTED) : (state & ~SELECTED);
    }
    title.selected = selected;
    menu_draw_title(title, selected);
}

void highlight(Tracking& t, int item) {
    if (item == t.item)
        return;
    if (t.item >= 0)
        menu_invert_item(dropped(t).items[t.item]);
    if (item >= 0)
        menu_invert_item(dropped(t).items[item]);
    t.item = item;
}

void drop(Tracking& t, int title) {
    t.title = title;
    set_title_state(t, true);
    t.under = menu_drop_box(dropped(t));
    t.item = -1;
}

// Lifts the box; the title stays selected only when keep_title.
void lift(Tracking& t, bool keep_title) {
    highlight(t, -1);
    menu_lift_box(t.under);
    if (!keep_title)
        set_title_state(t, false);
}

void choose(Tracking& t, const MenuItem& item) {
    lift(t, item.action == MenuAction::TreeItem);
    const int16_t title_object = dropped(t).object;
    const int16_t desk_title = t.bar.titles.front().object;
    switch (item.action) {
    case MenuAction::TreeItem:
        post(MN_SELECTED, title_object, item.id);
        break;
    case MenuAction::DeskEntry:
        post(AC_OPEN, desk_title, item.id);
        break;
    case MenuAction::About:
        form_alert(1, kAboutAlert);
        break;
    case MenuAction::Quit:
        session::request_quit();
        break;
    case MenuAction::None:
        break;
    }
}

// One step of tracking; false when the menu has closed.
bool track_event(Tracking& t, const InputEvent& ev) {
    if (ev.kind != InputKind::Move && ev.kind != InputKind::Press)
        return true;
    const int over_title = title_at(t.bar, ev.x, ev.y);
    if (over_title >= 0 && over_title != t.title) {
        lift(t, false);
        drop(t, over_title);
        return true;
    }
    const int item = item_at(dropped(t), ev.x, ev.y);
    const bool enabled = item >= 0 && menu_item_enabled(dropped(t).items[item]);
    if (ev.kind == InputKind::Move) {
        highlight(t, enabled ? item : -1);
        return true;
    }
    if (enabled) {
        const MenuItem chosen = dropped(t).items[item];
        choose(t, chosen);
        return false;
    }
    if (item >= 0 || over_title >= 0)
        return true;
    lift(t, false);
    return false;
}

void track(MenuBar bar, int title) {
    Tracking t;
    t.bar = std::move(bar);
    drop(t, title);
    while (std::optional<InputEvent> ev = input_next(std::nullopt))
        if (!track_event(t, *ev))
            return;
    lift(t, false);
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
