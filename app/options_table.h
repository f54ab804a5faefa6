// The one way the program and every subcommand read their command line: a table of rows, each
// an option with its line of help and what it sets, so an option cannot exist without its help
// and every command follows the same conventions: "--name value", "--name=value", "-x value",
// "-xvalue", short flags run together ("-hV"), "--" ends the options and "-" is an argument.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Takes the option's value ("" for a flag); "" when it is good, else what is wrong.
using OptionSetter = std::function<std::string(const std::string& value)>;

struct OptionRow {
    std::string_view name;  // "--output"
    char letter;            // 'o' for "-o"; 0 for none
    std::string_view value; // the value as the help names it ("FILE"); "" for a flag
    std::string_view help;
    OptionSetter set;
};

struct OptionScan {
    std::vector<std::string> operands; // the arguments that are no options, in order
    std::string error;                 // "" when good, else it names the option
    std::string unknown;               // the option that is in no row, as it was written
    size_t stopped_at = 0;             // with stop_at_operand: the index of that operand
};

// Reads args against rows. Options may come between the operands; with stop_at_operand the
// scan ends at the first operand (a subcommand's name) and leaves the rest unread.
OptionScan options_scan(const std::vector<OptionRow>& rows, const std::vector<std::string>& args,
                        bool stop_at_operand = false);

// One line per row, the option and its value in a column of their own.
std::string options_help_lines(const std::vector<OptionRow>& rows);

// A row as its help shows it, without what it sets: what the manual and the shell's completion
// are made from.
struct OptionDoc {
    std::string name;  // "--output"
    char letter;       // 'o', or 0
    std::string value; // "FILE", "" for a flag
    std::string help;
};

std::vector<OptionDoc> options_docs(const std::vector<OptionRow>& rows);

// Setters for the common kinds of option.
OptionSetter option_flag(bool& field);
OptionSetter option_text(std::string& field, std::string_view name); // refuses ""

} // namespace app
