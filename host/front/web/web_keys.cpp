// Key translation from the browser's key names. Alt is the left Alt only: AltGr types
// characters on European layouts, and those come as text.
#include "host/front/web/web_keys.h"

#include "host/front/loop/keys.h"
#include "host/vdi/cp437.h"

#include <array>

namespace host::front {
namespace {

// The browser's names of the editing keys, and the names scripts know them by.
struct WebKey {
    std::string_view web, script;
};
constexpr std::array kKeys{
    WebKey{"Enter", "Return"},   WebKey{"Backspace", "Backspace"},
    WebKey{"Tab", "Tab"},        WebKey{"Escape", "Esc"},
    WebKey{"Insert", "Insert"},  WebKey{"Delete", "Delete"},
    WebKey{"Home", "Home"},      WebKey{"End", "End"},
    WebKey{"PageUp", "PgUp"},    WebKey{"PageDown", "PgDn"},
    WebKey{"ArrowUp", "Up"},     WebKey{"ArrowDown", "Down"},
    WebKey{"ArrowLeft", "Left"}, WebKey{"ArrowRight", "Right"},
};

} // namespace

uint16_t web_key_code(std::string_view key, bool shift, bool ctrl, bool alt) {
    for (const WebKey& k : kKeys)
        if (k.web == key)
            return editing_key_with(*key_by_name(k.script), shift, ctrl);
    if (key.size() >= 2 && key[0] == 'F') {
        if (std::optional<uint16_t> f = key_by_name(key))
            return function_key((*f - KEY_F1) >> 8, shift, ctrl, alt);
    }
    if ((ctrl || alt) && key.size() == 1)
        return key_combination(key[0], ctrl, alt);
    return 0;
}

std::vector<uint16_t> web_text_keys(std::string_view utf8) {
    return keys_for_text(host::cp437::from_utf8(utf8));
}

} // namespace host::front
