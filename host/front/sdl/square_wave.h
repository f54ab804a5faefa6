// The speaker's tone as samples: a square wave of one frequency at a time. It rises from and
// falls back to silence over a short ramp, so that the speaker going on and off does not
// click, and a tone that replaces another carries on from the same point of the wave, as the
// speaker's timer does when it gets a new count. Pure arithmetic; the SDL audio callback
// runs it.
#pragma once

#include <cstdint>

namespace host::front {

constexpr int16_t kSquareAmplitude = 3000; // a speaker's beep, not a blast
constexpr int kSquareRamp_ms = 2;

struct SquareWave {
    int rate_hz = 44100;
    int freq_hz = 0;
    long samples_left = 0; // of the tone sounding now
    double phase = 0;      // 0..1 through the current period
    double level = 0;      // 0..1: rising while a tone sounds, falling once it is over
};

// Starts freq_hz for duration_ms in place of what sounds now; freq 0 (or a duration of 0)
// lets the wave fall silent.
void square_wave_start(SquareWave& w, int freq_hz, int duration_ms);
// The next n samples.
void square_wave_fill(SquareWave& w, int16_t* out, int n);
// true once the last tone and its fall are over: every further sample is 0.
bool square_wave_silent(const SquareWave& w);

} // namespace host::front
