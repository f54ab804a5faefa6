// Characters become the key words a PC keyboard gives.
#include "host/front/loop/keys.h"

#include "gem/gem.h"

#include <gtest/gtest.h>

namespace host::front {
namespace {

TEST(Keys, CharactersCarryTheirKeysScanCode) {
    struct Case {
        uint8_t c;
        uint16_t key;
    } cases[] = {
        {'a', 0x1E61},  {'A', 0x1E41},  {'1', 0x0231},  {'!', 0x0221},      {' ', 0x3920},
        {'z', 0x2C7A},  {'/', 0x352F},  {'~', 0x297E},  {'\r', KEY_RETURN}, {'\b', KEY_BACKSPACE},
        {0x84, 0x2884}, {0x8E, 0x288E}, {0x94, 0x2794}, {0x99, 0x2799}, // ä Ä ö Ö
        {0x81, 0x1A81}, {0x9A, 0x1A9A}, {0xE1, 0x0CE1},                 // ü Ü ß
        {0x82, 0x0082},                                                 // é: no key of its own
    };
    for (const Case& c : cases)
        EXPECT_EQ(key_for_char(c.c), c.key) << int(c.c);
}

TEST(Keys, NamesAndScanCodes) {
    EXPECT_EQ(key_by_name("PgDn"), KEY_PAGE_DOWN);
    EXPECT_EQ(key_by_name("f1"), KEY_F1);
    EXPECT_FALSE(key_by_name("F11"));
    EXPECT_FALSE(key_by_name("F0"));
    EXPECT_FALSE(key_by_name("Returns"));
    EXPECT_EQ(scan_code_of('Q'), 0x10);
    EXPECT_EQ(scan_code_of('0'), 0x0B);
    EXPECT_EQ(scan_code_of('-'), 0);
}

} // namespace
} // namespace host::front
