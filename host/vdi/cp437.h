// Code page 437 to Unicode and back, with our own symbols for the GEM system-font characters
// that the code page lacks: 1 and 2 GEM's arrows, 9 clock, 10 bell, 11 alarm off, 14 alarm on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host::cp437 {

char32_t to_unicode(uint8_t c);
std::optional<uint8_t> from_unicode(char32_t u); // nullopt: not in the code page
std::string to_utf8(std::string_view cp437);
// Characters outside the code page are dropped; invalid UTF-8 bytes are dropped too.
std::string from_utf8(std::string_view utf8);

// The UTF-8 character at s[at] (at < s.size()) and how many bytes it takes; no code, and one
// byte, where the bytes are no valid UTF-8 (overlong, a surrogate, beyond U+10FFFF, truncated).
struct Utf8Char {
    std::optional<char32_t> code;
    size_t length = 1;
};
Utf8Char utf8_at(std::string_view s, size_t at);
// Appends the UTF-8 bytes of one code point.
void append_utf8(std::string& out, char32_t u);

} // namespace host::cp437
