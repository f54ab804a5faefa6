// Texts as a person reads them off the screen.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The text without the spaces at either end; "" when it holds nothing else.
std::string trim_spaces(std::string_view text);

} // namespace host
