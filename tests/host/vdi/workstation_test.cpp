/*
 * Drives the workstation calls as a program would: opening and closing virtual handles,
 * transforming bitmaps between standard and device form, and sounding tones. Handles, screen and
 * sound are global state, which the fixture resets before each test, the screen first. Bitmaps are
 * checked through the screen's own blit, and tones through a sink that records them.
 */
#include "host/vdi/workstation.h"

#include "host/core/sound.h"
#include "host/vdi/screen.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace host::vdi;

namespace {

class Workstation : public ::testing::Test {
  protected:
    void SetUp() override {
        screen_reset(4);
        workstation_reset();
        host::sound::reset();
    }
    void TearDown() override { host::sound::reset(); }
};

// The handle goes in as the physical one and comes back as the new virtual one, or 0 if none is
// free. The caller must close it or leave that to the next reset.
int16_t open_one(std::array<int16_t, 57>& out) {
    int16_t in[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2};
    int16_t handle = kPhysicalHandle;
    v_opnvwk(in, &handle, out.data());
    return handle;
}

} // namespace

TEST_F(Workstation, OpensAVirtualHandleAndReportsTheScreen) {
    std::array<int16_t, 57> out{};
    int16_t handle = open_one(out);
    EXPECT_NE(handle, 0);
    EXPECT_NE(handle, kPhysicalHandle);
    EXPECT_TRUE(workstation_open(handle));
    // The first two values are the largest coordinates, not the sizes: 640 - 1 and 480 - 1.
    EXPECT_EQ(out[0], 639);
    EXPECT_EQ(out[1], 479);
    EXPECT_EQ(out[3], out[4]) << "square pixels";
    EXPECT_EQ(out[13], 16);

    screen_reset(1);
    std::array<int16_t, 57> mono{};
    // The first workstation is still open, so the second must get another handle; value 13 follows
    // the planes, 2 colours for one and 16 for four.
    EXPECT_NE(open_one(mono), handle);
    EXPECT_EQ(mono[13], 2);
}

TEST_F(Workstation, HandlesRunOutAndComeBack) {
    std::array<int16_t, 57> out{};
    std::vector<int16_t> handles;
    for (int i = 0; i < kMaxWorkstations; ++i)
        handles.push_back(open_one(out));
    EXPECT_EQ(open_one(out), 0);
    v_clsvwk(handles[3]);
    EXPECT_FALSE(workstation_open(handles[3]));
    // With all the others still open, the handle just closed is the one free to be given out
    // again.
    EXPECT_EQ(open_one(out), handles[3]);
    v_clsvwk(99); // unknown handles are ignored
}

TEST_F(Workstation, OnlyThePhysicalHandleOpens) {
    int16_t handle = 5;
    // The handle 5 is refused and set to 0, and the two null arrays are not touched on this path.
    v_opnvwk(nullptr, &handle, nullptr);
    EXPECT_EQ(handle, 0);
}

TEST_F(Workstation, TransformRoundTripsAndDrawsAsWritten) {
    // Written as standard words: one row of 16 pixels, leftmost and rightmost set.
    int16_t image[2] = {int16_t(0x8001), int16_t(0xF000)};
    MFDB mfdb{image, 16, 2, 1, 0, 1, 0, 0, 0};
    mfdb.fd_stand = 1;
    // Source and target are the same block, so the words are converted in place and fd_stand flips
    // with them. Afterwards the bytes lie in the order blit_mono reads, leftmost pixel first: 0x80
    // 0x01 for 0x8001. The second call turns them back.
    vr_trnfm(1, &mfdb, &mfdb);
    EXPECT_EQ(mfdb.fd_stand, 0);
    blit_mono(0, 0, reinterpret_cast<const uint8_t*>(image), 2, 2, BLACK);
    EXPECT_EQ(pixel(0, 0), BLACK);
    EXPECT_EQ(pixel(1, 0), WHITE);
    EXPECT_EQ(pixel(15, 0), BLACK);
    EXPECT_EQ(pixel(3, 1), BLACK);
    EXPECT_EQ(pixel(4, 1), WHITE);
    vr_trnfm(1, &mfdb, &mfdb);
    EXPECT_EQ(mfdb.fd_stand, 1);
    EXPECT_EQ(uint16_t(image[0]), 0x8001);
    EXPECT_EQ(uint16_t(image[1]), 0xF000);
}

TEST_F(Workstation, TransformIntoASecondBuffer) {
    int16_t src_data[4] = {0x0102, 0x0304, 0x0506, 0x0708};
    int16_t dst_data[4] = {};
    // One word per row, two rows and two planes make 4 words; bytes[7] below is thus the last byte
    // and shows that both planes were converted.
    MFDB src{src_data, 16, 2, 1, 1, 2, 0, 0, 0}; // two planes, standard
    MFDB dst{dst_data, 16, 2, 1, 1, 2, 0, 0, 0};
    vr_trnfm(1, &src, &dst);
    EXPECT_EQ(dst.fd_stand, 0);
    auto* bytes = reinterpret_cast<uint8_t*>(dst_data);
    EXPECT_EQ(bytes[0], 0x01);
    EXPECT_EQ(bytes[1], 0x02);
    EXPECT_EQ(bytes[7], 0x08);
    EXPECT_EQ(src_data[0], 0x0102) << "the source is untouched";
}

namespace {
// The sink is a plain function without a context argument, so it collects in a global, which the
// test must clear first.
std::vector<std::pair<int, int>> g_tones;
void record(int freq_hz, int duration_ms) {
    g_tones.emplace_back(freq_hz, duration_ms);
}
} // namespace

TEST_F(Workstation, SoundGoesToTheSpeaker) {
    g_tones.clear();
    host::sound::set_sink(record);
    v_sound(1, 440, 18);
    v_sound(1, 20000, 2);
    ASSERT_EQ(g_tones.size(), 2u);
    EXPECT_EQ(g_tones[0].first, 440);
    // The duration goes in as ticks and comes out in milliseconds. Ticks of 50 ms would give 18 *
    // 50 = 900 and fail, so a tick must be longer.
    EXPECT_GT(g_tones[0].second, 900);
    // The 20000 Hz tone still reaches the sink, with frequency 0, so the pause keeps its place
    // between tones.
    EXPECT_EQ(g_tones[1].first, 0) << "a rest";
}
