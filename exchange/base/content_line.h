// Content lines as vCard (RFC 6350) and iCalendar (RFC 5545) both write them: a name, its
// parameters and, after a colon, the value, folded so that no physical line is longer than 75
// octets.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace exchange {

// Where the value begins: the first colon outside a double-quoted parameter, or npos.
size_t content_line_value_colon(std::string_view line);

// The line with eol after it, folded (eol and a blank) so that no physical line has more than
// 75 octets; a fold never falls inside a UTF-8 character, and a byte that is no UTF-8 counts
// as a character of its own.
std::string content_line_fold(std::string_view line, std::string_view eol = "\r\n");

} // namespace exchange
