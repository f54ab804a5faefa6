// Key tables. Scan codes follow the PC keyboard's set 1, as the BIOS reports them.
#include "host/front/loop/keys.h"

#include <array>
#include <cctype>

namespace host::front {
namespace {

struct NamedKey {
    std::string_view name;
    uint16_t code;
};

constexpr std::array kNamedKeys{
    NamedKey{"return", KEY_RETURN},
    NamedKey{"enter", KEY_RETURN}, // keypad Enter: same code
    NamedKey{"backspace", KEY_BACKSPACE},
    NamedKey{"delete", KEY_DELETE},
    NamedKey{"insert", KEY_INSERT},
    NamedKey{"tab", KEY_TAB},
    NamedKey{"esc", KEY_ESC},
    NamedKey{"up", KEY_UP},
    NamedKey{"down", KEY_DOWN},
    NamedKey{"left", KEY_LEFT},
    NamedKey{"right", KEY_RIGHT},
    NamedKey{"home", KEY_HOME},
    NamedKey{"end", KEY_END},
    NamedKey{"pgup", KEY_PAGE_UP},
    NamedKey{"pgdn", KEY_PAGE_DOWN},
    NamedKey{"space", 0x3920},
};

// Characters of each key of a US keyboard, unshifted and shifted, by scan code.
struct KeyRow {
    uint8_t scan;
    std::string_view plain, shifted;
};
constexpr std::array kRows{
    KeyRow{0x02, "1234567890-=", "!@#$%^&*()_+"},  // scan codes 0x02..0x0D
    KeyRow{0x10, "qwertyuiop[]", "QWERTYUIOP{}"},  // 0x10..0x1B
    KeyRow{0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"}, // 0x1E..0x29
    KeyRow{0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},   // 0x2B..0x35
};

// German keyboard (KEYB GR): the umlauts and sharp s sit where the US layout has ' ; [ -.
struct GermanKey {
    uint8_t c, scan;
};
constexpr std::array kGermanKeys{
    GermanKey{0x84, 0x28}, GermanKey{0x8E, 0x28}, // ä Ä
    GermanKey{0x94, 0x27}, GermanKey{0x99, 0x27}, // ö Ö
    GermanKey{0x81, 0x1A}, GermanKey{0x9A, 0x1A}, // ü Ü
    GermanKey{0xE1, 0x0C},                        // ß
};

// The editing keys Shift or Ctrl change.
struct ModifiedKey {
    uint16_t plain, shift, ctrl; // 0: as plain
};
constexpr std::array kModifiedKeys{
    ModifiedKey{KEY_RETURN, 0, 0x1C0A},     ModifiedKey{KEY_BACKSPACE, 0, 0x0E7F},
    ModifiedKey{KEY_TAB, KEY_SHIFT_TAB, 0}, ModifiedKey{KEY_HOME, 0, 0x7700},
    ModifiedKey{KEY_END, 0, 0x7500},        ModifiedKey{KEY_PAGE_UP, 0, 0x8400},
    ModifiedKey{KEY_PAGE_DOWN, 0, 0x7600},  ModifiedKey{KEY_LEFT, 0, 0x7300},
    ModifiedKey{KEY_RIGHT, 0, 0x7400},
};

bool same_name(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != lower[i])
            return false;
    return true;
}

uint8_t scan_in_rows(uint8_t c) {
    for (const KeyRow& row : kRows) {
        for (std::string_view chars : {row.plain, row.shifted}) {
            size_t at = chars.find(static_cast<char>(c));
            if (at != std::string_view::npos)
                return static_cast<uint8_t>(row.scan + at);
        }
    }
    return 0;
}

uint16_t with_char(uint8_t scan, uint8_t c) {
    return static_cast<uint16_t>(scan << 8 | c);
}

} // namespace

std::optional<uint16_t> key_by_name(std::string_view name) {
    for (const NamedKey& k : kNamedKeys)
        if (same_name(name, k.name))
            return k.code;
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        for (char d : name.substr(1)) {
            if (d < '0' || d > '9')
                return std::nullopt;
            n = n * 10 + (d - '0');
            if (n > 10)
                return std::nullopt;
        }
        if (n >= 1)
            return static_cast<uint16_t>(KEY_F1 + (n - 1) * 0x100);
    }
    return std::nullopt;
}

uint16_t key_for_char(uint8_t c) {
    switch (c) {
    case '\r':
        return KEY_RETURN;
    case '\b':
        return KEY_BACKSPACE;
    case '\t':
        return KEY_TAB;
    case 0x1B:
        return KEY_ESC;
    case ' ':
        return with_char(0x39, c);
    default:
        break;
    }
    for (const GermanKey& k : kGermanKeys)
        if (k.c == c)
            return with_char(k.scan, c);
    if (c >= 0x21 && c < 0x7F)
        return with_char(scan_in_rows(c), c);
    return with_char(0, c); // typed on the keypad with Alt held, as DOS users do
}

uint16_t editing_key_with(uint16_t plain, bool shift, bool ctrl) {
    for (const ModifiedKey& k : kModifiedKeys) {
        if (k.plain != plain)
            continue;
        if (ctrl && k.ctrl)
            return k.ctrl;
        if (shift && k.shift)
            return k.shift;
    }
    return plain;
}

uint16_t function_key(int n, bool shift, bool ctrl, bool alt) {
    uint16_t first = KEY_F1;
    if (alt)
        first = 0x6800;
    else if (ctrl)
        first = 0x5E00;
    else if (shift)
        first = 0x5400;
    return static_cast<uint16_t>(first + n * 0x100);
}

uint16_t key_combination(char c, bool ctrl, bool alt) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    uint8_t scan = scan_code_of(c);
    if (scan == 0)
        return 0;
    if (alt)
        return static_cast<uint16_t>(scan << 8);
    if (ctrl && c >= 'a' && c <= 'z')
        return static_cast<uint16_t>(scan << 8 | (c - 'a' + 1));
    return 0;
}

std::vector<uint16_t> keys_for_text(std::string_view cp437) {
    std::vector<uint16_t> keys;
    for (char c : cp437)
        keys.push_back(key_for_char(static_cast<uint8_t>(c)));
    return keys;
}

uint8_t scan_code_of(char ascii) {
    unsigned char c = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(ascii)));
    if (!std::isalnum(c))
        return 0;
    return scan_in_rows(c);
}

} // namespace host::front
