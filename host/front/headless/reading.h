// What a person reads on the screen, for the script's expect-text.
#pragma once

#include "host/vdi/screen.h"

#include <string>
#include <string_view>
#include <vector>

namespace host::front {

// True when text (code page 437) is part of one run, or of a line of runs of one y read in x
// order, a gap between runs read as a blank and any run of blanks as one.
bool reading_contains(const std::vector<host::vdi::TextRun>& runs, std::string_view text);

} // namespace host::front
