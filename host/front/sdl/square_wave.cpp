// Square-wave samples with a linear rise and fall of kSquareRamp_ms.
#include "host/front/sdl/square_wave.h"

#include <algorithm>

namespace host::front {
namespace {

// At 44100 Hz and a 2 ms ramp the step is 1000 / 88200, about 0.0113, so a full rise or fall takes
// 89 samples, the last one clamped.
double ramp_step(const SquareWave& w) {
    return 1000.0 / (static_cast<double>(w.rate_hz) * kSquareRamp_ms);
}

} // namespace

void square_wave_start(SquareWave& w, int freq_hz, int duration_ms) {
    if (freq_hz <= 0 || duration_ms <= 0) {
        w.samples_left = 0; // the last frequency goes on through the fall
        return;
    }
    w.freq_hz = freq_hz;
    // Multiplying before dividing keeps short tones: 5 ms at 44100 Hz gives 220 samples. The rise
    // uses up part of them; the fall comes after.
    w.samples_left = static_cast<long>(duration_ms) * w.rate_hz / 1000;
}

void square_wave_fill(SquareWave& w, int16_t* out, int n) {
    const double step = ramp_step(w);
    for (int i = 0; i < n; ++i) {
        const bool sounding = w.samples_left > 0;
        w.level = sounding ? std::min(1.0, w.level + step) : std::max(0.0, w.level - step);
        // Silence leaves phase where it is, so the next tone picks the wave up there.
        if (w.level <= 0 || w.freq_hz <= 0) {
            out[i] = 0;
            continue;
        }
        const double sign = w.phase < 0.5 ? 1.0 : -1.0;
        out[i] = static_cast<int16_t>(sign * kSquareAmplitude * w.level);
        w.phase += static_cast<double>(w.freq_hz) / w.rate_hz;
        // Keeping the excess instead of restarting at 0 holds the average pitch when a period is
        // no whole number of samples.
        if (w.phase >= 1.0)
            w.phase -= 1.0;
        if (sounding)
            --w.samples_left;
    }
}

bool square_wave_silent(const SquareWave& w) {
    return w.samples_left <= 0 && w.level <= 0;
}

} // namespace host::front
