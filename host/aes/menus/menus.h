// Menu bars: the desktop's own bar (" Desk ", " File "), the accessory's installed tree,
// the Desk menu with the registered accessory entries, and dropping menus as the pointer
// moves onto a title.
#pragma once

#include "gem/gem.h"
#include "host/core/input.h"

#include <string>
#include <vector>

namespace host::aes {

void menus_reset();
void menus_draw_bar();
// Input for the menu bar: a pointer on a title drops its menu and tracking runs until a
// choice or a click elsewhere (through input_next). false: the event is not the menus'.
bool menus_handle_input(const InputEvent& ev);

struct MenuItemInfo {
    std::string text; // code page 437, blanks kept
    GRECT rect{};     // where the item shows when its menu is down
    bool disabled = false, checked = false;
};
struct MenuTitleInfo {
    std::string text;
    GRECT rect{};
    std::vector<MenuItemInfo> items;
};
struct MenuBarInfo {
    bool accessory = false; // the accessory's tree is installed
    std::vector<MenuTitleInfo> titles;
};
MenuBarInfo menus_info();

// The desktop's File menu "Quit" and the window's close ask for the end of the program.
} // namespace host::aes
