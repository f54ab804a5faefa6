// The completion of orva's command line for bash: the commands, their options and the values
// an option takes (a word of its list, a file, a folder).
#pragma once

#include "manual/manual.h"

#include <string>

namespace app::docs {

std::string bash_completion(const Manual& manual);

} // namespace app::docs
