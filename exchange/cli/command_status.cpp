#include "exchange/cli/command_status.h"

#include "app/output.h"

#include <cstdio>

namespace exchange {

int command_fail(const std::string& message, int status) {
    std::fprintf(stderr, "orva: %s\n", message.c_str());
    return status;
}

int command_print(const std::string& text) {
    std::string error = app::output_print(text);
    return error.empty() ? kDone : command_fail(error, kFailed);
}

} // namespace exchange
