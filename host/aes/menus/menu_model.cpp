// The menu model. A menu tree is GEM's: the root's first child is the bar, whose first child
// holds the titles (Desk first); the root's last child holds one drop-down box per title, in
// title order. The Desk box is GEM's own: the tree's first Desk item, its separator (always
// disabled), then one line per registered Desk entry in slot order on the tree's remaining
// lines; lines without an entry stay empty and disabled.
#include "host/aes/menus/menu_model.h"

#include "host/aes/windows/windows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace host::aes {
namespace {

constexpr int kMaxChildren = 256; // guards every walk of a tree against broken links
constexpr std::size_t kMaxItemChars = 80;
constexpr int16_t kItemH = kCharH;
constexpr std::size_t kDeskBoxChars = 20, kFileBoxChars = 10;
constexpr const char* kAboutText = "  About ORVA Desk";
constexpr const char* kQuitText = "  Quit";

// A slot holding a value is taken, even if its text was empty when registered; the slot's index is
// the menu id. The tree pointer is borrowed, and null selects the desktop's own bar.
struct State {
    std::array<std::optional<std::string>, kDeskSlots> slots;
    OBJECT* tree = nullptr;
};

State& state() {
    static State s;
    return s;
}

// Collects the siblings in link order. The last child's ob_next leads back to the parent, which
// ends the walk, as does a link of 0 or below, so a parent without children gives an empty list.
// Siblings linked in a ring stop at kMaxChildren entries, repeats included.
std::vector<int16_t> children(const OBJECT* tree, int16_t parent) {
    std::vector<int16_t> list;
    for (int16_t c = tree[parent].ob_head; c > 0 && c != parent && list.size() < kMaxChildren;
         c = tree[c].ob_next)
        list.push_back(c);
    return list;
}

// A null pointer gives an empty string, and strnlen reads at most kMaxItemChars bytes, so a text
// whose NUL is missing is cut there.
std::string bounded(const char* s) {
    return s ? std::string(s, strnlen(s, kMaxItemChars)) : std::string();
}

std::string object_text(const OBJECT& o) {
    // Only the low byte holds the object type; the high byte is masked off so that an extended
    // type does not hide the text.
    switch (o.ob_type & 0xFF) {
    case G_STRING:
    case G_TITLE:
    case G_BUTTON:
        return bounded(ob_string(o));
    case G_TEXT:
    case G_BOXTEXT:
    case G_FTEXT:
    case G_FBOXTEXT:
        return ob_tedinfo(o) ? bounded(ob_tedinfo(o)->te_ptext) : std::string();
    default:
        return {};
    }
}

// ob_x and ob_y count from the parent, so dx and dy must be the parent's origin on the screen.
GRECT offset_rect(const OBJECT& o, int dx, int dy) {
    return {static_cast<int16_t>(o.ob_x + dx), static_cast<int16_t>(o.ob_y + dy), o.ob_width,
            o.ob_height};
}

struct DeskEntry {
    int16_t id;
    // Points into the slot itself, so it is good only until the slots are reset.
    const std::string* text;
};

// Empty slots are skipped, so a position in this list can differ from the menu id, which each
// entry carries along.
std::vector<DeskEntry> desk_entries() {
    std::vector<DeskEntry> list;
    for (int16_t id = 0; id < kDeskSlots; ++id)
        if (state().slots[id])
            list.push_back({id, &*state().slots[id]});
    return list;
}

// One drop-down box of the desktop's bar, items 16 pixels apart.
MenuTitle desktop_title(const char* text, int16_t x, int16_t object, std::vector<MenuItem> items,
                        std::size_t min_chars) {
    MenuTitle t;
    t.text = text;
    t.rect = {x, 0, static_cast<int16_t>(t.text.size() * kCharW), kMenuBar.g_h};
    t.object = object;
    std::size_t chars = min_chars;
    for (const MenuItem& item : items)
        chars = std::max(chars, item.text.size());
    // The widest text sets the width, but never below min_chars: "  Quit" has 6 characters and
    // still gets a box of 10, while a Desk entry of 20 characters plus its blank widens the Desk
    // box to 21.
    t.box = {x, kMenuBar.g_h, static_cast<int16_t>(chars * kCharW),
             static_cast<int16_t>(items.size() * kItemH)};
    // The rows wait for the box because each one spans its full width.
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i].rect = {x, static_cast<int16_t>(t.box.g_y + i * kItemH), t.box.g_w, kItemH};
    t.items = std::move(items);
    return t;
}

MenuBar desktop_bar() {
    std::vector<MenuItem> desk;
    desk.push_back({kAboutText, {}, false, false, MenuAction::About, -1});
    desk.push_back({std::string(kDeskBoxChars, '-'), {}, true, false, MenuAction::None, -1});
    for (const DeskEntry& entry : desk_entries())
        desk.push_back({*entry.text, {}, false, false, MenuAction::DeskEntry, entry.id});
    std::vector<MenuItem> file{{kQuitText, {}, false, false, MenuAction::Quit, -1}};
    MenuBar bar;
    bar.titles.push_back(
        desktop_title(" Desk ", 2 * kCharW, kDeskTitleObject, std::move(desk), kDeskBoxChars));
    // " Desk " starts at column 2 and is 6 characters wide, so " File " follows directly at column
    // 8.
    bar.titles.push_back(
        desktop_title(" File ", 8 * kCharW, kDeskTitleObject + 1, std::move(file), kFileBoxChars));
    return bar;
}

MenuItem tree_item(const OBJECT* tree, int16_t obj, GRECT box) {
    const OBJECT& o = tree[obj];
    MenuItem item;
    item.text = object_text(o);
    item.rect = offset_rect(o, box.g_x, box.g_y);
    item.disabled = o.ob_state & DISABLED;
    item.checked = o.ob_state & CHECKED;
    item.action = MenuAction::TreeItem;
    item.id = obj;
    return item;
}

// An accessory line shows a registered entry, or stays empty and disabled.
void show_desk_entry(MenuItem& item, const DeskEntry* entry) {
    item.text = entry ? *entry->text : std::string();
    item.action = entry ? MenuAction::DeskEntry : MenuAction::None;
    item.id = entry ? entry->id : -1;
    item.disabled = !entry;
    item.checked = false;
}

// The tree's Desk box with GEM's contents: its own first line, its separator (disabled
// whatever the tree says), then the entries on the remaining lines.
void fill_desk_box(MenuTitle& t, const OBJECT* tree, const std::vector<int16_t>& lines) {
    // Kept in a local for the whole loop, because the pointers handed to show_desk_entry go into
    // this list.
    const std::vector<DeskEntry> entries = desk_entries();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        MenuItem item = tree_item(tree, lines[i], t.box);
        if (i == 1)
            item.disabled = true;
        if (i >= 2)
            show_desk_entry(item, i - 2 < entries.size() ? &entries[i - 2] : nullptr);
        t.items.push_back(std::move(item));
    }
}

MenuBar tree_bar(OBJECT* tree) {
    MenuBar bar;
    bar.tree = tree;
    const OBJECT& root = tree[ROOT];
    const int16_t bar_obj = root.ob_head, active = tree[bar_obj].ob_head, holder = root.ob_tail;
    // Titles are placed relative to the object that holds them, so the origins of root, bar and
    // holder object add up.
    const int title_dx = root.ob_x + tree[bar_obj].ob_x + tree[active].ob_x;
    const int title_dy = root.ob_y + tree[bar_obj].ob_y + tree[active].ob_y;
    const std::vector<int16_t> titles = children(tree, active), boxes = children(tree, holder);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        MenuTitle t;
        const OBJECT& title = tree[titles[i]];
        t.text = object_text(title);
        t.rect = offset_rect(title, title_dx, title_dy);
        t.object = titles[i];
        t.selected = title.ob_state & SELECTED;
        // Titles and boxes pair up by position; a title without a box keeps an empty rectangle and
        // no items.
        if (i < boxes.size()) {
            t.box = offset_rect(tree[boxes[i]], root.ob_x + tree[holder].ob_x,
                                root.ob_y + tree[holder].ob_y);
            std::vector<int16_t> lines;
            // Hidden items are dropped before the Desk lines are counted, so they use up no entry.
            for (int16_t item : children(tree, boxes[i]))
                if (!(tree[item].ob_flags & HIDETREE))
                    lines.push_back(item);
            if (i == 0) {
                fill_desk_box(t, tree, lines);
            } else {
                for (int16_t item : lines)
                    t.items.push_back(tree_item(tree, item, t.box));
            }
        }
        // Puts items in screen order whatever their link order, with equal heights left in tree
        // order. It runs after the Desk box is filled, whose line roles go by link order.
        std::stable_sort(t.items.begin(), t.items.end(), [](const MenuItem& a, const MenuItem& b) {
            return a.rect.g_y < b.rect.g_y;
        });
        bar.titles.push_back(std::move(t));
    }
    return bar;
}

} // namespace

void menu_model_reset() {
    state() = State{};
}

// Takes the lowest free slot and copies the text, so the caller may reuse its buffer. The same
// text registered twice takes two slots.
int16_t menu_model_register(const char* text) {
    if (!text)
        return -1;
    for (int16_t id = 0; id < kDeskSlots; ++id) {
        auto& slot = state().slots[id];
        if (!slot) {
            slot = std::string(text, strnlen(text, kDeskEntryChars)) + ' ';
            return id;
        }
    }
    return -1;
}

// Keeps the pointer without a copy, so the tree must stay alive while it is installed.
void menu_model_install(OBJECT* tree) {
    state().tree = tree;
}

OBJECT* menu_model_tree() {
    return state().tree;
}

bool menu_model_tree_usable(const OBJECT* tree) {
    if (!tree)
        return false;
    const int16_t bar = tree[ROOT].ob_head, holder = tree[ROOT].ob_tail;
    // The order matters: the links are checked before they serve as indexes. A root with a single
    // child fails because bar and holder are then the same object.
    return bar > 0 && holder > 0 && holder != bar && tree[bar].ob_head > 0 &&
           !children(tree, tree[bar].ob_head).empty();
}

bool menu_model_is_title(const OBJECT* tree, int16_t object) {
    if (!menu_model_tree_usable(tree) || object <= 0)
        return false;
    const auto titles = children(tree, tree[tree[ROOT].ob_head].ob_head);
    return std::find(titles.begin(), titles.end(), object) != titles.end();
}

MenuBar menu_model_build() {
    OBJECT* tree = state().tree;
    return tree ? tree_bar(tree) : desktop_bar();
}

bool menu_item_enabled(const MenuItem& item) {
    // A tree's separator carries TreeItem as its action, so the disabled flag alone keeps it from
    // being chosen.
    return !item.disabled && item.action != MenuAction::None;
}

} // namespace host::aes
