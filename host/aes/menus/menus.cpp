// The menu library's calls (menu_register, menu_bar, menu_tnormal) and the host's entry
// points for the bar: reset, drawing, input and the description for the dump.
#include "host/aes/menus/menus.h"

#include "gem/aes.h"
#include "host/aes/menus/menu_draw.h"
#include "host/aes/menus/menu_model.h"
#include "host/aes/menus/menu_track.h"

namespace host::aes {

void menus_reset() {
    menu_model_reset();
}

// The bar is built anew from the model on each draw, so a changed model shows only after another
// call to this.
void menus_draw_bar() {
    menu_draw_bar(menu_model_build());
}

bool menus_handle_input(const InputEvent& ev) {
    return menu_track_input(ev);
}

MenuBarInfo menus_info() {
    const MenuBar bar = menu_model_build();
    MenuBarInfo info;
    // A non-null tree is what marks the bar as the accessory's.
    info.accessory = bar.tree != nullptr;
    for (const MenuTitle& t : bar.titles) {
        MenuTitleInfo title{t.text, t.rect, {}};
        for (const MenuItem& item : t.items)
            title.items.push_back({item.text, item.rect, !menu_item_enabled(item), item.checked});
        info.titles.push_back(std::move(title));
    }
    return info;
}

} // namespace host::aes

using namespace host::aes;

int16_t menu_register(int16_t ap_id, const char* text) {
    // Only a negative id is refused here; the id itself is not passed on to the model.
    if (ap_id < 0)
        return -1;
    return menu_model_register(text);
}

int16_t menu_bar(OBJECT* tree, int16_t show) {
    // The tree is checked only when showing, so hiding works with whatever tree is passed, even
    // null.
    if (show && !menu_model_tree_usable(tree))
        return 0;
    menu_model_install(show ? tree : nullptr);
    menus_draw_bar();
    return 1;
}

int16_t menu_tnormal(OBJECT* tree, int16_t title, int16_t normal) {
    if (!menu_model_is_title(tree, title))
        return 0;
    uint16_t& state = tree[title].ob_state;
    // Normal clears SELECTED and leaves the other state bits as they were.
    state = normal ? (state & ~SELECTED) : (state | SELECTED);
    // The state is changed even in a tree that is not installed, but only the installed one has a
    // title on screen to redraw.
    if (tree != menu_model_tree())
        return 1;
    for (const MenuTitle& t : menu_model_build().titles)
        if (t.object == title)
            menu_draw_title(t, !normal);
    return 1;
}
