#include "exchange/command_status.h"

#include <cstdio>

namespace exchange {

int command_fail(const std::string& message, int status) {
    std::fprintf(stderr, "orva: %s\n", message.c_str());
    return status;
}

} // namespace exchange
