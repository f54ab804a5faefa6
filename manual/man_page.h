// The manual page orva(1) in the man macros of roff.
#pragma once

#include "manual/manual.h"

#include <string>

namespace app::docs {

std::string man_page(const Manual& manual);

} // namespace app::docs
