// The tone sequences and their player: the appointment alarm's bursts, the alarm call's runs,
// the information box's tune, and the waits before and after each tone.
#include "support/tones/tones.h"

#include "tests/kit/gem_fake.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Tones : public ::testing::Test {
  protected:
    void SetUp() override { fake::reset(); }
};

TEST_F(Tones, AppointmentAlarmAndInformationToneSequences) {
    std::vector<fake::Tone> burst, run, rest = {{20000, 10}};
    for (int i = 0; i < 7; i++)
        burst.insert(burst.end(), {{586, 1}, {782, 1}});
    run = {{522, 3}, {658, 3}, {782, 3}, {930, 3}};
    auto three = [&](const std::vector<fake::Tone>& part) {
        std::vector<fake::Tone> all = part;
        for (int i = 0; i < 2; i++) {
            all.insert(all.end(), rest.begin(), rest.end());
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    };
    EXPECT_EQ(fake::tones_of(APPOINTMENT_TONES), three(burst));
    EXPECT_EQ(fake::tones_of(ALARM_TONES), three(run));
    EXPECT_EQ(fake::tones_of(INFO_TONES), (std::vector<fake::Tone>{{196, 3},
                                                                   {261, 9},
                                                                   {261, 3},
                                                                   {329, 9},
                                                                   {329, 3},
                                                                   {391, 12},
                                                                   {329, 9},
                                                                   {20000, 1},
                                                                   {329, 2},
                                                                   {439, 9},
                                                                   {439, 3},
                                                                   {391, 9},
                                                                   {329, 3},
                                                                   {348, 12}}));
}

TEST_F(Tones, TonePlayerWaitsBeforeAndAfterEachTone) {
    struct Case {
        const TONE* sequence;
        size_t tones;
    } cases[] = {{APPOINTMENT_TONES, 44}, {ALARM_TONES, 14}, {INFO_TONES, 14}};
    for (auto c : cases) {
        fake::state.tones.clear();
        fake::state.waits_ms.clear();
        ofc_play_tones(c.sequence);
        auto expected = fake::tones_of(c.sequence);
        ASSERT_EQ(expected.size(), c.tones);
        ASSERT_EQ(fake::state.tones, expected);
        ASSERT_EQ(fake::state.waits_ms.size(), c.tones + 1);
        EXPECT_EQ(fake::state.waits_ms[0], 200u);
        for (size_t i = 0; i < c.tones; i++)
            EXPECT_EQ(fake::state.waits_ms[i + 1], 30u * expected[i].duration) << i;
    }
    auto appointment = fake::tones_of(APPOINTMENT_TONES);
    EXPECT_EQ(appointment[14].frequency, 20000);
    EXPECT_EQ(appointment[14].duration, 10);
    EXPECT_EQ(fake::tones_of(INFO_TONES)[7].frequency, 20000);
}

} // namespace
