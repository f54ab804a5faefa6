#include "host/vdi/cp437.h"

#include <gtest/gtest.h>

namespace cp = host::cp437;

TEST(Cp437, GemSymbolsAndStandardPositions) {
    struct Case {
        uint8_t c;
        char32_t u;
    } cases[] = {
        {1, U'\u25B2'},      {2, U'\u25BC'},    {9, U'\u231A'},    {10, U'\U0001F514'},
        {11, U'\U0001F515'}, {14, U'\u23F0'},   {3, U'\u2665'},    {0x18, U'\u2191'},
        {0x1E, U'\u25B2'},   {'A', U'A'},       {0x7F, U'\u2302'}, {0x81, U'\u00FC'},
        {0x84, U'\u00E4'},   {0x8E, U'\u00C4'}, {0x94, U'\u00F6'}, {0x99, U'\u00D6'},
        {0x9A, U'\u00DC'},   {0xE1, U'\u00DF'}, {0xC4, U'\u2500'}, {0xFF, U'\u00A0'},
    };
    for (auto [c, u] : cases)
        EXPECT_EQ(cp::to_unicode(c), u) << int(c);
}

TEST(Cp437, EveryPositionRoundTripsExceptTheSharedArrows) {
    for (int c = 0; c < 256; ++c) {
        auto back = cp::from_unicode(cp::to_unicode(uint8_t(c)));
        ASSERT_TRUE(back.has_value()) << c;
        // GEM's arrows share ▲ ▼ with the code page's triangles, which the reverse lookup gives.
        uint8_t want = c == 1 ? 0x1E : c == 2 ? 0x1F : uint8_t(c);
        EXPECT_EQ(*back, want) << c;
    }
    EXPECT_FALSE(cp::from_unicode(U'\u20AC').has_value()); // euro sign
}

TEST(Cp437, Utf8BothWays) {
    std::string cp = "Gr\x81\xE1"
                     "e \x0A\x0E";
    std::string utf8 = cp::to_utf8(cp);
    EXPECT_EQ(utf8, "Grüße 🔔⏰");
    EXPECT_EQ(cp::from_utf8(utf8), cp);
}

TEST(Cp437, FromUtf8DropsWhatItCannotShow) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a€b", "ab"}, // not in the code page
        {"a\xFF"
         "b",
         "ab"},             // a byte that never starts UTF-8
        {"a\xC3", "a"},     // truncated at the end
        {"a\xC3(b", "a(b"}, // a lead byte without its continuation
        {"a\xC0\xAF"
         "b",
         "ab"}, // overlong encoding of '/'
        {"a\xED\xA0\x80"
         "b",
         "ab"}, // surrogate
        {"Ä", "\x8E"},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(cp::from_utf8(in), out) << in;
}

// The one decoder the host and the exchange read UTF-8 with: an invalid sequence costs one
// byte, so that a reader names the byte where it starts.
TEST(Cp437, Utf8AtTakesOneCharacterOrOneInvalidByte) {
    struct Case {
        std::string_view in;
        char32_t code; // 0: invalid
        size_t length;
    } cases[] = {
        {"A", U'A', 1},
        {"\xC3\xA4x", U'\u00E4', 2},
        {"\xE2\x82\xAC", U'\u20AC', 3},
        {"\xF0\x9F\x94\x94", U'\U0001F514', 4},
        {"\xF4\x90\x80\x80", 0, 1}, // beyond U+10FFFF
        {"\xE0\x80\xAF", 0, 1},     // overlong
        {"\xED\xB0\x80", 0, 1},     // surrogate
        {"\xF0\x9F\x94", 0, 1},     // truncated
        {"\x80", 0, 1},             // a continuation byte alone
    };
    for (const Case& c : cases) {
        cp::Utf8Char u = cp::utf8_at(c.in, 0);
        EXPECT_EQ(u.code.value_or(0), c.code) << c.in;
        EXPECT_EQ(u.length, c.length) << c.in;
    }
}
