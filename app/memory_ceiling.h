// The most memory a command may take: a run that would need more stops with a message instead
// of taking the machine's memory. The ceiling is the process's address space, so that every
// allocation past it fails where it is made; the command's work folders go as its stack
// unwinds.
#pragma once

#include <cstdint>

namespace app {

inline constexpr uint64_t kCommandMemory_bytes = uint64_t(2) << 30; // 2 GiB

// Lowers the address-space limit of this process to kCommandMemory_bytes (a lower limit that
// is already set stays). Builds under AddressSanitizer keep theirs: its shadow memory alone
// needs more.
void memory_ceiling_set();

// Runs command(argc, argv); when memory runs out, says so on standard error and returns 1.
int memory_ceiling_run(int (*command)(int, const char* const*), int argc, const char* const* argv);

} // namespace app
