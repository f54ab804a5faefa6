// The CSV reader is one pass over the text with two states, inside or outside quotes; line
// numbers count physical lines, so an error inside a quoted field names the line it is on.
#include "exchange/formats/csv.h"

namespace exchange {
namespace {

bool needs_quotes(std::string_view field) {
    return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

} // namespace

std::string csv_format_row(const CsvRow& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        const std::string& f = fields[i];
        if (!needs_quotes(f)) {
            out += f;
            continue;
        }
        out += '"';
        for (char c : f) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    }
    out += "\r\n";
    return out;
}

char csv_separator(std::string_view text) {
    size_t commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '\n')
            break;
        commas += c == ',';
        semicolons += c == ';';
        tabs += c == '\t';
    }
    if (tabs > commas && tabs > semicolons)
        return '\t';
    return semicolons > commas ? ';' : ',';
}

CsvTable csv_parse(std::string_view text, char separator) {
    CsvTable table;
    CsvRow row;
    std::string field;
    bool quoted = false;     // inside a quoted field
    bool was_quoted = false; // the field being read began with a quote
    bool row_open = false;   // something of the current record has been read
    size_t line = 1;
    size_t quote_line = 0; // where the quoted field being read began
    size_t row_line = 1;   // where the record being read began
    auto fail = [&](const std::string& what) {
        table.error = "line " + std::to_string(line) + ": " + what;
        table.rows.clear();
        table.lines.clear();
        return table;
    };
    auto end_field = [&] {
        row.push_back(std::move(field));
        field.clear();
        was_quoted = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n')
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == separator) {
            end_field();
            row_open = true;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
                return fail("a carriage return outside quotes is not followed by a line feed");
            if (c == '\r')
                ++i;
            end_field();
            table.rows.push_back(std::move(row));
            table.lines.push_back(row_line);
            row.clear();
            row_open = false;
            row_line = ++line;
        } else if (c == '"') {
            if (!field.empty() || was_quoted)
                return fail("a quote inside a field that does not begin with one");
            quoted = was_quoted = row_open = true;
            quote_line = line;
        } else {
            if (was_quoted)
                return fail("text after the closing quote of a field");
            field += c;
            row_open = true;
        }
    }
    if (quoted) {
        line = quote_line;
        return fail("a quoted field is not closed before the end");
    }
    if (row_open || !field.empty()) {
        end_field();
        table.rows.push_back(std::move(row));
        table.lines.push_back(row_line);
    }
    return table;
}

} // namespace exchange
