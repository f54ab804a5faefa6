// Reading a command line against a table of options.
#include "app/options_table.h"

namespace app {
namespace {

// Walks the arguments once, from left to right. Scanner::run sorts each into an operand, a long
// option or a group of short ones; the option methods find the row, work out where its value comes
// from and pass it to the row's setter. They share the index i with the loop, so taking the next
// argument as a value also steps over it. The first error ends the walk, and what earlier setters
// stored stays stored.
const OptionRow* row_named(const std::vector<OptionRow>& rows, std::string_view name) {
    for (const OptionRow& row : rows)
        if (row.name == name)
            return &row;
    return nullptr;
}

const OptionRow* row_lettered(const std::vector<OptionRow>& rows, char letter) {
    for (const OptionRow& row : rows)
        if (row.letter != 0 && row.letter == letter)
            return &row;
    return nullptr;
}

std::string wants_value(const OptionRow& row, std::string_view written) {
    return std::string(written) + " wants a value: " + std::string(row.value);
}

struct Scanner {
    const std::vector<OptionRow>& rows;
    const std::vector<std::string>& args;
    OptionScan out;
    size_t i = 0;

    // Fills unknown besides error, so that a caller can tell a missing row from a refused value.
    // Returns false for the caller to pass on.
    bool fail_unknown(const std::string& written) {
        out.unknown = written;
        out.error = "unknown option '" + written + "'";
        return false;
    }

    bool apply(const OptionRow& row, const std::string& value) {
        out.error = row.set(value);
        return out.error.empty();
    }

    bool long_option(const std::string& arg) {
        size_t eq = arg.find('=');
        // Without '=' eq is npos, and substr then takes the whole argument as the name.
        std::string name = arg.substr(0, eq);
        const OptionRow* row = row_named(rows, name);
        if (!row)
            return fail_unknown(name);
        if (row->value.empty()) {
            // Even "--mute=" with nothing after it is refused, since the '=' alone counts as
            // giving a value.
            if (eq != std::string::npos) {
                out.error = name + " takes no value";
                return false;
            }
            return apply(*row, "");
        }
        if (eq != std::string::npos)
            return apply(*row, arg.substr(eq + 1));
        if (i + 1 >= args.size()) {
            out.error = wants_value(*row, name);
            return false;
        }
        // The next argument is taken whatever it looks like: "--script --mute" makes "--mute" the
        // script's name.
        return apply(*row, args[++i]);
    }

    // "-x", "-xVALUE", "-x VALUE", "-xy" for flags x and y.
    bool short_options(const std::string& arg) {
        for (size_t at = 1; at < arg.size(); ++at) {
            std::string written = std::string("-") + arg[at];
            const OptionRow* row = row_lettered(rows, arg[at]);
            if (!row)
                return fail_unknown(written);
            if (row->value.empty()) {
                if (!apply(*row, ""))
                    return false;
                continue;
            }
            // A letter that takes a value ends the group, and the rest is its value as it stands.
            // No '=' is removed: "-o=x" gives "=x".
            if (at + 1 < arg.size())
                return apply(*row, arg.substr(at + 1));
            if (i + 1 >= args.size()) {
                out.error = wants_value(*row, written);
                return false;
            }
            return apply(*row, args[++i]);
        }
        return true;
    }

    void run(bool stop_at_operand) {
        bool options_ended = false;
        for (; i < args.size(); ++i) {
            const std::string& arg = args[i];
            if (!options_ended && arg == "--") {
                options_ended = true;
                continue;
            }
            // The length test makes "-" and an empty argument operands, and keeps arg[1] below
            // within the text.
            if (options_ended || arg.size() < 2 || arg[0] != '-') {
                if (stop_at_operand) {
                    // The operand is not added to operands; the caller finds it at this index and
                    // reads on from there.
                    out.stopped_at = i;
                    return;
                }
                out.operands.push_back(arg);
                continue;
            }
            bool good = arg[1] == '-' ? long_option(arg) : short_options(arg);
            if (!good)
                return;
        }
        // Reached only when nothing cut the walk short, so a value equal to the number of
        // arguments means no operand stopped it.
        out.stopped_at = args.size();
    }
};

} // namespace

OptionScan options_scan(const std::vector<OptionRow>& rows, const std::vector<std::string>& args,
                        bool stop_at_operand) {
    Scanner scanner{rows, args, {}};
    scanner.run(stop_at_operand);
    return scanner.out;
}

std::string options_help_lines(const std::vector<OptionRow>& rows) {
    constexpr size_t kColumn = 34;
    std::string text;
    for (const OptionRow& row : rows) {
        // Both forms are six characters wide, so the long names line up with or without a letter.
        std::string left = row.letter ? std::string("  -") + row.letter + ", " : "      ";
        left += std::string(row.name);
        if (!row.value.empty())
            left += " " + std::string(row.value);
        // A left part of 34 characters or more pushes its help to the next line: "--clock
        // YYYY-MM-DDTHH:MM[:SS]" with its indent takes 35.
        if (left.size() < kColumn)
            left.resize(kColumn, ' ');
        else
            left += "\n" + std::string(kColumn, ' ');
        text += left + std::string(row.help) + "\n";
    }
    return text;
}

std::vector<OptionDoc> options_docs(const std::vector<OptionRow>& rows) {
    std::vector<OptionDoc> docs;
    for (const OptionRow& row : rows)
        docs.push_back(
            {std::string(row.name), row.letter, std::string(row.value), std::string(row.help)});
    return docs;
}

OptionSetter option_flag(bool& field) {
    return [&field](const std::string&) {
        field = true;
        return std::string();
    };
}

// Keeps a reference to field and a view of name, so both must outlive the setter; a string literal
// does for name. Refusing "" lets an empty field go on meaning that the option was not given.
OptionSetter option_text(std::string& field, std::string_view name) {
    return [&field, name](const std::string& value) {
        if (value.empty())
            return std::string(name) + " wants a value";
        field = value;
        return std::string();
    };
}

} // namespace app
