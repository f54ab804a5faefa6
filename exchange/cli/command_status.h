// The commands' exit statuses, and their one way of saying why they end.
#pragma once

#include <string>

namespace exchange {

constexpr int kDone = 0, kFailed = 1, kBadCommandLine = 2;

// Writes "orva: message" to standard error; returns status.
int command_fail(const std::string& message, int status);

// Prints text to standard output: kDone, or kFailed naming why it could not.
int command_print(const std::string& text);

} // namespace exchange
