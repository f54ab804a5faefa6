// The three tone sequences and their player: the appointment alarm's bursts, the alarm call's
// runs and the information box's tune. The player holds the event loop for the whole sequence.

#include "support/tones/tones.h"

#include "gem/aes.h"
#include "gem/vdi.h"

static constexpr uint16_t REST = 20000;

// clang-format off
// Three bursts of seven high-low pairs, a rest between bursts.
const TONE APPOINTMENT_TONES[] = {
    {586, 1}, {782, 1}, {586, 1}, {782, 1}, {586, 1}, {782, 1}, {586, 1},
    {782, 1}, {586, 1}, {782, 1}, {586, 1}, {782, 1}, {586, 1}, {782, 1},
    {REST, 10},
    {586, 1}, {782, 1}, {586, 1}, {782, 1}, {586, 1}, {782, 1}, {586, 1},
    {782, 1}, {586, 1}, {782, 1}, {586, 1}, {782, 1}, {586, 1}, {782, 1},
    {REST, 10},
    {586, 1}, {782, 1}, {586, 1}, {782, 1}, {586, 1}, {782, 1}, {586, 1},
    {782, 1}, {586, 1}, {782, 1}, {586, 1}, {782, 1}, {586, 1}, {782, 1},
    {0, 0},
};

// Three rising runs of four notes, a rest between runs.
const TONE ALARM_TONES[] = {
    {522, 3}, {658, 3}, {782, 3}, {930, 3}, {REST, 10},
    {522, 3}, {658, 3}, {782, 3}, {930, 3}, {REST, 10},
    {522, 3}, {658, 3}, {782, 3}, {930, 3},
    {0, 0},
};

// The information box's tune: two phrases split by a short rest.
const TONE INFO_TONES[] = {
    {196, 3}, {261, 9}, {261, 3}, {329, 9}, {329, 3}, {391, 12}, {329, 9},
    {REST, 1},
    {329, 2}, {439, 9}, {439, 3}, {391, 9}, {329, 3}, {348, 12},
    {0, 0},
};
// clang-format on

void ofc_play_tones(const TONE* sequence) {
    int16_t wchar, hchar, wbox, hbox;
    int16_t handle = graf_handle(&wchar, &hchar, &wbox, &hbox);
    evnt_timer(200, 0);
    for (const TONE* tone = sequence; tone->frequency != 0; tone++) {
        v_sound(handle, static_cast<int16_t>(tone->frequency), tone->duration);
        evnt_timer(static_cast<uint16_t>(30 * tone->duration), 0);
    }
}
