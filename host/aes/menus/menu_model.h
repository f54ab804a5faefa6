// What the menu bar holds: the Desk entries registered with menu_register, the installed
// accessory tree (or none, for the desktop's own bar), and the bar built from them as titles
// with their drop-down boxes and items in screen coordinates. The model is rebuilt from the
// tree whenever it is needed, so the tree's texts and states are always read fresh.
#pragma once

#include "gem/gem.h"

#include <string>
#include <vector>

namespace host::aes {

constexpr int kDeskSlots = 9;
constexpr std::size_t kDeskEntryChars = 20; // a registered text is truncated here, then a blank
constexpr int16_t kDeskTitleObject = 3;     // the Desk title of the desktop's own bar

enum class MenuAction : uint8_t { None, TreeItem, DeskEntry, About, Quit };

struct MenuItem {
    std::string text; // code page 437, blanks kept
    GRECT rect{};
    bool disabled = false, checked = false;
    MenuAction action = MenuAction::None; // None: an unused Desk line
    int16_t id = -1;                      // the tree's item object, or the Desk entry's menu id
};

struct MenuTitle {
    std::string text;
    GRECT rect{}, box{}; // the title in the bar; the drop-down box under it
    int16_t object = -1; // the title object (the desktop's bar numbers them as GEM's tree does)
    bool selected = false;
    std::vector<MenuItem> items; // top to bottom
};

struct MenuBar {
    OBJECT* tree = nullptr; // nullptr: the desktop's bar
    std::vector<MenuTitle> titles;
};

void menu_model_reset();
int16_t menu_model_register(const char* text); // the menu id 0..8; -1 when all are taken
void menu_model_install(OBJECT* tree);         // nullptr: back to the desktop's bar
OBJECT* menu_model_tree();
// true when tree looks like a menu tree: a bar with titles and a box holder after it.
bool menu_model_tree_usable(const OBJECT* tree);
bool menu_model_is_title(const OBJECT* tree, int16_t object);
MenuBar menu_model_build();
bool menu_item_enabled(const MenuItem& item);

} // namespace host::aes
