// Comma-separated values as RFC 4180 has them: records end with CRLF (LF alone is read too),
// a field holding a comma, a quote or a line break is quoted, and a quote inside a quoted
// field is doubled. Address books also separate fields by ';' or a tab instead of ','.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace exchange {

using CsvRow = std::vector<std::string>;

// One record with its CRLF.
std::string csv_format_row(const CsvRow& fields);

struct CsvTable {
    std::vector<CsvRow> rows;
    std::vector<size_t> lines; // the line each row begins on, from 1
    std::string error; // empty when the whole text was read; else the line and what is wrong
};
// Reads every record; a last record without its line break counts, an empty text has none.
CsvTable csv_parse(std::string_view text, char separator = ',');

// The separator of a text: of ',', ';' and tab the one its first line holds most of outside
// quotes (',' when it holds none).
char csv_separator(std::string_view text);

} // namespace exchange
