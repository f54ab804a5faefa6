// Reading the text layer. Runs come in drawing order; a line is every run of one y, sorted
// by x, because windows and dialogs draw a line's parts at different times.
#include "host/front/headless/reading.h"

#include <algorithm>
#include <map>

namespace host::front {
namespace {

constexpr int kCell_px = 8; // both fonts are 8 pixels wide

std::string collapse_blanks(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == ' ' && !out.empty() && out.back() == ' ')
            continue;
        out += c;
    }
    return out;
}

std::string read_line(std::vector<const host::vdi::TextRun*> line) {
    std::stable_sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->x < b->x; });
    std::string out;
    int end_x = 0;
    for (const host::vdi::TextRun* run : line) {
        if (!out.empty() && run->x > end_x)
            out += ' ';
        out += run->s;
        end_x = run->x + static_cast<int>(run->s.size()) * kCell_px;
    }
    return collapse_blanks(out);
}

} // namespace

bool reading_contains(const std::vector<host::vdi::TextRun>& runs, std::string_view text) {
    std::map<int, std::vector<const host::vdi::TextRun*>> lines;
    for (const host::vdi::TextRun& run : runs) {
        if (run.s.find(text) != std::string::npos)
            return true;
        lines[run.y].push_back(&run);
    }
    std::string wanted = collapse_blanks(text);
    for (auto& [y, line] : lines)
        if (read_line(line).find(wanted) != std::string::npos)
            return true;
    return false;
}

} // namespace host::front
