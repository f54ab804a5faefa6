// GEM key codes (BIOS style: scan code in the high byte, code page 437 character in the low
// byte; the named keys' codes are gem/gem.h's) for the key names of scripts and the characters
// the front ends deliver.
#pragma once

#include "gem/gem.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace host::front {

// A key by its name, case ignored: Return, Enter, Backspace, Delete, Insert, Tab, Esc, Up,
// Down, Left, Right, Home, End, PgUp, PgDn, F1..F10; nullopt for any other name.
std::optional<uint16_t> key_by_name(std::string_view name);

// The key that types a code page 437 character: the scan code of its key on a US keyboard
// (the German keys for the umlauts and sharp s), 0 for characters no key types directly.
uint16_t key_for_char(uint8_t c);

// An editing key's code (key_by_name's) as Shift or Ctrl change it, as the PC BIOS does:
// Shift with Tab, Ctrl with Return, Backspace, Home, End, PgUp, PgDn, Left and Right.
uint16_t editing_key_with(uint16_t plain, bool shift, bool ctrl);

// F1..F10 (n 0..9) plain, with Shift, Ctrl or Alt.
uint16_t function_key(int n, bool shift, bool ctrl, bool alt);

// Ctrl with a letter gives ASCII 1..26 with its scan code, Alt with a letter or digit only the
// scan code; 0 for any other character.
uint16_t key_combination(char c, bool ctrl, bool alt);

// The key words that type a text in code page 437, one for each character.
std::vector<uint16_t> keys_for_text(std::string_view cp437);

// The scan code of the key that types a letter or digit, for Ctrl and Alt combinations; 0 for
// other characters.
uint8_t scan_code_of(char ascii);

} // namespace host::front
