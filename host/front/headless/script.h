// The headless script language: one command a line, "#" starts a comment, an argument with
// blanks goes in double quotes. Parsing is pure; running the commands is the headless
// front end's.
#pragma once

#include "gem/gem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::front {

enum class Op {
    Wait,
    Move,
    Press,
    Release,
    Click,
    Key,
    Type,
    Menu,
    Button,
    Fsel,
    Screenshot,
    Dump,
    ExpectText,
    Focus,
    Quit,
};

struct Command {
    Op op = Op::Quit;
    uint64_t ms = 0;      // Wait
    int16_t x = 0, y = 0; // Move, Press, Release, Click
    uint16_t key = 0;     // Key
    bool focus_in = true; // Focus: the window gains (in) or loses (out) the focus
    GRECT area{};         // Screenshot: the part of the screen; width 0 for all of it
    std::string text;     // Type, Button, Fsel, ExpectText, Menu's title, file names (UTF-8)
    std::string item;     // Menu's item
};

struct Parsed {
    std::optional<Command> command; // nullopt with an empty error: a blank or comment line
    std::string error;              // what is wrong with the line
};

// One line of a script (without its line end; a trailing CR is ignored).
Parsed script_parse_line(std::string_view line);

// "500ms", "61s", "5m", "2h" in ms; nullopt for anything else.
std::optional<uint64_t> script_parse_duration(std::string_view s);

// The line's words: blanks separate them, a word in double quotes keeps its blanks, a "#"
// outside quotes at the start of a word ends the line. nullopt for an unclosed quote.
std::optional<std::vector<std::string>> script_split(std::string_view line);

} // namespace host::front
