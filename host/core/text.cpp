// Spaces trimmed from a text, for comparing and printing what a screen shows.
#include "host/core/text.h"

namespace host {

std::string trim_spaces(std::string_view text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

} // namespace host
