// GEM's field editing on the text buffer alone. The buffer holds only the typed characters;
// the template and the validation string are read, never written. Positions are text indices
// (0..length) unless a name says screen position (an index into the template).
#include "host/aes/forms/field.h"

#include <algorithm>
#include <cstring>

namespace host::aes {
namespace {

// A validation string has no size in the record; one longer than this is truncated here.
constexpr std::size_t kMaxValidation = 256;

bool is_letter(uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_digit(uint8_t c) {
    return c >= '0' && c <= '9';
}
uint8_t upcased(uint8_t c) {
    return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c;
}

// Letters, digits, the blank and the punctuation DOS allows in a file name.
bool is_dos_name_char(uint8_t c) {
    return is_letter(c) || is_digit(c) || (c != 0 && std::strchr(" $#&@!%()-{}'`_^~", c));
}

bool in_set(uint8_t c, const char* extra) {
    return c != 0 && std::strchr(extra, c);
}

// Which characters a validation character takes, and whether it upcases them.
bool admits(char validation, uint8_t c, bool& upcase) {
    upcase = true;
    switch (validation) {
    case '9':
        upcase = false;
        return is_digit(c);
    case 'A':
        return is_letter(c) || c == ' ';
    case 'a':
        upcase = false;
        return is_letter(c) || c == ' ';
    case 'N':
        return is_letter(c) || is_digit(c) || c == ' ';
    case 'n':
        upcase = false;
        return is_letter(c) || is_digit(c) || c == ' ';
    case 'F':
        return is_dos_name_char(c) || in_set(c, ":?*");
    case 'f':
        return is_dos_name_char(c);
    case 'P':
        return is_dos_name_char(c) || in_set(c, "\\?*:.,");
    case 'p':
        return is_dos_name_char(c) || in_set(c, "\\:");
    case 'X':
        upcase = false;
        return true;
    case 'x':
        return true;
    default:
        return false;
    }
}

char* text_of(TEDINFO& ted) {
    return ted.te_ptext;
}

void erase_at(TEDINFO& ted, int pos) {
    char* t = text_of(ted);
    int len = field_text_len(ted);
    std::memmove(t + pos, t + pos + 1, static_cast<std::size_t>(len - pos));
}

// Inserts c at pos (at most the text's length, below te_txtlen - 1); what would pass
// te_txtlen - 1 characters is dropped.
void insert_at(TEDINFO& ted, int pos, uint8_t c) {
    char* t = text_of(ted);
    int len = field_text_len(ted);
    int keep = std::min(len, field_max_len(ted) - 1);
    std::memmove(t + pos + 1, t + pos, static_cast<std::size_t>(std::max(0, keep - pos)));
    t[pos] = static_cast<char>(c);
    t[keep + 1] = '\0';
}

// A character the validation refuses may be a literal of the template ahead of the cursor
// (the '.' of a file name, the ':' of a time): the text up to it is filled with blanks and
// the cursor goes past it. -1 when there is no such literal within the field.
int literal_jump(TEDINFO& ted, int idx, uint8_t c) {
    std::string_view tmpl = field_template(ted);
    int passed = 0;
    for (std::size_t k = static_cast<std::size_t>(field_screen_pos(ted, idx)); k < tmpl.size();
         ++k) {
        if (tmpl[k] == '_') {
            ++passed;
            continue;
        }
        if (static_cast<uint8_t>(tmpl[k]) != c)
            continue;
        int p = idx + passed;
        if (p >= ted.te_txtlen - 2)
            return -1;
        char* t = text_of(ted);
        for (int i = idx; i < p; ++i)
            t[i] = ' ';
        t[p] = '\0';
        return p;
    }
    return -1;
}

FieldEdit type_char(TEDINFO& ted, int idx, uint8_t c) {
    if (field_max_len(ted) == 0)
        return {idx, -1};
    // A full field takes the character in place of its last one.
    if (idx > ted.te_txtlen - 2)
        idx = ted.te_txtlen - 2;
    if (uint8_t admitted = field_admit(field_validation(ted, idx), c)) {
        insert_at(ted, idx, admitted);
        return {idx + 1, idx};
    }
    int p = literal_jump(ted, idx, c);
    if (p < 0)
        return {idx, -1};
    return {p, idx};
}

} // namespace

std::string_view field_template(const TEDINFO& ted) {
    if (!ted.te_ptmplt || ted.te_tmplen <= 0)
        return {};
    return {ted.te_ptmplt, strnlen(ted.te_ptmplt, static_cast<std::size_t>(ted.te_tmplen))};
}

int field_max_len(const TEDINFO& ted) {
    return ted.te_ptext ? std::max(0, ted.te_txtlen - 1) : 0;
}

int field_text_len(const TEDINFO& ted) {
    int max = field_max_len(ted);
    if (max == 0 || ted.te_ptext[0] == '@')
        return 0;
    return static_cast<int>(strnlen(ted.te_ptext, static_cast<std::size_t>(max)));
}

int field_screen_pos(const TEDINFO& ted, int idx) {
    std::string_view tmpl = field_template(ted);
    // A right-justified field fills its last places: its text begins behind the places it
    // leaves empty.
    if (ted.te_just == kJustRight) {
        int places = static_cast<int>(std::count(tmpl.begin(), tmpl.end(), '_'));
        idx += std::max(0, places - field_text_len(ted));
    }
    std::size_t k = 0;
    for (int seen = 0; k < tmpl.size() && seen < idx; ++k)
        seen += tmpl[k] == '_';
    while (k < tmpl.size() && tmpl[k] != '_')
        ++k;
    return static_cast<int>(k);
}

uint8_t field_admit(char validation, uint8_t c) {
    bool upcase = false;
    if (c == 0 || !admits(validation, c, upcase))
        return 0;
    return upcase ? upcased(c) : c;
}

char field_validation(const TEDINFO& ted, int pos) {
    if (!ted.te_pvalid)
        return 0;
    std::size_t len = strnlen(ted.te_pvalid, kMaxValidation);
    if (len == 0)
        return 0;
    return ted.te_pvalid[std::min(static_cast<std::size_t>(pos), len - 1)];
}

FieldEdit field_key(TEDINFO& ted, int idx, uint16_t key) {
    if (field_max_len(ted) == 0)
        return {0, -1};
    int len = field_text_len(ted);
    // A placeholder text is no text: the first edit starts on an empty buffer.
    if (len == 0)
        ted.te_ptext[0] = '\0';
    idx = std::clamp(idx, 0, len);
    switch (key) {
    case KEY_BACKSPACE:
        if (idx == 0)
            return {idx, -1};
        erase_at(ted, idx - 1);
        return {idx - 1, idx - 1};
    case KEY_DELETE:
        if (idx >= len)
            return {idx, -1};
        erase_at(ted, idx);
        return {idx, idx};
    case KEY_ESC:
        ted.te_ptext[0] = '\0';
        return {0, len > 0 ? 0 : -1};
    case KEY_LEFT:
        return {std::max(0, idx - 1), -1};
    case KEY_RIGHT:
        return {std::min(len, idx + 1), -1};
    default:
        break;
    }
    uint8_t c = static_cast<uint8_t>(key & 0xFF);
    if (c == 0)
        return {idx, -1}; // Home, End, function keys
    return type_char(ted, idx, c);
}

} // namespace host::aes
