// The content lines of an iCalendar text (RFC 5545), read and changed as text: a change writes
// anew only the lines it changes, every other line stays as it came, byte for byte.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace exchange {

// A content line: the bytes it takes in the text (folds and line end included) and, unfolded,
// its name in upper case, its parameters (";TZID=Europe/Berlin") and its value.
struct IcalLine {
    size_t begin = 0, end = 0;
    size_t number = 0; // the physical line it begins on, from 1
    std::string name, params, value;
};

std::vector<IcalLine> ical_lines(const std::string& text);

// A component: the indexes of its BEGIN and END lines.
struct IcalBlock {
    size_t first = 0, last = 0;
};

// The components named kind ("VALARM") directly inside the lines first..last.
std::vector<IcalBlock> ical_blocks(const std::vector<IcalLine>& lines, size_t first, size_t last,
                                   const std::string& kind);
// The components named kind directly inside the text's VCALENDARs.
std::vector<IcalBlock> ical_components(const std::vector<IcalLine>& lines, const std::string& kind);

// The index of property name among the component's own lines (not those of its alarms).
std::optional<size_t> ical_own_line(const std::vector<IcalLine>& lines, const IcalBlock& b,
                                    const std::string& name);

// The value of parameter name ("TZID") in params, its quotes taken off; "" without one.
std::string ical_param(const std::string& params, const std::string& name);

// A TEXT value escaped: a backslash, ";" and "," get a backslash, a line end becomes "\\n".
std::string ical_escaped(const std::string& text);
// The line's bytes as the text holds them.
std::string ical_raw(const std::string& text, const IcalLine& line);
// A moment in UTC, "20270104T212652Z", as DTSTAMP and COMPLETED write it.
std::string ical_stamp(std::time_t now);

// The bytes begin..end of a text replaced by text (an insertion when both are one place).
struct IcalEdit {
    size_t begin, end;
    std::string text;
};

// The text with the edits made, in the order of their places (an insertion before a change
// that begins at its place); of two edits of overlapping bytes the first stands.
std::string ical_edited(const std::string& text, std::vector<IcalEdit> edits);

} // namespace exchange
