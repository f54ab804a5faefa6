// The speaker's square wave: it rises from silence and falls back without a step, keeps its
// frequency and length, and a tone that replaces another goes on from the same point of the
// wave at full strength.
#include "host/front/sdl/square_wave.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace host::front {
namespace {

constexpr int kRate = 44100;
constexpr int kRampSamples = kRate * kSquareRamp_ms / 1000;

std::vector<int16_t> samples(SquareWave& w, int n) {
    std::vector<int16_t> out(static_cast<std::size_t>(n));
    square_wave_fill(w, out.data(), n);
    return out;
}

int sign_changes(const std::vector<int16_t>& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        n += (s[i - 1] < 0) != (s[i] < 0) && s[i - 1] != 0 && s[i] != 0;
    return n;
}

TEST(SquareWave, RisesAndFallsWithoutAStep) {
    SquareWave w;
    w.rate_hz = kRate;
    EXPECT_TRUE(square_wave_silent(w));
    square_wave_start(w, 1000, 100);
    EXPECT_FALSE(square_wave_silent(w));
    const std::vector<int16_t> s = samples(w, kRate / 10 + 2 * kRampSamples);
    EXPECT_LE(std::abs(s[0]), kSquareAmplitude / 50); // no click at the start
    for (int i = 1; i < kRampSamples; ++i)
        EXPECT_LE(std::abs(s[i]), std::abs(s[i - 1]) + kSquareAmplitude / 50 + 1) << i;
    EXPECT_EQ(std::abs(s[kRampSamples + 5]), kSquareAmplitude);
    const std::size_t end = kRate / 10;                              // the tone's 100 ms end here
    EXPECT_NEAR(sign_changes({s.begin(), s.begin() + end}), 200, 1); // 1000 Hz
    EXPECT_EQ(std::abs(s[end - 1]), kSquareAmplitude);
    for (std::size_t i = end + 1; i < end + kRampSamples; ++i)
        EXPECT_LE(std::abs(s[i]), std::abs(s[i - 1]) + 1) << i; // falling, not stopped short
    EXPECT_EQ(s.back(), 0);
    EXPECT_TRUE(square_wave_silent(w));
    EXPECT_EQ(samples(w, 10), std::vector<int16_t>(10, 0));
}

TEST(SquareWave, AToneThatReplacesAnotherGoesOnFromTheSamePoint) {
    SquareWave w;
    w.rate_hz = kRate;
    square_wave_start(w, 586, 55);
    samples(w, kRate * 30 / 1000); // the player moves on after 30 ms
    const double phase = w.phase;
    square_wave_start(w, 782, 55);
    EXPECT_EQ(w.phase, phase);
    const std::vector<int16_t> s = samples(w, 10);
    for (int16_t v : s)
        EXPECT_EQ(std::abs(v), kSquareAmplitude); // no dip between the two
    // Silence asked for while a tone sounds falls away as at a tone's end.
    square_wave_start(w, 0, 55);
    const std::vector<int16_t> fall = samples(w, kRampSamples + 1);
    EXPECT_GT(std::abs(fall[0]), kSquareAmplitude / 2);
    EXPECT_EQ(fall.back(), 0);
    EXPECT_TRUE(square_wave_silent(w));
}

} // namespace
} // namespace host::front
