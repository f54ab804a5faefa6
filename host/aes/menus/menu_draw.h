// Drawing of the menu bar and its drop-down boxes. All of it ignores and keeps the clip
// rectangle the accessory set, and paints only the bar and the box being dropped.
#pragma once

#include "host/aes/menus/menu_model.h"
#include "host/vdi/screen.h"

namespace host::aes {

void menu_draw_bar(const MenuBar& bar); // white bar, the titles, the line at the bar's foot
void menu_draw_title(const MenuTitle& title, bool selected);
// Saves what the box of title covers and draws the box with its items.
vdi::SavedArea menu_drop_box(const MenuTitle& title);
void menu_lift_box(const vdi::SavedArea& under); // puts back what the box covered
void menu_invert_item(const MenuItem& item);     // twice leaves the item as it was

} // namespace host::aes
