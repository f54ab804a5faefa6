// Code page 437 conversions. The table is IBM's, with GEM's system-font symbols in six
// control positions; ▲ and ▼ are shared by GEM's arrows (1, 2) and the code page's own
// triangles (0x1E, 0x1F), and the reverse lookup gives the code page's positions.
#include "host/vdi/cp437.h"

#include "host/vdi/cp437_table.h"

namespace host::cp437 {

namespace {

// GEM's system font has symbols of its own where the code page has control glyphs.
struct GemSymbol {
    uint8_t code;
    char32_t unicode;
};
constexpr GemSymbol kGemSymbols[] = {
    {1, U'\u25B2'},      // up arrow
    {2, U'\u25BC'},      // down arrow
    {9, U'\u231A'},      // clock
    {10, U'\U0001F514'}, // bell
    {11, U'\U0001F515'}, // alarm off: bell struck through
    {14, U'\u23F0'},     // alarm on: bell with sound lines
};

// Length of the UTF-8 sequence a lead byte starts, 0 for a byte that cannot lead.
size_t sequence_length(uint8_t lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return lead >= 0xC2 ? 2 : 0;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return lead <= 0xF4 ? 4 : 0;
    return 0;
}

} // namespace

char32_t to_unicode(uint8_t c) {
    for (const auto& sym : kGemSymbols)
        if (sym.code == c)
            return sym.unicode;
    return kStandard[c];
}

std::optional<uint8_t> from_unicode(char32_t u) {
    if (u >= 0x20 && u < 0x7F)
        return static_cast<uint8_t>(u);
    // From the top down, so the code page's own triangles win over GEM's arrows.
    for (int c = 255; c >= 0; --c)
        if (to_unicode(static_cast<uint8_t>(c)) == u)
            return static_cast<uint8_t>(c);
    return std::nullopt;
}

std::string to_utf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (char c : cp437)
        append_utf8(out, to_unicode(static_cast<uint8_t>(c)));
    return out;
}

std::string from_utf8(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        // An invalid byte is dropped and decoding resumes after it.
        Utf8Char u = utf8_at(utf8, i);
        if (u.code)
            if (auto c = from_unicode(*u.code))
                out += static_cast<char>(*c);
        i += u.length;
    }
    return out;
}

void append_utf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

Utf8Char utf8_at(std::string_view s, size_t at) {
    auto lead = static_cast<uint8_t>(s[at]);
    size_t len = sequence_length(lead);
    if (len == 0 || at + len > s.size())
        return {};
    if (len == 1)
        return {lead, 1};
    char32_t u = lead & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        auto b = static_cast<uint8_t>(s[at + k]);
        if ((b & 0xC0) != 0x80)
            return {};
        u = (u << 6) | (b & 0x3F);
    }
    constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (u < kMinimum[len] || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
        return {};
    return {u, len};
}

} // namespace host::cp437
