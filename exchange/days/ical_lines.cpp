// The content lines of an iCalendar text, for changing an item in place: each line with the
// bytes it takes in the text (its folds and line end too), so that a change writes anew only
// the lines it changes and copies every other one as it came.
#include "exchange/days/ical_lines.h"

#include "exchange/base/content_line.h"
#include "exchange/base/text_encoding.h"

#include <algorithm>
#include <cstdlib>
#include <libical/ical.h>

namespace exchange {

namespace {

void split_line(const std::string& logical, IcalLine* line) {
    size_t colon = content_line_value_colon(logical);
    std::string head = logical.substr(0, colon);
    line->value = colon == std::string::npos ? "" : logical.substr(colon + 1);
    size_t semi = head.find(';');
    line->name = text_upper(head.substr(0, semi));
    line->params = semi == std::string::npos ? "" : head.substr(semi);
}

} // namespace

std::vector<IcalLine> ical_lines(const std::string& text) {
    std::vector<IcalLine> lines;
    size_t number = 0;
    for (size_t at = 0; at < text.size();) {
        IcalLine line;
        line.begin = at;
        line.number = ++number;
        std::string logical;
        for (;;) {
            size_t end = std::min(text.find('\n', at), text.size());
            std::string part = text.substr(at, end - at);
            if (!part.empty() && part.back() == '\r')
                part.pop_back();
            logical += part;
            at = std::min(end + 1, text.size());
            if (at >= text.size() || (text[at] != ' ' && text[at] != '\t'))
                break;
            ++at; // a fold: the blank that begins the next line is no part of the value
            ++number;
        }
        line.end = at;
        split_line(logical, &line);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<IcalBlock> ical_blocks(const std::vector<IcalLine>& lines, size_t first, size_t last,
                                   const std::string& kind) {
    std::vector<IcalBlock> blocks;
    int depth = 0;
    size_t begun = 0;
    for (size_t k = first; k <= last && k < lines.size(); ++k) {
        const IcalLine& l = lines[k];
        if (l.name == "BEGIN" && depth++ == 0)
            begun = k;
        else if (l.name == "END" && depth > 0 && --depth == 0 &&
                 text_upper(lines[begun].value) == kind)
            blocks.push_back({begun, k});
    }
    return blocks;
}

std::vector<IcalBlock> ical_components(const std::vector<IcalLine>& lines,
                                       const std::string& kind) {
    std::vector<IcalBlock> found;
    for (const IcalBlock& cal : ical_blocks(lines, 0, lines.size(), "VCALENDAR"))
        for (const IcalBlock& b : ical_blocks(lines, cal.first + 1, cal.last - 1, kind))
            found.push_back(b);
    return found;
}

std::optional<size_t> ical_own_line(const std::vector<IcalLine>& lines, const IcalBlock& b,
                                    const std::string& name) {
    int depth = 0;
    for (size_t k = b.first + 1; k < b.last; ++k) {
        if (lines[k].name == "BEGIN")
            ++depth;
        else if (lines[k].name == "END")
            --depth;
        else if (depth == 0 && lines[k].name == name)
            return k;
    }
    return std::nullopt;
}

std::string ical_param(const std::string& params, const std::string& name) {
    std::string upper = text_upper(params);
    size_t at = upper.find(";" + name + "=");
    if (at == std::string::npos)
        return "";
    at += name.size() + 2;
    std::string value = params.substr(at, params.find(';', at) - at);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return value;
}

std::string ical_escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == ';' || c == ',')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string ical_raw(const std::string& text, const IcalLine& l) {
    return text.substr(l.begin, l.end - l.begin);
}

std::string ical_stamp(std::time_t now) {
    char* text = icaltime_as_ical_string_r(
        icaltime_from_timet_with_zone(now, 0, icaltimezone_get_utc_timezone()));
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

std::string ical_edited(const std::string& text, std::vector<IcalEdit> edits) {
    // An insertion goes before a change of the bytes that begin where it is.
    std::stable_sort(edits.begin(), edits.end(), [](const IcalEdit& a, const IcalEdit& b) {
        return a.begin < b.begin || (a.begin == b.begin && a.end == a.begin && b.end != b.begin);
    });
    std::string out;
    size_t at = 0;
    for (const IcalEdit& e : edits) {
        if (e.begin < at)
            continue; // a second change of one component: the first stands
        out += text.substr(at, e.begin - at) + e.text;
        at = e.end;
    }
    return out + text.substr(at);
}

} // namespace exchange
