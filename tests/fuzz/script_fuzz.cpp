// Fuzz target: headless script text -> the script reader's parser (script_parse_line,
// script_split, script_parse_duration), parse only. The input is a script, one line per '\n'
// as the headless front end reads it. Besides staying in bounds, every parse must give a
// command or an error (never both), and what it gives must keep the language's promises:
// points on the screen, waits of at most a year, a trailing CR ignored.
#include "host/front/headless/script.h"
#include "host/vdi/screen.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using host::front::Command;
using host::front::Op;
using host::front::Parsed;

constexpr uint64_t kYear_ms = 366ULL * 24 * 3'600'000;

void fail(std::string_view line, const char* what) {
    std::fprintf(stderr, "script line '%.*s': %s\n", int(line.size()), line.data(), what);
    std::abort();
}

bool has_edge_blank(const std::string& s) {
    return !s.empty() &&
           (s.front() == ' ' || s.front() == '\t' || s.back() == ' ' || s.back() == '\t');
}

void check_command(std::string_view line, const Command& c) {
    switch (c.op) {
    case Op::Wait:
        if (c.ms > kYear_ms)
            fail(line, "a wait longer than a year");
        break;
    case Op::Move:
    case Op::Press:
    case Op::Release:
    case Op::Click:
        if (c.x < 0 || c.y < 0 || c.x >= host::vdi::kScreenW || c.y >= host::vdi::kScreenH)
            fail(line, "a point outside the screen");
        break;
    case Op::Type:
        if (c.text.empty())
            fail(line, "type with no text");
        break;
    case Op::Menu:
        if (has_edge_blank(c.text) || has_edge_blank(c.item))
            fail(line, "menu texts keep blanks at their ends");
        break;
    case Op::Button:
        if (has_edge_blank(c.text))
            fail(line, "a button text keeps blanks at its ends");
        break;
    default:
        break;
    }
}

bool same(const Parsed& a, const Parsed& b) {
    if (a.error != b.error || a.command.has_value() != b.command.has_value())
        return false;
    if (!a.command)
        return true;
    const Command &x = *a.command, &y = *b.command;
    return x.op == y.op && x.ms == y.ms && x.x == y.x && x.y == y.y && x.key == y.key &&
           x.text == y.text && x.item == y.item;
}

void check_line(std::string_view line) {
    Parsed p = host::front::script_parse_line(line);
    if (p.command && !p.error.empty())
        fail(line, "both a command and an error");
    if (p.command)
        check_command(line, *p.command);
    std::string with_cr(line);
    with_cr += '\r';
    if (!same(p, host::front::script_parse_line(with_cr)))
        fail(line, "a trailing CR changes the parse");
    if (auto words = host::front::script_split(line))
        for (const std::string& w : *words)
            if (auto ms = host::front::script_parse_duration(w); ms && *ms > kYear_ms)
                fail(line, "a duration longer than a year");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view script(reinterpret_cast<const char*>(data), size);
    while (!script.empty()) {
        size_t end = script.find('\n');
        check_line(script.substr(0, end));
        if (end == std::string_view::npos)
            break;
        script.remove_prefix(end + 1);
    }
    return 0;
}
