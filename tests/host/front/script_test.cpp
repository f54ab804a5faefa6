// The script language: every command's arguments, quoting, comments and the errors a person
// would make.
#include "host/front/headless/script.h"

#include "gem/gem.h"

#include <gtest/gtest.h>

namespace host::front {
namespace {

TEST(ScriptDuration, UnitsAndRejects) {
    // A duration is a whole number directly followed by its unit, and the result is in
    // milliseconds: 61s gives 61 * 1000. 99999999999h would be about 3.6e17 ms, which still fits
    // in 64 bits, so its refusal shows a tighter limit than that of the type.
    struct Case {
        const char* text;
        std::optional<uint64_t> ms;
    } cases[] = {
        {"500ms", 500},
        {"61s", 61000},
        {"5m", 300000},
        {"2h", 7200000},
        {"0s", 0},
        {"5", std::nullopt},
        {"ms", std::nullopt},
        {"1.5s", std::nullopt},
        {"-1s", std::nullopt},
        {"3d", std::nullopt},
        {"99999999999h", std::nullopt},
        {"5 s", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(script_parse_duration(c.text), c.ms) << c.text;
}

TEST(ScriptSplit, QuotesKeepBlanksAndHashEndsTheLine) {
    auto w = script_split("menu \"A - N\"  F   # pick F");
    ASSERT_TRUE(w);
    EXPECT_EQ(*w, (std::vector<std::string>{"menu", "A - N", "F"}));
    // Inside quotes a # is plain text and does not start a comment.
    auto inner = script_split("button \"a#b\"");
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->at(1), "a#b");
    // An unclosed quote fails the whole split; no partial word list comes back.
    EXPECT_FALSE(script_split("button \"OK"));
}

TEST(ScriptParse, BlankAndCommentLinesAreNoCommands) {
    // Such a line gives neither a command nor an error, so a caller must test both fields to tell
    // it from a mistake. The lone \r is what a blank line with CRLF ending leaves.
    for (const char* line : {"", "   ", "# a comment", "  # indented", "\r"}) {
        Parsed p = script_parse_line(line);
        EXPECT_FALSE(p.command) << line;
        EXPECT_TRUE(p.error.empty()) << line;
    }
}

TEST(ScriptParse, PointsAndKeys) {
    Parsed click = script_parse_line("click 639 479\r");
    ASSERT_TRUE(click.command);
    EXPECT_EQ(click.command->op, Op::Click);
    EXPECT_EQ(click.command->x, 639);
    EXPECT_EQ(click.command->y, 479);

    struct Case {
        const char* line;
        uint16_t key;
    } keys[] = {
        {"key Return", KEY_RETURN}, {"key enter", KEY_RETURN}, {"key Backspace", KEY_BACKSPACE},
        {"key Delete", KEY_DELETE}, {"key Tab", KEY_TAB},      {"key Esc", KEY_ESC},
        {"key Up", KEY_UP},         {"key Down", KEY_DOWN},    {"key Left", KEY_LEFT},
        {"key Right", KEY_RIGHT},   {"key Home", KEY_HOME},    {"key End", KEY_END},
        {"key F10", 0x4400},        {"key 0x1e61", 0x1E61}};
    for (const Case& c : keys) {
        Parsed p = script_parse_line(c.line);
        ASSERT_TRUE(p.command) << c.line << ": " << p.error;
        EXPECT_EQ(p.command->key, c.key) << c.line;
    }
}

TEST(ScriptParse, TypeTakesTheRestOfTheLine) {
    // The text is taken as it stands, not split into words, so a # stays in it. Quotes come off
    // only when one pair encloses the whole text; the third case begins and ends with a quote but
    // holds two pairs, and keeps them all.
    struct Case {
        const char* line;
        const char* text;
    } cases[] = {
        {"type Hello world # not a comment", "Hello world # not a comment"},
        {"type \"  two blanks  \"", "  two blanks  "},
        {"type \"a\" and \"b\"", "\"a\" and \"b\""},
        {"type Müller", "Müller"},
    };
    for (const Case& c : cases) {
        Parsed p = script_parse_line(c.line);
        ASSERT_TRUE(p.command) << c.line;
        EXPECT_EQ(p.command->op, Op::Type);
        EXPECT_EQ(p.command->text, c.text);
    }
}

TEST(ScriptParse, MenuButtonAndFileArguments) {
    Parsed menu = script_parse_line("menu \" A - N \" F");
    ASSERT_TRUE(menu.command);
    // Blanks around the title are dropped even inside quotes, whereas expect-text below keeps its
    // inner run of blanks.
    EXPECT_EQ(menu.command->text, "A - N");
    EXPECT_EQ(menu.command->item, "F");

    // A backslash is an ordinary character here, not an escape, so DOS paths need no doubling in a
    // script.
    Parsed fsel = script_parse_line("fsel C:\\PLANOX\\CARDFILE\\CARDS.DTA");
    ASSERT_TRUE(fsel.command);
    EXPECT_EQ(fsel.command->text, "C:\\PLANOX\\CARDFILE\\CARDS.DTA");

    Parsed expect = script_parse_line("expect-text \"ORVA Cardfile    :\"");
    ASSERT_TRUE(expect.command);
    EXPECT_EQ(expect.command->op, Op::ExpectText);
    EXPECT_EQ(expect.command->text, "ORVA Cardfile    :");

    Parsed quit = script_parse_line("quit");
    ASSERT_TRUE(quit.command);
    EXPECT_EQ(quit.command->op, Op::Quit);

    Parsed part = script_parse_line("screenshot cal.png 216 136 216 208");
    ASSERT_TRUE(part.command) << part.error;
    EXPECT_EQ(part.command->text, "cal.png");
    EXPECT_TRUE(part.command->area.g_x == 216 && part.command->area.g_y == 136 &&
                part.command->area.g_w == 216 && part.command->area.g_h == 208);
    // Without an area the width stays 0. That value marks "no area", so a typed width of 0 has to
    // be an error, as tested below.
    EXPECT_EQ(script_parse_line("screenshot all.png").command->area.g_w, 0);

    for (bool in : {true, false}) {
        Parsed focus = script_parse_line(in ? "focus in" : "focus out");
        ASSERT_TRUE(focus.command);
        EXPECT_EQ(focus.command->op, Op::Focus);
        EXPECT_EQ(focus.command->focus_in, in);
    }
}

TEST(ScriptParse, MistakesNameWhatIsWrong) {
    struct Case {
        const char* line;
        // Only this part must occur in the message, so the wording around it may change. The area
        // 600 0 41 10 fails by one column, since 600 + 41 = 641 on a screen 640 wide. Four
        // screenshot arguments match neither the plain form with one nor the area form with five.
        const char* error_part;
    } cases[] = {
        {"klick 1 2", "unknown command 'klick'"},
        {"click 1", "click takes 2 arguments, not 1"},
        {"click 640 0", "outside the screen"},
        {"click a b", "is not a point"},
        {"wait soon", "not a duration"},
        {"key Hyper", "unknown key 'Hyper'"},
        {"key 0x12", "unknown key"},
        {"button \"OK", "not closed"},
        {"quit now", "quit takes 0 arguments"},
        {"type", "type needs a text"},
        {"dump", "dump takes 1 argument, not 0"},
        {"focus away", "focus wants in or out, not 'away'"},
        {"screenshot a.png 600 0 41 10", "is not inside the screen"},
        {"screenshot a.png 0 0 0 10", "is not inside the screen"},
        {"screenshot a.png 1 2 3", "screenshot takes 1 argument, not 4"},
    };
    for (const Case& c : cases) {
        Parsed p = script_parse_line(c.line);
        EXPECT_FALSE(p.command) << c.line;
        EXPECT_NE(p.error.find(c.error_part), std::string::npos) << c.line << " gave: " << p.error;
    }
}

} // namespace
} // namespace host::front
