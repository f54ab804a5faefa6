// The C library's iconv reads the two code pages: Latin-1, Unicode's first 256 characters, and
// code page 1252, which differs only in 80h..9Fh and refuses the five of those bytes that are no
// character there.
#include "exchange/base/text_encoding.h"

#include "host/vdi/cp437.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace exchange {
namespace {

// Single-byte text as UTF-8 through iconv from the code page named; nullopt with *bad_offset
// at the first byte it has no character for.
std::optional<std::string> code_page_to_utf8(std::string_view bytes, const char* code_page,
                                             size_t* bad_offset) {
    iconv_t cd = iconv_open("UTF-8", code_page);
    if (cd == reinterpret_cast<iconv_t>(-1)) // its conversion modules are part of the C library
        throw std::runtime_error(std::string("the C library cannot read ") + code_page +
                                 ": its conversion modules (gconv) are missing");
    std::string out(bytes.size() * 3, '\0'); // a character of either takes at most 3 bytes
    char* in = const_cast<char*>(bytes.data());
    size_t in_left = bytes.size(), out_left = out.size();
    char* at = out.data();
    size_t done = iconv(cd, &in, &in_left, &at, &out_left);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1)) {
        *bad_offset = static_cast<size_t>(in - bytes.data());
        return std::nullopt;
    }
    out.resize(out.size() - out_left);
    return out;
}

// The length of the valid UTF-8 character at s[i], or 0.
size_t utf8_length(std::string_view s, size_t i) {
    host::cp437::Utf8Char c = host::cp437::utf8_at(s, i);
    return c.code ? c.length : 0;
}

std::string squeezed_lower(std::string_view name) {
    std::string out;
    for (char c : name)
        if (c != '-' && c != '_')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

constexpr size_t kQuotedMost = 60;

bool utf16_by_zeros(std::string_view b) {
    // ASCII in UTF-16 has a zero byte beside every character; text of our formats is mostly ASCII.
    size_t pairs = std::min<size_t>(b.size() / 2, 200), zeros_even = 0, zeros_odd = 0;
    for (size_t i = 0; i < pairs; ++i) {
        zeros_even += b[2 * i] == '\0';
        zeros_odd += b[2 * i + 1] == '\0';
    }
    return pairs >= 4 && std::max(zeros_even, zeros_odd) * 2 > pairs;
}

// Whether bytes read whole as Shift-JIS, with pairs whose first byte Latin-1 has no character
// for (81h..9Fh) among them: Japanese kana and kanji begin so, single-byte texts do not.
bool looks_shift_jis(std::string_view b) {
    size_t low_leads = 0, pairs = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        auto c = static_cast<unsigned char>(b[i]);
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF))
            continue;
        bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        auto t = i + 1 < b.size() ? static_cast<unsigned char>(b[i + 1]) : 0;
        if (!lead || t < 0x40 || t == 0x7F || t > 0xFC)
            return false;
        ++pairs;
        low_leads += c <= 0x9F;
        ++i;
    }
    return pairs >= 2 && low_leads * 2 >= pairs;
}

} // namespace

std::string text_quoted(std::string_view utf8) {
    std::string out = "'";
    size_t characters = 0;
    for (size_t i = 0; i < utf8.size(); ++characters) {
        if (characters == kQuotedMost)
            return out + "...'";
        auto c = static_cast<unsigned char>(utf8[i]);
        size_t length = c < 0x80 ? 1 : std::max<size_t>(utf8_length(utf8, i), 1);
        if (c == '\n' || c == '\r' || c == '\t') {
            out += c == '\n' ? "\\n" : c == '\r' ? "\\r" : "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", c);
            out += code;
        } else {
            out.append(utf8.substr(i, length));
        }
        i += length;
    }
    return out + "'";
}

std::string text_unreadable_encoding(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") || utf16_by_zeros(bytes))
        return "UTF-16";
    size_t bad = 0;
    if (!text_is_utf8(bytes, &bad) && looks_shift_jis(bytes))
        return "Shift-JIS";
    return "";
}

std::optional<TextEncoding> text_encoding_named(std::string_view name) {
    std::string n = squeezed_lower(name);
    if (n == "utf8" || n == "usascii" || n == "ascii")
        return TextEncoding::Utf8;
    if (n == "latin1" || n == "iso88591" || n == "l1")
        return TextEncoding::Latin1;
    if (n == "cp1252" || n == "windows1252")
        return TextEncoding::Cp1252;
    return std::nullopt;
}

bool text_is_utf8(std::string_view text, size_t* bad_offset) {
    for (size_t i = 0; i < text.size();) {
        size_t length = utf8_length(text, i);
        if (length == 0) {
            *bad_offset = i;
            return false;
        }
        i += length;
    }
    return true;
}

std::optional<std::string> text_to_utf8(std::string_view bytes, TextEncoding encoding,
                                        size_t* bad_offset) {
    if (encoding == TextEncoding::Utf8) {
        if (!text_is_utf8(bytes, bad_offset))
            return std::nullopt;
        return std::string(bytes);
    }
    return code_page_to_utf8(bytes, encoding == TextEncoding::Cp1252 ? "CP1252" : "ISO-8859-1",
                             bad_offset);
}

size_t text_characters(std::string_view utf8) {
    size_t count = 0;
    for (size_t i = 0; i < utf8.size(); ++count) {
        size_t length = utf8_length(utf8, i);
        i += length ? length : 1;
    }
    return count;
}

std::string text_first_characters(std::string_view utf8, size_t count) {
    size_t i = 0;
    for (size_t n = 0; n < count && i < utf8.size(); ++n) {
        size_t length = utf8_length(utf8, i);
        i += length ? length : 1;
    }
    return std::string(utf8.substr(0, i));
}

std::string text_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string text_upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace exchange
