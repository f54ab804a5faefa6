// The command line: every option, its values and the mistakes people make.
#include "app/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

// Runs argument lists through options_parse and checks what comes back: either an empty error and
// the filled-in options, or an error text that names the mistake. The helper puts the program name
// in front, as in a real argv, so that the tests list only the arguments. Clock texts go straight
// to options_parse_clock, and the help text is searched for option names.
ParsedOptions parse(std::vector<const char*> args) {
    args.insert(args.begin(), "orva");
    return options_parse(static_cast<int>(args.size()), args.data());
}

TEST(Options, EveryOptionTakesItsValue) {
    // Mixes both ways of giving a value. In "--drive=D=cd" only the first equals sign ends the
    // option's name, and the small drive letters must come back as capitals.
    ParsedOptions p = parse({"--script", "s.orva", "--data", "d", "--drive", "a=floppy",
                             "--drive=D=cd", "--current-drive", "d:", "--clock", "1986-09-01T09:00",
                             "--planes", "1", "--scale=3", "--mute", "--sound-log", "tones.log"});
    ASSERT_EQ(p.error, "");
    const Options& o = p.options;
    EXPECT_TRUE(o.headless); // a script means no window
    EXPECT_EQ(o.script, "s.orva");
    EXPECT_EQ(o.data, "d");
    // Must stop the test on a wrong size, as the next lines index the drives.
    ASSERT_EQ(o.drives.size(), 2u);
    EXPECT_EQ(o.drives[0], (std::pair<char, std::string>{'A', "floppy"}));
    EXPECT_EQ(o.drives[1], (std::pair<char, std::string>{'D', "cd"}));
    EXPECT_EQ(o.current_drive, 'D');
    ASSERT_TRUE(o.clock);
    EXPECT_EQ(o.clock->year, 1986);
    EXPECT_EQ(o.clock->hour, 9);
    // The clock text gave no seconds, so they count as 0.
    EXPECT_EQ(o.clock->second, 0);
    EXPECT_EQ(o.planes, 1);
    EXPECT_EQ(o.scale, 3);
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(o.sound_log, "tones.log");
}

TEST(Options, DefaultsOpenAWindow) {
    ParsedOptions p = parse({});
    EXPECT_EQ(p.error, "");
    EXPECT_FALSE(p.options.headless);
    EXPECT_EQ(p.options.planes, 4);
    // MistakesAreNamed has "--scale 0" refused, so a 0 here can only mean that no scale was given.
    EXPECT_EQ(p.options.scale, 0);
}

TEST(Options, MistakesAreNamed) {
    struct Case {
        std::vector<const char*> args;
        const char* error_part;
    } cases[] = {
        {{"--colour"}, "unknown option '--colour'"},
        {{"-x"}, "unknown option '-x'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--planes", "2"}, "--planes wants 1 or 4"},
        {{"--planes"}, "--planes wants a value"},
        {{"--scale", "0"}, "--scale wants a whole number"},
        {{"--scale", "x"}, "--scale wants a whole number"},
        {{"--drive", "C"}, "--drive wants X=FOLDER"},
        {{"--drive", "CD=x"}, "--drive wants X=FOLDER"},
        {{"--drive", "C="}, "--drive wants X=FOLDER"},
        {{"--current-drive", "7"}, "--current-drive wants a drive letter"},
        {{"--clock", "1986-02-30T09:00"}, "--clock wants"},
        {{"--mute=yes"}, "--mute takes no value"},
        {{"--headless"}, "--headless wants a --script"},
        {{"--script", ""}, "--script wants a value"},
    };
    for (const Case& c : cases) {
        ParsedOptions p = parse(c.args);
        // Looks for a part of the message only, so the words around it may change; the first
        // argument tells which case failed.
        EXPECT_NE(p.error.find(c.error_part), std::string::npos) << c.args[0] << ": " << p.error;
    }
}

// The years run from 1980 to 2099, with the minutes just outside refused. "+986" has the right
// length but a sign where a digit belongs.
TEST(Options, ClockTexts) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"1986-09-01T09:00", true},  {"1986-09-01T09:00:59", true}, {"2000-02-29T23:59", true},
        {"1980-01-01T00:00", true},  {"2099-12-31T23:59:59", true}, {"1900-02-29T00:00", false},
        {"1979-12-31T23:59", false}, {"2100-01-01T00:00", false},   {"1986-13-01T09:00", false},
        {"1986-09-01 09:00", false}, {"1986-09-01T24:00", false},   {"1986-09-01T09:60", false},
        {"1986-9-1T9:00", false},    {"1986-09-01T09:00:", false},  {"+986-09-01T09:00", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(options_parse_clock(c.text).has_value(), c.valid) << c.text;
}

TEST(Options, HelpListsEveryOption) {
    std::string help = options_help();
    for (const char* name :
         {"--help", "--version", "--headless", "--script", "--data", "--drive", "--current-drive",
          "--clock", "--planes", "--scale", "--mute", "--sound-log"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
    // rfind from position 0 can match only at the start, so the version text must begin with the
    // name.
    EXPECT_EQ(options_version().rfind("orva ", 0), 0u);
}

} // namespace
} // namespace app
