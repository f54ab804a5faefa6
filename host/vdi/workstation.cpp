// Virtual workstations: a table of open handles (2 upwards; 1 is the physical workstation),
// each reporting the screen's metrics. Drawing goes through the AES, so a workstation keeps
// no attributes of its own; clipping is off when it opens.
#include "host/vdi/workstation.h"

#include "host/core/sound.h"
#include "host/vdi/screen.h"

#include <array>
#include <cstring>

namespace host::vdi {

namespace {

struct Workstations {
    std::array<bool, kMaxWorkstations> open{};
};
Workstations g_stations;

constexpr int16_t kFirstVirtual = 2;
constexpr int kWorkOutWords = 57;

// work_out as the PC VGA driver reports it; only the first words are ever read.
void fill_work_out(int16_t* out) {
    std::memset(out, 0, kWorkOutWords * sizeof(int16_t));
    bool colour = screen_planes() > 1;
    out[0] = int16_t(screen_w() - 1);
    out[1] = int16_t(screen_h() - 1);
    out[2] = 0;            // exact scaling
    out[3] = out[4] = 372; // square pixels, in micrometres
    out[5] = 1;            // character heights
    out[6] = 7;            // line types
    out[8] = 6;            // marker types
    out[9] = 8;            // marker sizes
    out[10] = 1;           // fonts
    out[11] = 24;          // patterns
    out[12] = 12;          // hatch styles
    out[13] = colour ? 16 : 2;
    out[14] = 10; // GDPs
    for (int i = 0; i < 10; ++i)
        out[15 + i] = int16_t(i + 1);
    out[35] = colour ? 1 : 0;
    out[37] = 1; // fill area
    out[39] = colour ? 64 : 2;
    out[40] = 1; // locator
    out[42] = 1; // choice
    out[43] = 1; // string
    out[44] = 2; // input and output
    const int16_t sizes[12] = {8, 8, 8, 16, 1, 0, 39, 0, 15, 11, 120, 88};
    std::memcpy(out + 45, sizes, sizeof sizes);
}

// One word from standard (native order) to device (high byte first) or back. Reading it
// whole before writing lets source and destination be the same memory.
void convert_word(const uint8_t* from, uint8_t* to, bool to_device) {
    if (to_device) {
        uint16_t w;
        std::memcpy(&w, from, 2);
        to[0] = uint8_t(w >> 8);
        to[1] = uint8_t(w & 0xFF);
    } else {
        auto w = uint16_t((from[0] << 8) | from[1]);
        std::memcpy(to, &w, 2);
    }
}

} // namespace

void workstation_reset() {
    g_stations = {};
}

bool workstation_open(int16_t handle) {
    int slot = handle - kFirstVirtual;
    return slot >= 0 && slot < kMaxWorkstations && g_stations.open[slot];
}

} // namespace host::vdi

using namespace host::vdi;

void v_opnvwk(int16_t* /*work_in*/, int16_t* handle, int16_t* work_out) {
    if (!handle)
        return;
    if (*handle != kPhysicalHandle) {
        *handle = 0;
        return;
    }
    *handle = 0;
    for (int slot = 0; slot < kMaxWorkstations; ++slot) {
        if (g_stations.open[slot])
            continue;
        g_stations.open[slot] = true;
        *handle = int16_t(kFirstVirtual + slot);
        break;
    }
    if (*handle && work_out)
        fill_work_out(work_out);
}

void v_clsvwk(int16_t handle) {
    if (workstation_open(handle))
        g_stations.open[handle - kFirstVirtual] = false;
}

void vr_trnfm(int16_t /*handle*/, MFDB* src, MFDB* dst) {
    if (!src || !dst || !src->fd_addr || !dst->fd_addr)
        return;
    if (src->fd_wdwidth <= 0 || src->fd_h <= 0 || src->fd_nplanes <= 0)
        return;
    long words = long(src->fd_wdwidth) * src->fd_h * src->fd_nplanes;
    auto* from = static_cast<const uint8_t*>(src->fd_addr);
    auto* to = static_cast<uint8_t*>(dst->fd_addr);
    bool to_device = src->fd_stand != 0;
    for (long i = 0; i < words; ++i)
        convert_word(from + 2 * i, to + 2 * i, to_device);
    dst->fd_stand = to_device ? 0 : 1;
}

void v_sound(int16_t /*handle*/, int16_t freq, int16_t duration) {
    host::sound::tone(freq, duration < 0 ? 0 : duration);
}
