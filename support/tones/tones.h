// Tone sequences and their player, for the office's alarms and the card file's information box.
// The player is the office's (ofc_); the card file reaches it here, as it reaches no office module.
#pragma once

#include <cstdint>

struct TONE {
    uint16_t frequency; // Hz; 0 ends a sequence, 20000 is a rest
    uint8_t duration;   // v_sound ticks
};

extern const TONE APPOINTMENT_TONES[];
extern const TONE ALARM_TONES[];
extern const TONE INFO_TONES[];

// Plays a sequence ended by frequency 0, each tone followed by a wait of 30 ms per tick.
void ofc_play_tones(const TONE* sequence);
