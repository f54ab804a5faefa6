// Key translation. Shift, Ctrl and Alt change the codes of the editing keys as the PC BIOS
// does; AltGr is not Alt, because it types characters on European layouts.
#include "host/front/sdl/sdl_keys.h"

#include "host/front/loop/keys.h"
#include "host/vdi/cp437.h"

#include <array>

namespace host::front {
namespace {

struct SdlKey {
    SDL_Keycode sym;
    uint16_t plain;
};

constexpr std::array kKeys{
    SdlKey{SDLK_RETURN, KEY_RETURN},
    SdlKey{SDLK_KP_ENTER, KEY_RETURN},
    SdlKey{SDLK_BACKSPACE, KEY_BACKSPACE},
    SdlKey{SDLK_TAB, KEY_TAB},
    SdlKey{SDLK_ESCAPE, KEY_ESC},
    SdlKey{SDLK_INSERT, KEY_INSERT},
    SdlKey{SDLK_DELETE, KEY_DELETE},
    SdlKey{SDLK_HOME, KEY_HOME},
    SdlKey{SDLK_END, KEY_END},
    SdlKey{SDLK_PAGEUP, KEY_PAGE_UP},
    SdlKey{SDLK_PAGEDOWN, KEY_PAGE_DOWN},
    SdlKey{SDLK_UP, KEY_UP},
    SdlKey{SDLK_DOWN, KEY_DOWN},
    SdlKey{SDLK_LEFT, KEY_LEFT},
    SdlKey{SDLK_RIGHT, KEY_RIGHT},
};

} // namespace

uint16_t sdl_key_code(SDL_Keycode sym, uint16_t mod) {
    bool alt_gr = (mod & KMOD_RALT) != 0;
    bool ctrl = (mod & KMOD_CTRL) != 0 && !alt_gr;
    bool alt = (mod & KMOD_LALT) != 0;
    bool shift = (mod & KMOD_SHIFT) != 0;
    for (const SdlKey& k : kKeys)
        if (k.sym == sym)
            return editing_key_with(k.plain, shift, ctrl);
    if (sym >= SDLK_F1 && sym <= SDLK_F10)
        return function_key(sym - SDLK_F1, shift, (mod & KMOD_CTRL) != 0, alt);
    if ((ctrl || alt) && sym <= 0x7F)
        return key_combination(static_cast<char>(sym), ctrl, alt);
    return 0;
}

std::vector<uint16_t> sdl_text_keys(std::string_view utf8) {
    return keys_for_text(host::cp437::from_utf8(utf8));
}

} // namespace host::front
