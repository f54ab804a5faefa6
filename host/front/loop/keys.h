// GEM key codes (BIOS style: scan code in the high byte, code page 437 character in the low
// byte) for the named keys and the characters both front ends deliver.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host::front {

constexpr uint16_t kKeyReturn = 0x1C0D, kKeyBackspace = 0x0E08, kKeyTab = 0x0F09,
                   kKeyEsc = 0x011B, kKeyInsert = 0x5200, kKeyDelete = 0x5300,
                   kKeyHome = 0x4700, kKeyEnd = 0x4F00, kKeyPageUp = 0x4900,
                   kKeyPageDown = 0x5100, kKeyUp = 0x4800, kKeyDown = 0x5000,
                   kKeyLeft = 0x4B00, kKeyRight = 0x4D00, kKeyF1 = 0x3B00;

// A key by its name, case ignored: Return, Enter, Backspace, Delete, Insert, Tab, Esc, Up,
// Down, Left, Right, Home, End, PgUp, PgDn, F1..F10; nullopt for any other name.
std::optional<uint16_t> key_by_name(std::string_view name);

// The key that types a code page 437 character: the scan code of its key on a US keyboard
// (the German keys for the umlauts and sharp s), 0 for characters no key types directly.
uint16_t key_for_char(uint8_t c);

// The scan code of the key that types a letter or digit, for Ctrl and Alt combinations; 0 for
// other characters.
uint8_t scan_code_of(char ascii);

} // namespace host::front
