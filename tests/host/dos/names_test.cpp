/*
 * Checks the translation between host file names and DOS 8.3 names. dos_name upper-cases a name
 * that fits the rule and gives nullopt for one that does not; dos_pattern does the same for search
 * patterns but lets * and ? through. name_matches then compares an upper-case name with such a
 * pattern. find_host_entry goes the other way, from a DOS name to the spelling a host folder
 * holds, so only its test needs the fixture and real files.
 */
#include "host/dos/names.h"

#include "dos_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using host::dos::dos_name;
using host::dos::dos_pattern;
using host::dos::find_host_entry;
using host::dos::name_matches;

namespace {

struct NameCase {
    const char* name;
    // nullopt means the name is refused, not shortened: toolongnm has nine characters before the
    // dot.
    std::optional<std::string> dos_form;
};

TEST(DosNames, EightThreeRule) {
    const NameCase cases[] = {
        {"standard.dta", "STANDARD.DTA"},
        {"STANDARD.DTA", "STANDARD.DTA"},
        {"00010124", "00010124"},
        {"a", "A"},
        {"name.", "NAME"},
        {"x.d", "X.D"},
        {"$#&@!%()", "$#&@!%()"},
        {"-{}'`_^~.~_-", "-{}'`_^~.~_-"},
        {"toolongnm.txt", std::nullopt},
        {"a.text", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"..", std::nullopt},
        {".dta", std::nullopt},
        {"a.b.c", std::nullopt},
        {"a b.txt", std::nullopt},
        {"a/b", std::nullopt},
        {"a\\b", std::nullopt},
        {"a:b", std::nullopt},
        {"a*b", std::nullopt},
        {"a?", std::nullopt},
        {"tab\t", std::nullopt},
        {"bell\x07", std::nullopt},
        {"\x84rger", std::nullopt},
        {"a+b", std::nullopt},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(dos_name(c.name), c.dos_form) << '"' << c.name << '"';
}

TEST(DosNames, PatternsTakeWildcards) {
    EXPECT_EQ(dos_pattern("*.dta"), "*.DTA");
    EXPECT_EQ(dos_pattern("*.*"), "*.*");
    EXPECT_EQ(dos_pattern("card????.?"), "CARD????.?");
    EXPECT_EQ(dos_pattern("a/*.*"), std::nullopt);
    EXPECT_EQ(dos_pattern(""), std::nullopt);
}

struct MatchCase {
    const char* name;
    const char* pattern;
    bool matches;
};

TEST(DosNames, WildcardsMatchAsDirectorySearch) {
    // Base and extension match separately, each as if padded to 8 and 3. A bare * therefore asks
    // for an empty extension and takes 00010124 but not STANDARD.DTA.
    const MatchCase cases[] = {
        {"STANDARD.DTA", "*.DTA", true},   {"STANDARD.NDX", "*.DTA", false},
        {"STANDARD.DTA", "*.*", true},     {"00010124", "*.*", true},
        {"00010124", "*", true},           {"STANDARD.DTA", "*", false},
        {"STANDARD.DTA", "ST*.D?A", true}, {"STANDARD.DTA", "S*X.DTA", true}, // "*" ends its part
        {"AB.DTA", "A?.DTA", true},        {"A.DTA", "A?.DTA", true}, // "?" also takes the padding
        {"ABC.DTA", "A?.DTA", false},      {"STANDARD.DTA", "STANDARD.DTA", true},
        {"STANDARD", "STANDARD.*", true},  {"X.DT", "*.DTA", false},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(name_matches(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

using DosLookup = DosTest;

TEST_F(DosLookup, FindsEitherCaseAndPrefersTheExactSpelling) {
    write_host(root_ / "f" / "lower.txt", "l");
    write_host(root_ / "f" / "Mixed.Dat", "m");
    EXPECT_EQ(find_host_entry((root_ / "f").string(), "LOWER.TXT"), "lower.txt");
    EXPECT_EQ(find_host_entry((root_ / "f").string(), "MIXED.DAT"), "Mixed.Dat");
    EXPECT_EQ(find_host_entry((root_ / "f").string(), "NONE.TXT"), std::nullopt);
    // Both spellings now lie side by side, which needs a host file system that tells case apart.
    // The exact one must win.
    write_host(root_ / "f" / "LOWER.TXT", "L");
    EXPECT_EQ(find_host_entry((root_ / "f").string(), "LOWER.TXT"), "LOWER.TXT");
    EXPECT_EQ(find_host_entry((root_ / "missing").string(), "LOWER.TXT"), std::nullopt);
}

} // namespace
