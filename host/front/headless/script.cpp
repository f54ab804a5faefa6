// Parsing of script lines. A line is split into words first; "type" alone takes the rest of
// its line as it stands, so that any text can be typed.
#include "host/front/headless/script.h"

#include "host/front/loop/keys.h"
#include "host/vdi/screen.h"

#include <array>
#include <charconv>

namespace host::front {
namespace {

// Turns one script line into a Command or an error message, without touching the screen or the
// clock. script_parse_line() trims the line, finds its first word in kOps, splits the rest into
// words, checks their number against the table and leaves the values to parse_words(), which may
// then index the words without checking. "type" leaves this path early and takes its text unsplit,
// and the longer form of "screenshot" has a parser of its own.
struct OpName {
    std::string_view name;
    Op op;
    int args; // words after the command
};

// The -1 of "type" is never compared, as that command returns before the count is checked.
// "screenshot" is listed with its file name alone; the form with an area is picked out by its six
// words. A new command needs an entry here, and a case in parse_words() unless its one argument is
// plain text.
constexpr std::array kOps{
    OpName{"wait", Op::Wait, 1},
    OpName{"move", Op::Move, 2},
    OpName{"press", Op::Press, 2},
    OpName{"release", Op::Release, 2},
    OpName{"click", Op::Click, 2},
    OpName{"key", Op::Key, 1},
    OpName{"type", Op::Type, -1},
    OpName{"menu", Op::Menu, 2},
    OpName{"button", Op::Button, 1},
    OpName{"fsel", Op::Fsel, 1},
    OpName{"screenshot", Op::Screenshot, 1},
    OpName{"dump", Op::Dump, 1},
    OpName{"expect-text", Op::ExpectText, 1},
    OpName{"focus", Op::Focus, 1},
    OpName{"quit", Op::Quit, 0},
};

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Returns a view into the caller's characters, not a copy, so it is valid only as long as they
// are. A CR is dropped here as well, which makes scripts with CR LF line ends work.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (is_blank(s.front()) || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (is_blank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The whole of s must be the number: "12x", "", "+5" and " 5" all give nullopt, and so does a
// value too large for T. A minus sign is taken only when T is signed.
template <typename T> std::optional<T> parse_number(std::string_view s, int base) {
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    if (ec != std::errc{} || end != s.data() + s.size() || s.empty())
        return std::nullopt;
    return value;
}

// An error text without a command, which is how callers tell a bad line from a blank one, where
// both are empty.
Parsed fail(std::string message) {
    return Parsed{std::nullopt, std::move(message)};
}

Parsed parse_point(Command cmd, const std::vector<std::string>& w) {
    // Read as int and narrowed only after the range check, so that 70000 is not wrapped into some
    // other coordinate by the cast first.
    auto x = parse_number<int>(w[1], 10);
    auto y = parse_number<int>(w[2], 10);
    if (!x || !y)
        return fail("'" + w[1] + " " + w[2] + "' is not a point X Y");
    if (*x < 0 || *y < 0 || *x >= host::vdi::kScreenW || *y >= host::vdi::kScreenH)
        return fail("point " + w[1] + " " + w[2] + " is outside the screen");
    cmd.x = static_cast<int16_t>(*x);
    cmd.y = static_cast<int16_t>(*y);
    return Parsed{cmd, {}};
}

Parsed parse_key(Command cmd, const std::string& name) {
    // A raw code is exactly "0x" and four hex digits, as in 0x1C0D; a shorter 0x1C is looked up as
    // a key name instead. The prefix is cut off because from_chars does not accept it.
    if (name.size() == 6 && (name.starts_with("0x") || name.starts_with("0X"))) {
        if (auto code = parse_number<uint16_t>(std::string_view(name).substr(2), 16)) {
            cmd.key = *code;
            return Parsed{cmd, {}};
        }
    }
    if (auto code = key_by_name(name)) {
        cmd.key = *code;
        return Parsed{cmd, {}};
    }
    return fail("unknown key '" + name + "'");
}

// "screenshot FILE X Y W H": the part of the screen from X, Y, W by H pixels.
Parsed parse_screenshot_area(const std::vector<std::string>& w) {
    std::array<int, 4> v{};
    // The four numbers are words 2 to 5, after the command and the file name.
    for (size_t i = 0; i < v.size(); ++i) {
        auto n = parse_number<int>(w[2 + i], 10);
        if (!n)
            return fail("'" + w[2 + i] + "' is not a number of pixels");
        v[i] = *n;
    }
    auto [x, y, width, height] = v;
    // Width and height must be at least 1: in a Command a width of 0 means the whole screen, so an
    // area given in the script can't be mistaken for that.
    if (x < 0 || y < 0 || width < 1 || height < 1 || x + width > host::vdi::kScreenW ||
        y + height > host::vdi::kScreenH)
        return fail("the area " + w[2] + " " + w[3] + " " + w[4] + " " + w[5] +
                    " is not inside the screen");
    Command cmd;
    cmd.op = Op::Screenshot;
    cmd.text = w[1];
    cmd.area = GRECT{int16_t(x), int16_t(y), int16_t(width), int16_t(height)};
    return Parsed{cmd, {}};
}

// The text of "type": the rest of the line after one blank; in double quotes when its own
// blanks at either end matter.
std::string type_text(std::string_view rest) {
    std::string_view t = trim(rest);
    // Quotes are taken off only when they enclose the whole text with none inside. Thus " x " in
    // quotes keeps its blanks, while "a" and "b" is typed with all four quotes; a single quote
    // character is too short to be a pair and is typed as it is.
    bool quoted = t.size() >= 2 && t.front() == '"' && t.back() == '"' &&
                  t.substr(1, t.size() - 2).find('"') == std::string_view::npos;
    if (quoted)
        t = t.substr(1, t.size() - 2);
    return std::string(t);
}

// Relies on the caller having checked the word count: w[0] is the command, and w[1] and w[2] are
// there whenever the table asks for them.
Parsed parse_words(const OpName& op, const std::vector<std::string>& w) {
    Command cmd;
    cmd.op = op.op;
    switch (op.op) {
    case Op::Wait:
        if (auto ms = script_parse_duration(w[1])) {
            cmd.ms = *ms;
            return Parsed{cmd, {}};
        }
        return fail("'" + w[1] + "' is not a duration (500ms, 61s, 5m, 2h)");
    case Op::Move:
    case Op::Press:
    case Op::Release:
    case Op::Click:
        return parse_point(cmd, w);
    case Op::Key:
        return parse_key(cmd, w[1]);
    case Op::Menu:
        // Trimmed because run_menu() and run_button() also trim the screen's texts before
        // comparing; a name quoted with outer blanks could not match otherwise.
        cmd.text = std::string(trim(w[1]));
        cmd.item = std::string(trim(w[2]));
        return Parsed{cmd, {}};
    case Op::Button:
        cmd.text = std::string(trim(w[1]));
        return Parsed{cmd, {}};
    case Op::Focus:
        if (w[1] != "in" && w[1] != "out")
            return fail("focus wants in or out, not '" + w[1] + "'");
        cmd.focus_in = w[1] == "in";
        return Parsed{cmd, {}};
    default:
        // File names, the item selector's choice and expected texts are kept as written, blanks in
        // quotes included. "quit" has no second word and gets an empty text.
        cmd.text = w.size() > 1 ? w[1] : std::string();
        return Parsed{cmd, {}};
    }
}

} // namespace

std::optional<uint64_t> script_parse_duration(std::string_view s) {
    struct Unit {
        std::string_view suffix;
        uint64_t ms;
    };
    // "ms" before "m" and "s", so that the longest suffix wins.
    constexpr std::array kUnits{Unit{"ms", 1}, Unit{"s", 1000}, Unit{"m", 60'000},
                                Unit{"h", 3'600'000}};
    for (const Unit& u : kUnits) {
        if (!s.ends_with(u.suffix))
            continue;
        // The suffix alone, as in "s", leaves an empty number and gives nullopt; so do "1.5s" and
        // "-5s", as only whole, unsigned numbers are read.
        auto n = parse_number<uint64_t>(s.substr(0, s.size() - u.suffix.size()), 10);
        // A year of waiting is more than any test needs and keeps sums far from overflow.
        constexpr uint64_t kMax_ms = 366ULL * 24 * 3'600'000;
        // Compared by division, so that the product is formed only once it is known to fit. For
        // "h" the limit is 8784, so "8784h" is accepted and "8785h" is not.
        if (!n || *n > kMax_ms / u.ms)
            return std::nullopt;
        return *n * u.ms;
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> script_split(std::string_view line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (is_blank(line[i]) || line[i] == '\r') {
            ++i;
        } else if (line[i] == '#') {
            // Reached only where a word could start, so a "#" inside a word, as in a#b, is an
            // ordinary character.
            break;
        } else if (line[i] == '"') {
            // There is no escape: the next double quote closes the word, so a quoted word can't
            // contain one.
            size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos)
                return std::nullopt;
            // Nothing between the quotes still makes a word, an empty one, which counts as an
            // argument.
            words.emplace_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            // A word not begun by a quote runs to the next blank or CR, and a quote in its middle
            // is kept as part of it.
            size_t end = i;
            while (end < line.size() && !is_blank(line[end]) && line[end] != '\r')
                ++end;
            words.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

Parsed script_parse_line(std::string_view line) {
    std::string_view body = trim(line);
    if (body.empty() || body.front() == '#')
        return Parsed{};
    // Without a blank in the line find_first_of gives npos, and substr then takes the whole body,
    // as for "quit".
    std::string_view first = body.substr(0, body.find_first_of(" \t"));
    const OpName* op = nullptr;
    for (const OpName& o : kOps)
        if (o.name == first)
            op = &o;
    if (!op)
        return fail("unknown command '" + std::string(first) + "'");
    // Taken before the split, so that "#" and unpaired quotes are text here: type # 1 types "# 1"
    // instead of starting a comment.
    if (op->op == Op::Type) {
        Command cmd;
        cmd.op = Op::Type;
        cmd.text = type_text(body.substr(first.size()));
        if (cmd.text.empty())
            return fail("type needs a text");
        return Parsed{cmd, {}};
    }
    auto words = script_split(body);
    if (!words)
        return fail("a double quote is not closed");
    // Has to come before the count check, which would turn away the five arguments of this form.
    if (op->op == Op::Screenshot && words->size() == 6)
        return parse_screenshot_area(*words);
    // The command itself is among the words, hence the minus one: "move 10" has two words and one
    // argument where two are wanted, and fails here before parse_point() could reach for w[2].
    if (static_cast<int>(words->size()) - 1 != op->args) {
        return fail(std::string(first) + " takes " + std::to_string(op->args) +
                    (op->args == 1 ? " argument" : " arguments") + ", not " +
                    std::to_string(words->size() - 1));
    }
    return parse_words(*op, *words);
}

} // namespace host::front
