// The browser's keyboard events as GEM key codes. Only the web front end includes this.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace host::front {

// The key word for a keydown that does not type text (Enter, arrows, F-keys, Ctrl or Alt with
// a letter or digit), by the event's key name; 0 when the key types text (it comes through
// the text field) or has no GEM code.
uint16_t web_key_code(std::string_view key, bool shift, bool ctrl, bool alt);

// The key words for typed UTF-8 text; characters outside code page 437 are dropped.
std::vector<uint16_t> web_text_keys(std::string_view utf8);

} // namespace host::front
