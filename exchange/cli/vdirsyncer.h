// vdirsyncer as a child of orva sync: "vdirsyncer sync [PAIR]..." run from the PATH with the
// program's standard streams, so its output and questions reach the person unchanged.
#pragma once

#include <string>
#include <vector>

namespace exchange {

// Runs it to its end: "" when it ended with status 0, else what went wrong, naming the command
// ("vdirsyncer sync ended with status 1", "cannot start vdirsyncer: No such file or directory").
std::string vdirsyncer_sync(const std::vector<std::string>& pairs);

} // namespace exchange
