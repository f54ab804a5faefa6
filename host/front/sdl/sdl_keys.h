// SDL keyboard events as GEM key codes. Only the SDL front end includes this.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace host::front {

// The key word for a key press that does not type text (Return, arrows, F-keys, Ctrl or Alt
// with a letter); 0 when the key types text (it comes as SDL_TEXTINPUT) or has no GEM code.
uint16_t sdl_key_code(SDL_Keycode sym, uint16_t mod);

// The key words for typed UTF-8 text; characters outside code page 437 are dropped.
std::vector<uint16_t> sdl_text_keys(std::string_view utf8);

} // namespace host::front
