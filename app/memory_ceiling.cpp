#include "app/memory_ceiling.h"

#include <cstdio>
#include <new>
#include <sys/resource.h>

namespace app {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

void memory_ceiling_set() {
    rlimit limit{};
    if (kAddressSanitizer || getrlimit(RLIMIT_AS, &limit) != 0)
        return;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= kCommandMemory_bytes)
        return;
    limit.rlim_cur = kCommandMemory_bytes;
    setrlimit(RLIMIT_AS, &limit);
}

int memory_ceiling_run(int (*command)(int, const char* const*), int argc, const char* const* argv) {
    try {
        return command(argc, argv);
    } catch (const std::bad_alloc&) {
        // Standard error is unbuffered: the message needs no memory of its own.
        std::fprintf(stderr,
                     "orva: out of memory: the run needs more than the %llu MiB a command "
                     "may take, and stopped\n",
                     static_cast<unsigned long long>(kCommandMemory_bytes >> 20));
        return 1;
    }
}

} // namespace app
