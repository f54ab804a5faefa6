// The host reset of the test kit: the program's own resets, one after another.
#include "tests/kit/host_reset.h"

#include "host/aes/events/gem_reset.h"
#include "host/core/clock.h"
#include "host/core/sound.h"
#include "host/dos/config.h"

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
    host::clock::use_virtual(true);
    host::dos::DosConfig config;
    config.data_dir = data_dir.string();
    config.current_drive = 'C';
    config.clock = clock;
    std::string error = host::dos::dos_configure(config);
    if (!error.empty()) {
        std::fprintf(stderr, "test kit: %s\n", error.c_str());
        std::abort();
    }
}

} // namespace kit
