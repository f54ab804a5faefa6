// The headless dump: one JSON object with the screen, the DOS clock, the menu bar, the
// windows (top first), the open alert, dialog or item selector, and the readable text.
// Rects are [x, y, w, h] in screen pixels; texts are UTF-8 with their blanks kept.
#pragma once

#include <string>

namespace host::front {

std::string dump_json(); // the object, pretty-printed with a final line end

// false with a message on stderr when the file cannot be written.
bool dump_write(const std::string& path);

} // namespace host::front
