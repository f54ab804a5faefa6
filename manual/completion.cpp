// One shell function, _orva, with a case for each command: the words of the command line
// before the cursor say which command it is and which option's value is being typed.
#include "manual/completion.h"

#include <algorithm>
#include <string_view>

namespace app::docs {
namespace {

// What a value or an operand is, from the name --help gives it: "csv|vcard" is one of those
// words, FILE, SET and SOURCE are files, DIR a folder; DATE, N, X=DIR and the like are typed.
std::string value_completion(std::string_view value) {
    bool words =
        value.find('|') != std::string_view::npos &&
        std::all_of(value.begin(), value.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '|' || c == '-';
        });
    if (words) {
        std::string list(value);
        std::replace(list.begin(), list.end(), '|', ' ');
        return "_orva_words \"" + list + "\"";
    }
    if (value.find("FILE") != std::string_view::npos ||
        value.find("SET") != std::string_view::npos ||
        value.find("SOURCE") != std::string_view::npos)
        return "_orva_files";
    if (value == "DIR")
        return "_orva_folders";
    return ":";
}

std::string option_words(const std::vector<OptionDoc>& options) {
    std::string words;
    for (const OptionDoc& o : options) {
        if (o.letter)
            words += (words.empty() ? "-" : " -") + std::string(1, o.letter);
        words += (words.empty() ? "" : " ") + o.name;
    }
    return words;
}

// The case lines of the values of a command's options, keyed "COMMAND|OPTION".
std::string value_cases(const std::string& command, const std::vector<OptionDoc>& options) {
    std::string text;
    for (const OptionDoc& o : options) {
        if (o.value.empty())
            continue;
        std::string key = "\"" + command + "|" + o.name + "\"";
        if (o.letter)
            key += "|\"" + command + "|-" + o.letter + "\"";
        text += "    " + key + ") " + value_completion(o.value) + "; return ;;\n";
    }
    return text;
}

// The case line of a command: its options after a "-", else what its operands are.
std::string command_case(const std::string& command, const std::vector<OptionDoc>& options,
                         const std::string& operands) {
    std::string text = "    \"" + command + "\")\n";
    text += "        if [[ $cur == -* ]]; then _orva_words \"" + option_words(options) + "\"\n";
    text += "        else " + operands + "; fi ;;\n";
    return text;
}

std::string command_name(const exchange::CommandDoc& c) {
    return "orva " + c.group + (c.name.empty() ? "" : " " + c.name);
}

constexpr std::string_view kHead =
    R"(# The completion of orva's command line for bash, made from its option tables when it was built.

_orva_words() { mapfile -t COMPREPLY < <(compgen -W "$1" -- "$cur"); }
_orva_files() { compopt -o filenames 2> /dev/null; mapfile -t COMPREPLY < <(compgen -f -- "$cur"); }
_orva_folders() { compopt -o filenames 2> /dev/null; mapfile -t COMPREPLY < <(compgen -d -- "$cur"); }

_orva() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev= at=$COMP_CWORD command=orva
    COMPREPLY=()
    # bash splits --name=value into --name, = and value.
    if [[ $cur == = ]]; then
        cur= prev=${COMP_WORDS[at - 1]}
    elif ((at > 1)) && [[ ${COMP_WORDS[at - 1]} == = ]]; then
        prev=${COMP_WORDS[at - 2]}
    elif ((at > 0)); then
        prev=${COMP_WORDS[at - 1]}
    fi
    case ${COMP_WORDS[1]} in
    sync) ((at > 1)) && command="orva sync" ;;
    cards | days)
        if ((at > 2)); then
            command="orva ${COMP_WORDS[1]} ${COMP_WORDS[2]}"
        elif ((at > 1)); then
            command="orva ${COMP_WORDS[1]}"
        fi
        ;;
    esac
    case "$command|$prev" in
)";

} // namespace

std::string bash_completion(const Manual& manual) {
    std::string text(kHead);
    text += value_cases("orva", manual.options);
    for (const CommandGroup& group : manual.groups)
        for (const exchange::CommandDoc& c : group.commands)
            text += value_cases(command_name(c), c.options);
    text += "    esac\n    case $command in\n";
    std::string groups;
    for (const CommandGroup& group : manual.groups)
        groups += (groups.empty() ? "" : " ") + group.name;
    text += "    orva)\n        if [[ $cur == -* ]]; then _orva_words \"" +
            option_words(manual.options) + "\"\n        elif ((at == 1)); then _orva_words \"" +
            groups + "\"; fi ;;\n";
    for (const CommandGroup& group : manual.groups) {
        if (group.commands.size() == 1 && group.commands[0].name.empty())
            continue;
        std::string names;
        for (const exchange::CommandDoc& c : group.commands)
            names += c.name + " ";
        text += "    \"orva " + group.name + "\") _orva_words \"" + names +
                option_words(group.options) + "\" ;;\n";
    }
    for (const CommandGroup& group : manual.groups)
        for (const exchange::CommandDoc& c : group.commands)
            text += command_case(command_name(c), c.options,
                                 c.operands.empty() ? ":" : value_completion(c.operands));
    text += "    esac\n}\n\ncomplete -F _orva orva\n";
    return text;
}

} // namespace app::docs
