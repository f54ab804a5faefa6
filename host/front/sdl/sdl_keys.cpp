// Key translation. Shift, Ctrl and Alt change the codes of the editing keys as the PC BIOS
// does; AltGr is not Alt, because it types characters on European layouts.
#include "host/front/sdl/sdl_keys.h"

#include "host/front/loop/keys.h"
#include "host/vdi/cp437.h"

#include <array>

namespace host::front {
namespace {

struct KeyCodes {
    SDL_Keycode sym;
    uint16_t plain, shift, ctrl; // 0: as plain
};

constexpr std::array kKeys{
    KeyCodes{SDLK_RETURN, KEY_RETURN, 0, 0x1C0A},
    KeyCodes{SDLK_KP_ENTER, KEY_RETURN, 0, 0x1C0A},
    KeyCodes{SDLK_BACKSPACE, KEY_BACKSPACE, 0, 0x0E7F},
    KeyCodes{SDLK_TAB, KEY_TAB, KEY_SHIFT_TAB, 0},
    KeyCodes{SDLK_ESCAPE, KEY_ESC, 0, 0},
    KeyCodes{SDLK_INSERT, KEY_INSERT, 0, 0},
    KeyCodes{SDLK_DELETE, KEY_DELETE, 0, 0},
    KeyCodes{SDLK_HOME, KEY_HOME, 0, 0x7700},
    KeyCodes{SDLK_END, KEY_END, 0, 0x7500},
    KeyCodes{SDLK_PAGEUP, KEY_PAGE_UP, 0, 0x8400},
    KeyCodes{SDLK_PAGEDOWN, KEY_PAGE_DOWN, 0, 0x7600},
    KeyCodes{SDLK_UP, KEY_UP, 0, 0},
    KeyCodes{SDLK_DOWN, KEY_DOWN, 0, 0},
    KeyCodes{SDLK_LEFT, KEY_LEFT, 0, 0x7300},
    KeyCodes{SDLK_RIGHT, KEY_RIGHT, 0, 0x7400},
};

// F1..F10 plain, with Shift, Ctrl and Alt: four runs of consecutive scan codes.
uint16_t function_key(int n, uint16_t mod) {
    uint16_t first = KEY_F1;
    if (mod & KMOD_LALT)
        first = 0x6800;
    else if (mod & KMOD_CTRL)
        first = 0x5E00;
    else if (mod & KMOD_SHIFT)
        first = 0x5400;
    return static_cast<uint16_t>(first + n * 0x100);
}

// Ctrl with a letter gives ASCII 1..26, Alt with a letter or digit only the scan code.
uint16_t combination(SDL_Keycode sym, bool ctrl, bool alt) {
    if (sym > 0x7F)
        return 0;
    char c = static_cast<char>(sym);
    uint8_t scan = scan_code_of(c);
    if (scan == 0)
        return 0;
    if (alt)
        return static_cast<uint16_t>(scan << 8);
    if (ctrl && c >= 'a' && c <= 'z')
        return static_cast<uint16_t>(scan << 8 | (c - 'a' + 1));
    return 0;
}

} // namespace

uint16_t sdl_key_code(SDL_Keycode sym, uint16_t mod) {
    bool alt_gr = (mod & KMOD_RALT) != 0;
    bool ctrl = (mod & KMOD_CTRL) != 0 && !alt_gr;
    bool alt = (mod & KMOD_LALT) != 0;
    for (const KeyCodes& k : kKeys) {
        if (k.sym != sym)
            continue;
        if (ctrl && k.ctrl)
            return k.ctrl;
        if ((mod & KMOD_SHIFT) && k.shift)
            return k.shift;
        return k.plain;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F10)
        return function_key(sym - SDLK_F1, mod);
    if (ctrl || alt)
        return combination(sym, ctrl, alt);
    return 0;
}

std::vector<uint16_t> sdl_text_keys(std::string_view utf8) {
    std::vector<uint16_t> keys;
    for (char c : host::cp437::from_utf8(utf8))
        keys.push_back(key_for_char(static_cast<uint8_t>(c)));
    return keys;
}

} // namespace host::front
