// Text of the TEDINFO objects: the string they show (templates filled with the typed text)
// and where it goes in a box, with GEM's justification and the PC's 8-pixel snap.
#pragma once

#include "gem/gem.h"
#include "host/vdi/screen.h"

#include <optional>
#include <string>

namespace host::aes {

constexpr int16_t kFontSystem = 3; // te_font values
constexpr int16_t kFontSmall = 5;

// The font te_font names; nullopt for a font GEM cannot draw (the text is then left out).
std::optional<vdi::Font> ted_font(int16_t te_font);

// The typed text, empty when te_ptext is missing or begins with '@' (the editors' placeholder).
std::string ted_typed(const TEDINFO& ted);
// The template with each '_' taking the next typed character; te_just 1 fills from the right
// end backwards. Places left over stay '_'; typed characters beyond the places are dropped.
std::string ted_formatted(const TEDINFO& ted);
// What the object shows: the formatted template for G_FTEXT / G_FBOXTEXT, else te_ptext.
std::string ted_display(const TEDINFO& ted, uint16_t type);

struct TextPlace {
    int16_t x = 0, y = 0;
    int count = 0; // characters drawn: as many as fit the box; 0 when the box is too low
};
// Places len characters of font in box: just 0 left, 1 right, 2 centre; vertically centred.
TextPlace text_place(GRECT box, int len, vdi::Font font, int16_t just);

} // namespace host::aes
