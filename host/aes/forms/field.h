// The text model of an editable field (G_FTEXT, G_FBOXTEXT): the typed characters in
// te_ptext, the template that shows them in its '_' places, and the validation string that
// decides per position which characters are taken. Nothing here draws. Every read stays within
// the NULs and the sizes the TEDINFO gives; a text never grows beyond te_txtlen - 1 characters.
#pragma once

#include "gem/gem.h"

#include <cstdint>
#include <string_view>

namespace host::aes {

// The template as far as te_tmplen and its NUL allow; empty without one.
std::string_view field_template(const TEDINFO& ted);
// Typed characters, at most te_txtlen - 1; a text starting with '@' is a placeholder and
// counts as empty.
int field_text_len(const TEDINFO& ted);
int field_max_len(const TEDINFO& ted); // te_txtlen - 1, at least 0
// The template position (0..template length) where the cursor for text index idx is:
// after idx '_' places and the literals that follow them.
int field_screen_pos(const TEDINFO& ted, int idx);
// The character a validation character admits for c: c itself, c upcased, or 0 when refused.
uint8_t field_admit(char validation, uint8_t c);
// The validation character for text position pos: the string's last one repeats; 0 when the
// string is empty or missing (every character refused).
char field_validation(const TEDINFO& ted, int pos);

struct FieldEdit {
    int idx = 0;           // the cursor index the next call takes
    int changed_from = -1; // first text index whose shown character changed; -1 none
};
// One ED_CHAR key (scan code high byte, character low byte) at cursor index idx (clamped to
// the text): inserts, deletes, moves or jumps to a literal as GEM's field editing does.
FieldEdit field_key(TEDINFO& ted, int idx, uint16_t key);

constexpr int16_t kJustRight = 1; // te_just of a right-justified text

} // namespace host::aes
