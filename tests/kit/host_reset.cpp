// The host reset of the test kit: the program's own resets, one after another.
#include "tests/kit/host_reset.h"

#include "host/aes/events/gem_reset.h"
#include "host/core/sound.h"
#include "tests/kit/drive.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kit {
namespace {

constexpr int kScreenPlanes = 4;

} // namespace

void host_reset() {
    host::aes::gem_reset(kScreenPlanes);
    host::sound::set_mute(true);
}

void host_begin(const std::filesystem::path& data_dir, const host::dos::DosClock& clock) {
    host_reset();
    std::string error = drive_start(data_dir, clock_at(clock));
    if (!error.empty()) {
        std::fprintf(stderr, "test kit: %s\n", error.c_str());
        std::abort();
    }
}

} // namespace kit
