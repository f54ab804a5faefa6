// The clock, the change of day, appointment alarms, work-list reminders, the daily alarm call
// and the tone player.
#pragma once

#include <cstdint>

struct TONE {
    uint16_t frequency; // Hz; 0 ends a sequence, 20000 is a rest
    uint8_t duration;   // v_sound ticks
};

struct CLOCK_STATE {
    int16_t alarm_setting;
    int16_t last_clock;
    uint16_t slot_time[14];
    uint8_t slot_given[14];
};

extern CLOCK_STATE ofc_clock;
extern const TONE APPOINTMENT_TONES[];
extern const TONE ALARM_TONES[];
extern const TONE INFO_TONES[];

int32_t ofc_timer_interval();
void ofc_tick();
void ofc_go_today();
void ofc_rebuild_slots();
void ofc_set_alarm_hour(int16_t hour);
void ofc_set_alarm_minute(int16_t minute);
void ofc_announce(int16_t row, uint16_t now);
void ofc_play_tones(const TONE* sequence);
