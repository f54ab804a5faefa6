// What the program and its commands write for the person: standard output and the files that
// --output names. Every write, the flush and the close are checked, and a failure names its
// reason ("No space left on device"). A file that is there is replaced whole or not at all; a
// FIFO, a device or a socket is written into, never replaced.
#pragma once

#include <string>
#include <string_view>

namespace app {

// Writes text to standard output at once, after anything stdio still holds for it; "" or
// "cannot write to standard output: REASON".
std::string output_print(std::string_view text);

// Ends standard output: flushes it, brings it to the disk when it is a file, and closes it;
// "" or what went wrong. Nothing may be printed after it.
std::string output_close();

// Writes text to the file path names. A regular file, or a name not yet taken, gets the text
// through a temporary file beside it that reaches the disk and is then renamed over it (keeping
// the old file's permissions); a symbolic link stays and the file it names is so replaced; a
// FIFO or a device is opened and written into. "" or "cannot write PATH: REASON".
std::string output_to_file(const std::string& path, std::string_view text);

} // namespace app
