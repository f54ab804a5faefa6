// The program's options: one table of rows, read by the parser that every subcommand shares.
#include "app/options.h"

#include "host/dos/dos_clock.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace app {
namespace {

// Turns the program's arguments into an Options value. options_parse binds a table of rows to the
// Options in its own result, and options_scan calls a row's setter as it meets the option. A
// setter stores the value and returns "", or returns the text of its complaint, which ends the
// scan. What no single row can judge, such as stray operands or a missing script, is checked after
// the scan. The helpers below turn text into numbers, letters and dates, and give nullopt for
// anything malformed.
std::optional<int> parse_int(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops quietly at the first character it cannot use, so "4x" would pass as 4
    // without the test of end. A number too large for int shows up in ec.
    if (ec != std::errc{} || end != s.data() + s.size() || s.empty())
        return std::nullopt;
    return v;
}

std::optional<char> drive_letter(std::string_view s) {
    // The cast matters: a byte above 127 may be negative as a plain char, which isalpha and
    // toupper do not accept.
    if (s.size() != 1 || !std::isalpha(static_cast<unsigned char>(s[0])))
        return std::nullopt;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
}

std::string set_drive(Options& o, const std::string& v) {
    size_t eq = v.find('=');
    // Splits at the first '=', so a folder may contain one itself: "c=/a=b" gives drive 'C' and
    // folder "/a=b".
    auto letter =
        drive_letter(std::string_view(v).substr(0, eq == std::string::npos ? v.size() : eq));
    if (eq == std::string::npos || !letter || eq + 1 == v.size())
        return "--drive wants X=FOLDER, not '" + v + "'";
    o.drives.emplace_back(*letter, v.substr(eq + 1));
    return "";
}

std::string set_current_drive(Options& o, const std::string& v) {
    std::string_view s = v;
    // "c", "C" and "C:" all end as 'C'; a longer path such as "C:\" is refused.
    if (s.size() == 2 && s[1] == ':')
        s.remove_suffix(1);
    o.current_drive = drive_letter(s);
    return o.current_drive ? "" : "--current-drive wants a drive letter, not '" + v + "'";
}

std::string set_clock(Options& o, const std::string& v) {
    o.clock = options_parse_clock(v);
    return o.clock ? "" : "--clock wants YYYY-MM-DDTHH:MM[:SS] from 1980 to 2099, not '" + v + "'";
}

std::string set_planes(Options& o, const std::string& v) {
    auto n = parse_int(v);
    if (!n || (*n != 1 && *n != 4))
        return "--planes wants 1 or 4, not '" + v + "'";
    o.planes = *n;
    return "";
}

std::string set_scale(Options& o, const std::string& v) {
    auto n = parse_int(v);
    if (!n || *n < 1 || *n > 8)
        return "--scale wants a whole number from 1 to 8, not '" + v + "'";
    o.scale = *n;
    return "";
}

} // namespace

std::vector<OptionRow> options_rows(Options& o) {
    auto with = [&o](std::string (*set)(Options&, const std::string&)) {
        return [&o, set](const std::string& v) { return set(o, v); };
    };
    return {
        {"--help", 'h', "", "show this help and end", option_flag(o.help)},
        {"--version", 'V', "", "show the program's version and end", option_flag(o.version)},
        {"--headless", 0, "", "run without a window, input from --script", option_flag(o.headless)},
        {"--background", 0, "",
         "keep the window hidden until it is asked for; alarms come as notifications",
         option_flag(o.background)},
        {"--script", 0, "FILE", "the headless script to run; - reads standard input",
         [&o](const std::string& v) {
             o.headless = true;
             return option_text(o.script, "--script")(v);
         }},
        {"--data", 0, "DIR", "folder holding one folder per drive (DIR/C is drive C:)",
         option_text(o.data, "--data")},
        {"--drive", 0, "X=DIR", "drive X: is the folder DIR (may be given again)", with(set_drive)},
        {"--current-drive", 0, "X", "the drive current at start-up", with(set_current_drive)},
        {"--clock", 0, "YYYY-MM-DDTHH:MM[:SS]", "the DOS clock at start-up", with(set_clock)},
        {"--planes", 0, "1|4", "colour planes of the screen: 1 monochrome, 4 sixteen colours",
         with(set_planes)},
        {"--scale", 0, "N", "window pixels per screen pixel (default: fit the display)",
         with(set_scale)},
        {"--mute", 0, "", "no sound", option_flag(o.mute)},
        {"--sound-log", 0, "FILE", "log every tone: time in ms, frequency, duration",
         option_text(o.sound_log, "--sound-log")},
        {"--no-notify", 0, "", "no desktop notifications for alarms", option_flag(o.no_notify)},
    };
}

namespace {

std::optional<int> field(std::string_view text, size_t at, size_t len) {
    if (at + len > text.size())
        return std::nullopt;
    // parse_int accepts a minus sign, so without this digit test a month written "-5" would be
    // read as minus five.
    for (char c : text.substr(at, len))
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    return parse_int(text.substr(at, len));
}

} // namespace

std::optional<ClockSetting> options_parse_clock(const std::string& text) {
    std::string_view t = text;
    // 16 characters is the form without seconds, 19 the form with ":SS". Testing the length first
    // keeps the fixed indexes below within the text.
    if (t.size() != 16 && t.size() != 19)
        return std::nullopt;
    if (t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':')
        return std::nullopt;
    if (t.size() == 19 && t[16] != ':')
        return std::nullopt;
    auto y = field(t, 0, 4), mo = field(t, 5, 2), d = field(t, 8, 2);
    auto h = field(t, 11, 2), mi = field(t, 14, 2);
    // Seconds left out count as 0: "2026-06-01T10:30" gives 10:30:00.
    auto s = t.size() == 19 ? field(t, 17, 2) : std::optional<int>(0);
    if (!y || !mo || !d || !h || !mi || !s)
        return std::nullopt;
    // The DOS clock's own check, so that every setting taken here is one it can start at.
    if (!host::dos::clock_valid_date(*y, *mo, *d) || *h > 23 || *mi > 59 || *s > 59)
        return std::nullopt;
    return ClockSetting{*y, *mo, *d, *h, *mi, *s};
}

ParsedOptions options_parse(int argc, const char* const* argv) {
    ParsedOptions out;
    std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    OptionScan scan = options_scan(options_rows(out.options), args);
    if (!scan.error.empty()) {
        out.error = scan.error + (scan.unknown.empty() ? "" : " (see --help)");
        return out;
    }
    if (out.options.help || out.options.version)
        return out;
    if (!scan.operands.empty())
        out.error = "unexpected argument '" + scan.operands[0] + "' (see --help)";
    else if (out.options.headless && out.options.script.empty())
        out.error = "--headless wants a --script FILE to read its input from";
    else if (out.options.background && out.options.headless)
        out.error = "--background runs with a window; it cannot go with --headless or --script";
    else if (out.options.background && out.options.no_notify)
        out.error = "--background gives its alarms as notifications; it cannot go with --no-notify";
    return out;
}

std::string options_help() {
    std::string text = "Usage: orva [OPTION]...\n"
                       "       orva cards COMMAND ... (orva cards --help lists them)\n"
                       "       orva days COMMAND ... (orva days --help lists them)\n"
                       "       orva sync [OPTION]... (orva sync --help)\n";
    Options unused;
    return text + options_about() + "\n\n" + options_help_lines(options_rows(unused));
}

std::string options_about() {
    return "ORVA Desk, a card index and an office calendar for GEM, on this host.";
}

std::vector<OptionDoc> options_docs() {
    Options unused;
    return app::options_docs(options_rows(unused));
}

std::string options_version() {
    return std::string("orva ") + ORVA_VERSION;
}

} // namespace app
